#pragma once
// The confirmation dialog of a non-player character's two paid services (window id 30): the
// service's description, its picture and the value the server asks, and two choices.
#include <array>
#include <cstdint>
#include <string>

#include "ui/CUIWindow.h"

class CNpcServiceDialog : public CUIWindow {
public:
    static constexpr uint8_t kId = 30;
    static constexpr int kControlCount = 6, kPieceCount = 11;
    static constexpr int kSheetImages[2] = {29, 3};   // game-menu images
    static constexpr uint16_t kServiceA = 0x101, kServiceB = 0x104;
    static constexpr uint8_t kClose = 0, kDescription = 1, kPicture = 2, kValue = 3, kFirstChoice = 4, kSecondChoice = 5;
    static constexpr uint8_t kPictureB = 9, kPictureA = 10;
    static constexpr uint32_t kValueColour = 0x6C8A9C;   // RGB (156, 138, 108) as 0x00BBGGRR

    // Where each piece lies on its sheet, and the control rectangles before the right alignment;
    // shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CNpcServiceDialog();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void Close() override { openId = 0; }
    void Open() { openId = kId; }

    // The value as the dialog shows it: unsigned decimal.
    std::string ValueText() const;

    uint32_t value = 0;
    uint16_t service = kServiceB;
};
