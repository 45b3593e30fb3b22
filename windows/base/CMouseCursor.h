#pragma once
// The game's own cursor: a plain arrow over windows, over the world the shape the scene picked (two
// animations and one still shape), and while something is carried the carried icon. A release
// outside every window discards the carried bag item, or asks for the amount of a stack, or clears
// the carried quick-slot entry.
#include <cstdint>
#include <memory>

#include "gfx/CBaseObject.h"
#include "platform/Surface.h"

class CMenuBase;

class CMouseCursor : public CBaseObject {
public:
    static constexpr int kCursorImage = 12;   // game-menu image
    static constexpr uint8_t kFramesA = 10, kFramesB = 20;
    static constexpr uint8_t kShapeAnimationA = 1, kShapeStatic = 2, kShapeAnimationB = 6, kShapeNone = 0xFF;
    static constexpr int kAmountPromptLine = 48;
    static constexpr uint8_t kAmountPromptLength = 8;

    CMouseCursor() = default;
    ~CMouseCursor() override { Release(); }

    void SetManager(CMenuBase* m);   // the manager also learns of its cursor
    void Init();
    void LayOutShapes();   // the frame tables and shape rectangles Init sets, without the art
    void Release();
    void SetShape(uint8_t s) { shape = s; }
    void SetDragIcon(uint16_t id) { dragIcon = id; }
    void SetUpgradeDragIcon(uint16_t itemId) { upgradeIcon = itemId; }
    void OnMouse(int32_t x, int32_t y, uint32_t flags);
    void Draw();

    CMenuBase* manager = nullptr;
    uint8_t frameA = 0;
    float timerA = 0;
    std::unique_ptr<Rect[]> framesA;
    uint8_t frameB = 0;
    float timerB = 0;
    std::unique_ptr<Rect[]> framesB;
    Rect staticRect, defaultRect, dragFrameRect, upgradeFrameRect;
    uint16_t upgradeIcon = 0;
    int32_t x = 0, y = 0;
    uint8_t overWindow = 0;   // 2 over a window in the last mouse pass, 1 not
    uint8_t shape = 0;
    Surface* sheet = nullptr;  // borrowed from the resource cache
    uint16_t dragIcon = 0;
    uint32_t dragIsItem = 0;   // the quick-slot bar's drag carries an item, not a skill

private:
    void DrawDragIcon();
    void DrawUpgradeDragIcon();
    void DrawCursor();
    void DrawSprite(const Rect& source, int32_t atX, int32_t atY);
};
