/*
 * Lets the player step through a list held by the manager's guild data and confirm or cancel one
 * entry. Open lays out the controls for the given kind and shows entry 0; the arrows then change
 * choice, and ShowChoice turns it into label text. OK passes the whole box to the manager, which
 * decides whether it may close. Cancel frees the list for the current kind, shows a notice and
 * closes the box.
 */
#include "windows/base/MSGBoxOkCencelCombo.h"

#include <cstring>
#include <string>

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/GuildRankText.h"

namespace {

constexpr Rect kOkHover{30, 262, 87, 277}, kOkPressed{30, 292, 87, 307};
constexpr Rect kCancelHover{93, 262, 150, 277}, kCancelPressed{93, 292, 150, 307};
constexpr Rect kPreviousHover{255, 258, 264, 273}, kPreviousPressed{255, 294, 264, 309};
constexpr Rect kNextHover{209, 258, 218, 273}, kNextPressed{209, 294, 218, 309};

}  // namespace

platform::text::Font MSGBoxOkCencelCombo::Create() {
    platform::text::Font f = CUIWindow::Create();
    TakeSheet(0, ResourceCache.GetGameMenuImage(kArtImage));
    ClearControls();
    // This has to follow ClearControls, which resets each control to its defaults.
    for (uint8_t i = 0; i < controlCount; ++i) {
        controls[i].state = kControlNormal;
        controls[i].ownRects = 1;
    }
    bodySrc = shadeSrc = messageSrc = boxRect = shadeRect = messagePos = {};
    return f;
}

// Without guild data the count is 0 and both arrows stay on choice 0.
size_t MSGBoxOkCencelCombo::ChoiceCount() const {
    const CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    if (!guild) return 0;
    return kind == kAppointRank ? guild->RankCodeCount() : guild->RowCount();
}

void MSGBoxOkCencelCombo::Open(uint8_t boxKind, uint32_t value, const char* text) {
    kind = boxKind;
    ModalKind = kModalCombo;
    requestPending = 0;
    // The same object serves every opening, so texts left by the last one are removed before the
    // new layout.
    ClearLabel(4);
    ClearLabel(5);
    ClearLabel(6);
    choice = 0;
    if (boxKind == kAppointRank) {
        messageSrc = {409, 365, 611, 398};
        messagePos = {242, 150, 242, 150};
        bodySrc = {165, 17, 475, 109};
        boxRect = {165, 130, 475, 222};
        SetButton(0, {325, 196, 382, 211}, {}, kOkHover, kOkPressed, 0);
        SetButton(1, {388, 196, 445, 211}, {}, kCancelHover, kCancelPressed, 0);
        SetButton(2, {285, 196, 293, 211}, {}, kPreviousHover, kPreviousPressed, 0);
        SetButton(3, {295, 196, 304, 211}, {}, kNextHover, kNextPressed, 0);
        // "name rank": the member's name up to the first space, the rest beside it.
        std::string all = text ? text : "";
        // "Hero Elder" gives "Hero" and "Elder". Without a space, find returns npos, so substr
        // takes the whole text as the name and the second label stays empty.
        size_t space = all.find(' ');
        SetLabel(4, {187, 153, 295, 165}, all.substr(0, space).c_str());
        SetLabel(5, {348, 154, 400, 166}, space == std::string::npos ? "" : all.substr(space + 1).c_str());
        SetLabel(6, {201, 197, 283, 210}, nullptr);
    } else if (boxKind == kHandOver) {
        messageSrc = {409, 422, 611, 455};
        messagePos = {211, 146, 211, 146};
        bodySrc = boxRect = {165, 130, 475, 222};
        SetButton(0, {344, 196, 401, 211}, {}, kOkHover, kOkPressed, 0);
        SetButton(1, {407, 196, 464, 211}, {}, kCancelHover, kCancelPressed, 0);
        SetButton(2, {314, 196, 323, 211}, {}, kPreviousHover, kPreviousPressed, 0);
        SetButton(3, {324, 196, 333, 211}, {}, kNextHover, kNextPressed, 0);
        SetLabel(4, {177, 197, 220, 210}, nullptr);
        SetLabel(5, {223, 197, 312, 210}, nullptr);
    }
    subjectValue = value;
    // ShowChoice depends on the kind, choice and label rectangles set above. Centering comes last
    // because it shifts the controls together with the box; each opening starts again from the
    // same fixed coordinates, so shifts do not add up.
    ShowChoice();
    CenterOnScreen();
}

