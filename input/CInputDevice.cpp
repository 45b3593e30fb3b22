/*
 * Turns raw platform input into edges by comparing each new sample with the one before, key by key
 * and mouse button by mouse button. Poll saves the old state before it reads the new one, and
 * finds double clicks from the times of two releases. A cursor outside the 640x480 area ends the
 * sample early, after keys and wheel but before the buttons.
 */
#include "input/CInputDevice.h"

#include <cstring>

#include "platform/Input.h"

std::unique_ptr<CInputDevice> InputDevice;

int32_t MouseWheelDelta = 0;

bool CInputDevice::Init(WindowHandle w) {
    window = w;
    m_initialised = true;
    return true;
}

void CInputDevice::Release() {
    std::memset(keyState, 0, sizeof keyState);
    std::memset(prevKeyState, 0, sizeof prevKeyState);
    m_initialised = false;
}

void CInputDevice::SetMousePos(int32_t x, int32_t y) {
    cursor.x = x <= 0 ? 1 : x;
    cursor.y = y <= 0 ? 1 : y;
}

void CInputDevice::Poll() {
    // The copy has to come before ReadKeyboard overwrites keyState, or no key edge could be seen.
    std::memcpy(prevKeyState, keyState, sizeof keyState);
    platform::input::ReadKeyboard(keyState);
    for (int i = 0; i < 256; ++i) {
        keyPressed[i] = (prevKeyState[i] == 0 && keyState[i] != 0) ? 1 : 0;
        keyReleased[i] = (prevKeyState[i] != 0 && keyState[i] == 0) ? 1 : 0;
    }

    // Taken before the cursor test, so wheel movement counts even while the pointer is outside the
    // area.
    MouseWheelDelta = platform::input::TakeWheelDelta();

    prevCursor = cursor;
    platform::input::Point p = platform::input::CursorPos();
    cursor = {p.x, p.y};
    if (cursor.x >= kClientWidth || cursor.y >= kClientHeight || cursor.x < 0 || cursor.y < 0) {
        if (cursor.x > kClientWidth) cursor.x = kClientWidth;
        if (cursor.y > kClientHeight) cursor.y = kClientHeight;
        // A skipped sample keeps what is held but reports no edge twice.
        mouseFlags &= kMouseHeldBits;
        return;
    }

    prevMouseFlags = mouseFlags;
    uint32_t buttons = platform::input::ButtonsDown();
    mouseFlags = 0;
    if (buttons & platform::input::kLeftButton) mouseFlags |= kMouseLeftHeld;
    if (buttons & platform::input::kMiddleButton) mouseFlags |= kMouseMiddleHeld;
    if (buttons & platform::input::kRightButton) mouseFlags |= kMouseRightHeld;

    const uint32_t held[3] = {kMouseLeftHeld, kMouseMiddleHeld, kMouseRightHeld};
    const uint32_t down[3] = {kMouseLeftDown, kMouseMiddleDown, kMouseRightDown};
    const uint32_t up[3] = {kMouseLeftUp, kMouseMiddleUp, kMouseRightUp};
    const uint32_t twice[3] = {kMouseLeftDouble, kMouseMiddleDouble, kMouseRightDouble};
    for (int b = 0; b < 3; ++b) {
        if ((mouseFlags & held[b]) && !(prevMouseFlags & held[b])) mouseFlags |= down[b];
        if (!(mouseFlags & held[b]) && (prevMouseFlags & held[b])) mouseFlags |= up[b];
    }

    if (!m_doubleClickTimeRead) {
        m_doubleClickTime = platform::input::DoubleClickTime();
        m_doubleClickTimeRead = true;
    }
    uint32_t now = platform::sys::GetTickCount();
    for (int b = 0; b < 3; ++b) {
        if (!(mouseFlags & up[b])) continue;
        // Measured from release to release. The unsigned difference stays right when the tick
        // counter wraps: 0x00000010 - 0xFFFFFFF0 gives 32.
        if (m_released[b] && now - m_lastRelease[b] < m_doubleClickTime) mouseFlags |= twice[b];
        m_lastRelease[b] = now;
        m_released[b] = true;
    }
}
