#pragma once
// The one-button message dialog of the character screens: one of eight fixed messages, each an image
// of the menu art, closed by its OK button.
#include <cstdint>

#include "windows/base/CMsgBoxBase.h"

class CLoginMessageDialog : public CMsgBoxBase {
public:
    static constexpr uint8_t kKindCount = 8;

    CLoginMessageDialog();

    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;

    // Opens the dialog with message 0..7; a kind past the table keeps the previous image.
    void Show(uint8_t messageKind);
};
