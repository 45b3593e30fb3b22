#pragma once
// The two notice lines over the scene: line 0 holds timed notices near the bottom of the screen
// (3 s, or 6 s when asked for), line 1 two persistent lines at the top left. A new text pushes the
// line's current one to its second entry.
#include <cstdint>
#include <memory>

#include "gfx/CBaseObject.h"
#include "input/CInputDevice.h"
#include "platform/Surface.h"
#include "platform/Text.h"

struct NoticeEntry {
    int32_t x = -1, y = -1;   // -1, -1: the default place
    float age = 0;
    char text[100] = {};
};

class CNoticeBox : public CBaseObject {
public:
    CNoticeBox() = default;
    ~CNoticeBox() override { Release(); }

    void Init();
    void Release();
    void SetText(const char* text, uint8_t line, const InputPoint* position);
    void Update();
    void Draw();
    void DrawText(int32_t x, int32_t y, const char* text, uint32_t colour);

    uint8_t longDisplay = 0;
    NoticeEntry timedLine[2];
    NoticeEntry fixedLine[2];
    platform::text::Font font = platform::text::kNoFont;
    std::unique_ptr<Surface> surface;
};
