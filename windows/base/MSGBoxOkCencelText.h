#pragma once
// The question box: one of 19 questions drawn as an image of the menu art, with OK and Cancel. OK
// runs the kind's confirmed action itself; an action that could not send keeps the box open.
#include <cstdint>

#include "data/ItemSlot.h"
#include "windows/CMsgBoxBase.h"

class MSGBoxOkCencelText : public CMsgBoxBase {
public:
    static constexpr uint8_t kLastKind = 19;
    static constexpr int kQuestionImage = 23, kUseImage = 18;   // game-menu images: sheets 0 and 1
    static constexpr uint16_t kLeaveRestrictedRequest = 0x747;

    MSGBoxOkCencelText() { controlCount = 4; }

    text::Font Create() override;
    void LayOutControls();   // the rectangles Create sets, without the art
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;

    // Kinds with names: label 2 shows textA, kind 1's label 3 textB.
    void Open(uint8_t boxKind, const char* textA = nullptr, const char* textB = nullptr);
    // Kinds 10 to 12: the bag slot and the item the action is for.
    void Open(uint8_t boxKind, uint32_t slot, ItemSlot* item);
    bool OkAction();
    void CancelAction();

    uint32_t subjectSlot = 0;
    ItemSlot* subjectItem = nullptr;

private:
    void Layout(uint8_t boxKind, const char* textA, const char* textB);
    bool UseQuestionedItem();   // kind 15
};
