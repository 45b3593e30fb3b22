#pragma once
// The per-frame keyboard and mouse sample: key state by DirectInput key code with per-key edges,
// the cursor in 640x480 coordinates and the MouseFlags word. Poll runs once per frame before the
// scene's update; everybody else reads the fields.
#include <cstdint>
#include <memory>

#include "platform/System.h"

// MouseFlags bits.
constexpr uint32_t kMouseLeftDown = 0x001, kMouseLeftUp = 0x002, kMouseLeftHeld = 0x004;
constexpr uint32_t kMouseMiddleDown = 0x008, kMouseMiddleUp = 0x010, kMouseMiddleHeld = 0x020;
constexpr uint32_t kMouseRightDown = 0x040, kMouseRightUp = 0x080, kMouseRightHeld = 0x100;
constexpr uint32_t kMouseLeftDouble = 0x200, kMouseMiddleDouble = 0x400, kMouseRightDouble = 0x800;
constexpr uint32_t kMouseHeldBits = kMouseLeftHeld | kMouseMiddleHeld | kMouseRightHeld;

struct InputPoint {
    int32_t x = 0, y = 0;
};

extern int32_t MouseWheelDelta;   // the wheel movement of this frame, 120 a notch

class CInputDevice {
public:
    CInputDevice() = default;
    bool Init(WindowHandle window);   // false only when no input layer exists
    void Release();
    void Poll();
    void SetMousePos(int32_t x, int32_t y);   // a coordinate of 0 or less becomes 1

    WindowHandle window = nullptr;
    uint32_t mouseFlags = 0;
    uint32_t prevMouseFlags = 0;
    InputPoint cursor;
    InputPoint prevCursor;
    uint8_t keyState[256] = {};
    uint8_t prevKeyState[256] = {};
    uint32_t keyPressed[256] = {};
    uint32_t keyReleased[256] = {};

    static constexpr int32_t kClientWidth = 640;
    static constexpr int32_t kClientHeight = 480;

private:
    bool m_initialised = false;
    uint32_t m_doubleClickTime = 0;
    bool m_doubleClickTimeRead = false;
    bool m_released[3] = {false, false, false};   // no release seen yet: no double click possible
    uint32_t m_lastRelease[3] = {0, 0, 0};
};

extern std::unique_ptr<CInputDevice> InputDevice;
