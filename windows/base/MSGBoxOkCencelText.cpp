/*
 * Runs a modal question box with OK and Cancel whose wording is a picture cut from a menu sheet.
 * An Open call selects a row of the kind table, fills the labels that row has and sets ModalKind.
 * Mouse passes then route clicks to OnControlClick, which hands the answer to the menu manager and
 * clears ModalKind to close the box. Two kinds also change flags of the scene on opening, and
 * cancelling puts them back. The sheets are taken once in Create, and opening only changes which
 * parts of them are shown.
 */
#include "windows/base/MSGBoxOkCencelText.h"

#include <string>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "world/ItemRules.h"

namespace {

// An empty label rectangle means the kind has no such label: kind 3 has neither, kind 1 has both.
// Positions share the coordinates of the box rectangle, so kind 1's 232, 148 lies 67 right of and
// 18 below the corner 165, 130.
struct TextKind {
    Rect message;
    int32_t x, y;
    Rect label2, label3;
};

// Kinds 0 to 19: the question on its sheet (kinds 15 and 16 on sheet 1), where it is shown, and
// the rectangles of the labels the kind fills.
const TextKind kKinds[MSGBoxOkCencelText::kLastKind + 1] = {
    {{}, 0, 0, {}, {}},
    {{208, 39, 458, 72}, 232, 148, {204, 151, 311, 163}, {363, 151, 415, 163}},
    {{174, 5, 458, 38}, 182, 148, {188, 151, 296, 163}, {}},
    {{208, 73, 458, 120}, 197, 141, {}, {}},
    {{90, 327, 263, 358}, 250, 149, {175, 167, 253, 179}, {}},
    {{90, 391, 263, 407}, 237, 149, {}, {}},
    {{90, 359, 263, 390}, 234, 149, {}, {}},
    {{90, 408, 263, 424}, 270, 149, {188, 151, 295, 163}, {}},
    {{90, 425, 263, 441}, 268, 149, {174, 151, 281, 163}, {}},
    {{90, 442, 263, 458}, 268, 149, {174, 151, 281, 163}, {}},
    {{90, 284, 274, 326}, 236, 145, {221, 150, 295, 162}, {}},
    {{363, 381, 585, 417}, 212, 148, {230, 153, 308, 165}, {}},
    {{385, 238, 600, 272}, 212, 148, {}, {}},
    {{363, 281, 608, 328}, 194, 138, {}, {}},
    {{363, 335, 536, 366}, 239, 149, {}, {}},
    {{122, 199, 406, 232}, 182, 148, {}, {}},
    {{122, 233, 406, 266}, 182, 148, {}, {}},
    {{33, 255, 301, 274}, 186, 151, {}, {}},
    {{33, 235, 301, 254}, 186, 151, {}, {}},
    {{90, 459, 263, 475}, 237, 149, {}, {}},
};

// A value-initialised rectangle counts as empty because its right edge equals its left; {204, 151,
// 311, 163} does not.
bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

platform::text::Font MSGBoxOkCencelText::Create() {
    platform::text::Font f = CUIWindow::Create();
    TakeSheet(0, ResourceCache.GetGameMenuImage(kQuestionImage));
    TakeSheet(1, ResourceCache.GetGameMenuImage(kUseImage));
    LayOutControls();
    return f;
}

void MSGBoxOkCencelText::LayOutControls() {
    bodySrc = boxRect = {165, 130, 475, 222};
    // No message is set until Layout picks a kind, so the source and position start out empty.
    messageSrc = shadeSrc = messagePos = shadeRect = {};
    ClearControls();
    SetButton(0, {260, 196, 317, 211}, {}, {503, 15, 560, 30}, {503, 46, 560, 61}, 0);
    SetButton(1, {323, 196, 380, 211}, {}, {566, 15, 623, 30}, {566, 46, 623, 61}, 0);
    SetLabel(2, {}, nullptr);
    SetLabel(3, {}, nullptr);
}

void MSGBoxOkCencelText::Layout(uint8_t boxKind, const char* textA, const char* textB) {
    kind = boxKind;
    ModalKind = kModalText;
    requestPending = 0;
    ClearLabel(2);
    ClearLabel(3);
    // The table index has to stay within 1 to 19; row 0 is only a filler that lets the kind number
    // serve as the index. The labels are cleared before this test, so names from an earlier
    // question do not linger.
    if (boxKind == 0 || boxKind > kLastKind) return;
    const TextKind& k = kKinds[boxKind];
    messageSrc = k.message;
    // Only the corner matters here: Draw takes the size of the picture from messageSrc.
    messagePos = {k.x, k.y, k.x, k.y};
    if (!Empty(k.label2)) SetLabel(2, k.label2, textA);
    if (!Empty(k.label3)) SetLabel(3, k.label3, textB);
    CSceneFlags* flags = manager && manager->scene ? manager->scene->SceneFlags() : nullptr;
    if (flags && boxKind == kUseAskedItem) flags->questionOpen = 1;
    if (flags && boxKind == kLeaveRestricted) {
        flags->questionOpen = 1;
        flags->cursorHidden = 0;   // so that the box gets the mouse
    }
}

void MSGBoxOkCencelText::Open(uint8_t boxKind, const char* textA, const char* textB) {
    Layout(boxKind, textA, textB);
    CenterOnScreen();
}

void MSGBoxOkCencelText::Open(uint8_t boxKind, uint32_t slot, ItemSlot* item) {
    subjectSlot = slot;
    // The pointer is kept, not a copy of the item, so the item must stay in place until the
    // question is answered.
    subjectItem = item;
    std::string label;
    if (boxKind == kUseSkillBook && item && item->itemId)
        if (const ItemRecord* r = TableMgr.FindItem(item->itemId - 1)) label = r->name;
    if (boxKind == kLearnFromExtraBook) {
        // The skill the book teaches is found first: its name is the label, and without one the
        // question is not asked.
        int32_t skill = manager ? FindExtraMoogongForBook(item) : -2;
        // Skill numbers start at 1 and table rows at 0, so skill 5 is row 4. Zero and negative
        // results, including the -2 used without a manager, give no record.
        const MoogongSkillRecord* r = skill >= 1 ? TableMgr.GetMoogongSkill(skill - 1) : nullptr;
        if (!r) {
            ModalKind = kModalNone;
            return;
        }
        label = r->name;
    }
    Layout(boxKind, label.c_str(), nullptr);
    CenterOnScreen();
}

void MSGBoxOkCencelText::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CMsgBoxBase::OnMouse(x, y, flags);
    RouteClick();
}