void MSGBoxOkCencelCombo::ShowChoice() {
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    // Starts empty because the text functions leave it untouched for a missing line or an unknown
    // value, and the label then shows nothing.
    char text[81] = {};
    if (kind == kAppointRank) {
        const uint8_t* code = guild ? guild->GetRankCode(choice) : nullptr;
        if (code) GetGuildRankText(*code, text, unsigned(sizeof text));
        // Passing the label's current rectangle back changes the text alone and keeps a centred
        // position.
        SetLabel(6, controls ? controls[6].rect : Rect{}, text);
    } else if (kind == kHandOver) {
        const GuildCandidateRow* row = guild ? guild->GetRow(choice) : nullptr;
        if (row) GetTitleText(row->titleGrade, text, sizeof text);
        SetLabel(4, controls ? controls[4].rect : Rect{}, text);
        char name[15] = {};
        if (row) {
            // The row's name only serves as the search key; the label shows the name from the
            // member record, or nothing when there is no such member. Both copies take whole
            // fields, so neither field may outgrow the 15 bytes of name.
            std::memcpy(name, row->name, sizeof row->name);
            if (GuildMember* m = guild->FindMember(name)) std::memcpy(name, m->name, sizeof m->name);
            else name[0] = 0;
        }
        SetLabel(5, controls ? controls[5].rect : Rect{}, name);
    }
}

// The index runs from 0 to the count inclusive: at the count the guild data answers its first
// entry, so the first choice shows twice in one cycle.
void MSGBoxOkCencelCombo::StepPrevious() {
    if (kind > kHandOver) return;
    // With three entries, repeated steps back from 0 give 3, 2, 1, 0, and StepNext runs through 1,
    // 2, 3, 0.
    choice = choice == 0 ? uint8_t(ChoiceCount()) : uint8_t(choice - 1);
    ShowChoice();
}

void MSGBoxOkCencelCombo::StepNext() {
    if (kind > kHandOver) return;
    choice = choice < ChoiceCount() ? uint8_t(choice + 1) : 0;
    ShowChoice();
}

// False, also without a manager, keeps the box open with its choice intact.
bool MSGBoxOkCencelCombo::OkAction() { return manager && manager->ConfirmChoice(*this); }

// Has to run while kind still tells which list was loaded.
void MSGBoxOkCencelCombo::CancelAction() {
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    if (!guild) return;
    if (kind == kAppointRank) guild->FreeRankCodes();
    if (kind == kHandOver) guild->FreeRows();
}

void MSGBoxOkCencelCombo::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CMsgBoxBase::OnMouse(x, y, flags);
    RouteClick();
}

void MSGBoxOkCencelCombo::OnControlClick(uint8_t control) {
    // Controls 4 to 6 are labels and take no clicks.
    if (control >= 4 || !controls || controls[control].state != kControlClicked) return;
    switch (control) {
    case 0:
        // A refused confirmation returns before the reset, so the player can pick another entry.
        if (!OkAction()) return;
        ModalKind = kModalNone;
        subjectValue = 0;
        choice = 0;
        break;
    case 1:
        CancelAction();
        ShowCancelNotice();
        ModalKind = kModalNone;
        subjectValue = 0;
        choice = 0;
        break;
    case 2: StepPrevious(); break;
    case 3: StepNext(); break;
    }
}

void MSGBoxOkCencelCombo::Draw() {
    Blit(0, bodySrc, boxRect.left, boxRect.top);
    DrawControls();
    Blit(0, messageSrc, messagePos.left, messagePos.top);
    DrawLabel(4);
    DrawLabel(5);
    // Label 6 is laid out for the rank appointment only.
    if (kind == kAppointRank) DrawLabel(6);
}
