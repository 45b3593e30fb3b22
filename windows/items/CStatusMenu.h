#pragma once
// The status window (window id 11): the local player's name, mark, school, title and fame progress,
// level and experience, pools, the five stats with their raise buttons and free points, and the
// server's derived values. Everything is read from the player at each drawing; 0x724 raises a stat
// and its answer brings the new values.
#include <array>
#include <cstdint>

#include "ui/CUIWindow.h"

class CStatusMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 11;
    static constexpr int kControlCount = 57, kPieceCount = 61;
    static constexpr int kSheetImages[2] = {3, 5};   // game-menu images
    static constexpr uint32_t kRaiseAnswerLength = 22;   // eleven u16 after the type
    static constexpr uint8_t kLargeDigits = 21, kSmallDigits = 44;
    static constexpr uint8_t kFramePiece = 54, kFameGaugePiece = 55;
    static constexpr uint32_t kNameColour = 0x6C8A9C;   // COLORREF

    // Where each piece lies on its sheet; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();
    // The stat (1..5) a raise button raises; 0 for any other control.
    static uint8_t StatOfRaiseButton(uint8_t control);
    // The fame band's fill in 0..100 for the title grade of the fame; 100 past the last grade.
    static uint32_t FamePercent(uint32_t fame);

    CStatusMenu();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void Close() override { openId = 0; }   // also while a text field is active
    void Open() { openId = kId; }

private:
    void PieceAt(uint8_t piece, uint8_t control);
    void Number(uint8_t control, int64_t value, uint8_t base, uint8_t align);
    void DrawFame(uint32_t fame);
};
