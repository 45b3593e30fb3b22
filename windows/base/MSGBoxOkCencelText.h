#pragma once
// The question box: one of 19 questions drawn as an image of the menu art, with OK and Cancel. OK
// runs the kind's confirmed action through the menu manager, which owns the windows the actions
// reach; an action that could not send keeps the box open.
#include <cstdint>

#include "data/ItemSlot.h"
#include "windows/base/CMsgBoxBase.h"

class MSGBoxOkCencelText : public CMsgBoxBase {
public:
    // The questions, by what their OK does (the menu manager runs it, ConfirmQuestion).
    enum Kind : uint8_t {
        kDismissPost = 1,          // guild management: the named member loses the post in label 3
        kExpelMember = 2,          // guild management: the named member is expelled
        kApplyToGuild = 3,         // the guild name window sends the application it checked
        kHandOverMastership = 4,   // the choice box's candidate becomes the guild's master
        kDisbandGuild = 5,         // asks once more, as kConfirmDisband
        kConfirmDisband = 6,       // the guild is disbanded
        kReleaseMember = 7,        // guild management: the named member is released
        kAcceptApplicant = 8,      // the guild applicants window admits the named applicant
        kRefuseApplicant = 9,      // ... or refuses them
        kUseSkillBook = 10,        // the bag's book is used, if a known martial skill has its type
        kLearnFromExtraBook = 11,  // the bag's extra book teaches the skill named in label 2
        kReadStatBook = 12,        // the bag's stat book is used, with a notice
        kLeaveGuild = 13,          // asks once more, as kConfirmLeave
        kConfirmLeave = 14,        // the player leaves the guild
        kUseAskedItem = 15,        // the bag item the scene's flags name is used
        kLeaveRestricted = 16,     // the game server is asked to end restricted mode
        kRaiseItemOption = 17,     // the item-upgrade window sends its upgrade
        kAddItemOption = 18,       // ... likewise
        kSellToNpc = 19,           // the NPC window sells what it lists, then closes
    };
    static constexpr uint8_t kLastKind = kSellToNpc;
    static constexpr int kQuestionImage = 23, kUseImage = 18;   // game-menu images: sheets 0 and 1

    MSGBoxOkCencelText() { controlCount = 4; }

    platform::text::Font Create() override;
    void LayOutControls();   // the rectangles Create sets, without the art
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;

    // Kinds with names: label 2 shows textA, kind 1's label 3 textB.
    void Open(uint8_t boxKind, const char* textA = nullptr, const char* textB = nullptr);
    // kUseSkillBook to kReadStatBook: the bag slot and the item the action is for.
    void Open(uint8_t boxKind, uint32_t slot, ItemSlot* item);
    bool OkAction();
    void CancelAction();

    uint32_t subjectSlot = 0;
    ItemSlot* subjectItem = nullptr;

private:
    void Layout(uint8_t boxKind, const char* textA, const char* textB);
};
