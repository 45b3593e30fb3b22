#pragma once
// The guild name dialog (window id 26): asks for a guild name to create a guild (purpose 0xF6) or
// to apply to one (0xF8, looked up first), and takes the application as it reaches the officers or
// comes back to the applicant.
#include <array>
#include <cstdint>

#include "ui/CUIWindow.h"
#include "windows/base/CMenuBase.h"

class CGuildNameMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = kGuildNameMenuId;
    static constexpr uint8_t kControlCount = 5, kPieceCount = 7;
    static constexpr uint8_t kCreate = 0xF6, kApply = 0xF8;
    static constexpr uint8_t kNameField = 5;     // the text-entry field the dialog owns
    static constexpr uint8_t kTypedLimit = 12;
    static constexpr uint32_t kTextColour = 0x6C8A9C;
    static constexpr int kSheetImages[2] = {16, 3};   // game-menu images
    // 0 the body on sheet 0; the looks of the close and the two buttons on sheet 1, two each.
    static constexpr uint8_t kBody = 0, kCloseLook = 1, kSendLook = 3, kCloseButtonLook = 5;

    // Where each piece lies on its sheet and the control rectangles; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CGuildNameMenu();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void OnKeyDown(uint32_t key) override;
    void Close() override;

    void Open();          // the purpose is set before
    uint8_t CheckName();  // 1 valid; 0 refused with its box, the entry cleared
    bool SendApply();     // true when 0x771 went out; nothing without a name

    uint8_t purpose = 0;
    char name[14] = {};
    uint32_t typed = 0;

private:
    bool EntryActive() const;
    void ClearEntry();     // the typed flag, the entry's texts and the name
    void StartEntry();
    void ShowBox(uint8_t kind, const char* text);
};

// Letters and digits of ASCII and two-byte Hangul syllables only; the text is read up to length.
uint8_t IsValidGuildName(const char* text, uint32_t length);
