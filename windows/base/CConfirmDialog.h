#pragma once
// The two-button confirm dialog: one of four fixed questions, each an image of the menu art, whose
// OK runs the action of its kind: delete the selected character (0 and 3), quit the program (1), or
// in the world ask the game server to let the player quit (2).
#include <cstdint>

#include "windows/base/CMsgBoxBase.h"

// What the delete questions delete; the select window answers for its scene's slots.
class CDeleteTarget {
public:
    virtual ~CDeleteTarget() = default;
    virtual int16_t DeleteSlot() const = 0;                  // the slot index the question is about
    virtual const char* DeleteName(int16_t slot) const = 0;  // its name field, 14 bytes, maybe unterminated
    virtual void OnDeleteSent(int16_t slot) = 0;             // the request for that slot went out
};

class CConfirmDialog : public CMsgBoxBase {
public:
    static constexpr uint8_t kKindCount = 4;
    static constexpr uint8_t kDeleteAnyKind = 0, kQuitKind = 1, kWorldQuitKind = 2, kDeleteKind = 3;
    static constexpr uint32_t kDeleteRequestSize = 22;

    CConfirmDialog();

    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;

    // Opens the dialog with question 0..3. The delete kinds need an owner that is a CDeleteTarget
    // (set with SetOwner); kind 2 needs the menu manager (SetManager), whose system window asks.
    void Show(uint8_t questionKind);
    bool OnOk();   // true when the dialog closes
    void DrawText();
};
