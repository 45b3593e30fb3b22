#pragma once
// The menu bar (window id 3): nine buttons down the right edge that open the main windows, the
// hotkeys that arrive as key-down messages, the keys polled from the keyboard state each frame, and
// the per-frame work of the windows that no mouse event drives. It lights the button of the open
// window. Shown from construction, never closed.
#include <array>
#include <cstdint>

#include "ui/CUIWindow.h"

class CMenuManager;

class CMenuBar : public CUIWindow {
public:
    static constexpr uint8_t kId = 3;
    static constexpr int kControlCount = 9, kPieceCount = 28;
    static constexpr int kSheetImage = 3;   // game-menu image
    static constexpr int kFirstTooltip = 223;

    // Where each piece lies on its sheet; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    // Button c's rectangle before the shift to the right edge.
    static Rect ButtonRect(uint8_t c);

    CMenuBar();
    void SetMenus(CMenuManager* m) { menus = m; }   // the bar reaches into every window
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;
    void OnKeyDown(uint32_t virtualKey) override;
    void Close() override {}   // the bar is never closed

    void PollKeys();
    void UpdateButtonLooks();

private:
    void ClearActiveSlot0();   // the G key

    CMenuManager* menus = nullptr;
};
