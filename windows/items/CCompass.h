#pragma once
// The compass of the game scene: a dial in the top-left corner and a needle turned by the camera's
// yaw, both cut from one 16-bit picture. Not a window: the scene loads, updates and draws it.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "gfx/CBaseObject.h"
#include "gfx/Image16.h"

class CCompass : public CBaseObject {
public:
    static constexpr const char* kImagePath = "menu\\gamemenu2\\gmu09_cord09.kxb";
    static constexpr int kDialW = 58, kDialH = 46, kNeedleSide = 41, kNeedleHalf = 20;
    static constexpr int kDialLeft = 13, kDialTop = 18, kNeedleLeft = 24, kNeedleTop = 104;
    static constexpr int kDialX = 1, kDialY = 12, kNeedleX = 11, kNeedleY = 16;

    CCompass() = default;
    ~CCompass() override = default;

    bool Load();     // false, after a message box, without a picture: no compass is drawn
    void Update();   // turns the needle by the camera's yaw
    void Draw();     // onto the back buffer
    void TurnNeedle(float yawDegrees);

    std::unique_ptr<Image16> dial, needle;
    std::array<uint16_t, kNeedleSide * kNeedleSide> turned{};   // row by row, 0 transparent
};

// A Windows bitmap (or, without the "BM" mark, a Targa picture) as 16-bit pixels: RGB565, or RGB555
// when the target the selector names (0 the display, 1 textures) uses it; rows from the top, pitch
// 2 x width. Null when the file cannot be read or decoded.
std::unique_ptr<Image16> LoadBitmapAs16Bit(const char* path, uint32_t formatSelector);
std::unique_ptr<Image16> DecodeBitmapAs16Bit(std::span<const uint8_t> bytes, uint32_t formatSelector);