void MSGBoxOkCencelText::OnControlClick(uint8_t control) {
    // Controls 2 and 3 are labels and take no clicks.
    if (control > 1 || !controls || controls[control].state != kControlClicked) return;
    if (control == 0) {
        // A false result leaves ModalKind alone, so the question stays up and OK can be pressed
        // again.
        if (OkAction()) ModalKind = kModalNone;
        return;
    }
    CancelAction();
    ShowCancelNotice();
    ModalKind = kModalNone;
}

// Without a manager nothing can carry out the action, and the result is false as for a failed one.
bool MSGBoxOkCencelText::OkAction() { return manager && manager->ConfirmQuestion(*this); }

void MSGBoxOkCencelText::CancelAction() {
    CSceneFlags* flags = manager && manager->scene ? manager->scene->SceneFlags() : nullptr;
    // Mirrors the flag changes in Layout: questionOpen is dropped for both kinds, and the cursor
    // is hidden again for kLeaveRestricted alone.
    if (kind == kUseAskedItem && flags) flags->questionOpen = 0;
    if (kind == kLeaveRestricted && flags) {
        flags->questionOpen = 0;
        flags->cursorHidden = 1;
    }
    if (manager) manager->CancelQuestion(*this);
}

void MSGBoxOkCencelText::Draw() {
    Blit(0, bodySrc, boxRect.left, boxRect.top);
    DrawControls();
    // The body always comes from sheet 0; only the message changes sheet. The labels follow it, so
    // names are drawn over the picture.
    Blit(kind == kUseAskedItem || kind == kLeaveRestricted ? 1 : 0, messageSrc, messagePos.left, messagePos.top);
    DrawLabel(2);
    DrawLabel(3);
}
