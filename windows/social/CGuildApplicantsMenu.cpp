/*
 * Shows the guild's applicants a page of rows at a time and lets the player sort, scroll, accept
 * or refuse them. Mouse input is narrowed in OnMouse to controls that take a click and then
 * handled in OnControlClick, where a row's button opens a confirmation box; the request itself
 * goes out through SendAccept or SendRefuse. OnPacket clears the pending mark and brings the
 * shared guild data into line with the answer, which Draw reads afresh on each call. The scroll
 * position and the applicant numbers kept in the row controls must move together, and Close
 * returns both to the start.
 */
#include "windows/social/CGuildApplicantsMenu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/GuildRankText.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/social/CGuildManageMenu.h"
#include "world/CharacterRecord.h"

namespace {

using A = CGuildApplicantsMenu;

constexpr int32_t kHelpX = 26, kHelpY = 370;
// The window's place in layout coordinates. The control rectangles below use the same coordinates,
// not ones relative to the window, while the pieces use those of the sheet.
constexpr int32_t kLeft = 58, kTop = 44, kRight = 588, kBottom = 362;
constexpr size_t kNoticeSize = 200;
// The sort key used on opening; the three headers use 0, 2 and 3.
constexpr uint8_t kRankKey = 1;

// Pieces: 0 the body; the looks of the close button, the tabs, the three headers, the arrows, the
// thumb and the two row buttons.
constexpr uint8_t kClosePiece = 1, kTabPiece = 4, kHeaderPiece = 6, kUpPiece = 12, kDownPiece = 14, kThumbPiece = 16,
                  kAcceptPiece = 17, kRefusePiece = 19;
// Shared by the pieces and the control rectangles, so a header's picture and its click area keep
// the same width.
constexpr int32_t kHeaderWidths[3] = {120, 60, 50};
// Each text column ends 5 pixels before the next: the name header runs from 99 to 219 and the
// school column starts at 224.
constexpr int32_t kNameX = 99, kSchoolX = 224, kLevelX = 289, kLevelRight = 339, kAcceptX = 380, kRefuseX = 446;
constexpr int32_t kButtonWidth = 56, kButtonHeight = 17;

// The normal, hover and pressed pieces of the controls the base draws; a row's accept and refuse
// buttons take the last two.
struct ButtonLooks {
    uint8_t normal, hover, pressed;
};
// Indexed by control number, so the rows must follow the order of the control constants. A normal
// piece of 0 marks a control without looks, which works because piece 0 is the body.
constexpr ButtonLooks kLooks[A::kThumb + 1] = {
    {kTabPiece, kTabPiece, kTabPiece + 1},
    {kTabPiece + 1, kTabPiece + 1, kTabPiece + 1},   // the tab of this window
    {kHeaderPiece, kHeaderPiece, kHeaderPiece + 1},
    {kHeaderPiece + 2, kHeaderPiece + 2, kHeaderPiece + 3},
    {kHeaderPiece + 4, kHeaderPiece + 4, kHeaderPiece + 5},
    {}, {},                                          // 5 and 6 have no part in this layout
    {kClosePiece, kClosePiece + 1, kClosePiece + 2},
    {kUpPiece, kUpPiece, kUpPiece + 1},
    {kDownPiece, kDownPiece, kDownPiece + 1},
    {kThumbPiece, kThumbPiece, kThumbPiece},
};
constexpr ButtonLooks kAcceptLooks = {kAcceptPiece, kAcceptPiece, kAcceptPiece + 1},
                      kRefuseLooks = {kRefusePiece, kRefusePiece, kRefusePiece + 1};

// Source rectangles on the sheet, indexed by piece number; the order inside each loop must match
// the piece constants.
std::array<ImagePiece, A::kPieceCount> BuildPieces() {
    std::array<ImagePiece, A::kPieceCount> t{};
    t[0] = {0, {0, 0, kRight - kLeft, kBottom - kTop}};
    for (int i = 0; i < 3; ++i) t[size_t(kClosePiece + i)] = {0, {20 * i, 320, 20 * i + 16, 336}};
    for (int i = 0; i < 2; ++i) t[size_t(kTabPiece + i)] = {0, {60 + 100 * i, 320, 160 + 100 * i, 340}};
    // Runs on across all six header looks, normal then pressed: the name header takes 0 to 120 and
    // 120 to 240, and the school header goes on at 240.
    int32_t x = 0;
    for (int h = 0; h < 3; ++h)
        for (int look = 0; look < 2; ++look, x += kHeaderWidths[h])
            t[size_t(kHeaderPiece + 2 * h + look)] = {0, {x, 344, x + kHeaderWidths[h], 362}};
    // One loop covers both arrows: pieces 12 and 13 are the up arrow, 14 and 15 the down arrow.
    for (int i = 0; i < 4; ++i) t[size_t(kUpPiece + i)] = {0, {20 * i, 366, 20 * i + 16, 382}};
    t[kThumbPiece] = {0, {80, 366, 96, 366 + A::kThumbHeight}};
    // Likewise covers both row buttons: accept at x 100 and 160, refuse at 220 and 280.
    for (int i = 0; i < 4; ++i) t[size_t(kAcceptPiece + i)] = {0, {100 + 60 * i, 366, 100 + 60 * i + kButtonWidth, 366 + kButtonHeight}};
    return t;
}

std::array<Rect, A::kControlCount> BuildRects() {
    std::array<Rect, A::kControlCount> r{};
    r[A::kManageTab] = {70, 50, 170, 70};
    r[A::kOwnTab] = {172, 50, 272, 70};
    r[A::kNameHeader] = {kNameX, 88, kNameX + kHeaderWidths[0], 106};
    r[A::kSchoolHeader] = {kSchoolX, 88, kSchoolX + kHeaderWidths[1], 106};
    r[A::kLevelHeader] = {kLevelX, 88, kLevelX + kHeaderWidths[2], 106};
    r[A::kClose] = {566, 48, 582, 64};
    // The arrows lie outside the track, so the thumb's path from kTrackTop to kTrackBottom stays
    // clear of them.
    r[A::kScrollUp] = {556, A::kTrackTop - 18, 572, A::kTrackTop - 2};
    r[A::kScrollDown] = {556, A::kTrackBottom, 572, A::kTrackBottom + 16};
    r[A::kThumb] = {556, A::kTrackTop, 572, A::kTrackTop + A::kThumbHeight};
    for (int k = 0; k < A::kRows; ++k) {
        const int32_t top = A::kRowTop + A::kRowHeight * k, bottom = top + kButtonHeight;
        // Each row's controls follow one another: name, school, level, accept, refuse. Takes,
        // OnControlClick and Draw rely on these offsets 0 to 4.
        const size_t c = size_t(A::kFirstRow + A::kRowControls * k);
        r[c] = {kNameX, top, kSchoolX - 5, bottom};
        r[c + 1] = {kSchoolX, top, kLevelX - 5, bottom};
        r[c + 2] = {kLevelX, top, kLevelRight, bottom};
        r[c + 3] = {kAcceptX, top, kAcceptX + kButtonWidth, bottom};
        r[c + 4] = {kRefuseX, top, kRefuseX + kButtonWidth, bottom};
    }
    return r;
}

// An empty or null name sends nothing and returns false; otherwise the result is that of
// SendRequestOnce.
bool SendNamed(CUIWindow& window, uint16_t type, const char* name) {
    if (!name || !name[0]) return false;
    std::vector<uint8_t> p = GuildNameRequest(type, name, nullptr);
    return window.SendRequestOnce(p.data(), uint32_t(p.size()));
}

}  // namespace

// Built on the first call and shared by all windows of this class.
const std::array<ImagePiece, A::kPieceCount>& CGuildApplicantsMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

// Holds the unmoved layout, which Close uses to find the thumb's starting place.
const std::array<Rect, A::kControlCount>& CGuildApplicantsMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CGuildApplicantsMenu::CGuildApplicantsMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

// The layout is loaded first because the looks and kinds are written into the controls afterwards.
platform::text::Font CGuildApplicantsMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    auto looks = [this](uint8_t control, const ButtonLooks& b) {
        SetPieceNormal(control, b.normal);
        SetPieceHover(control, b.hover);
        SetPiecePressed(control, b.pressed);
    };
    if (controls) {
        // Applies to every control at first; those with pictures are changed back to kind 0 below,
        // which leaves the level texts and controls 5 and 6 as they are.
        for (uint8_t i = 0; i < kControlCount; ++i) controls[i].kind = 5;   // drawn by the window, if at all
        for (uint8_t i = 0; i <= kThumb; ++i)
            if (kLooks[i].normal) {
                controls[i].kind = 0;
                looks(i, kLooks[i]);
            }
        for (uint8_t h = 0; h < 3; ++h) SetTooltipLine(uint8_t(kNameHeader + h), kHeaderTooltip);
        for (int k = 0; k < kRows; ++k) {
            const uint8_t c = uint8_t(kFirstRow + kRowControls * k);
            // The name and school controls carry the applicant index the row shows.
            controls[c].kind = controls[c + 1].kind = 2;
            // Row k starts with applicant k, matching a scroll of 0.
            controls[c].pieceNormal = controls[c + 1].pieceNormal = uint16_t(k);
            controls[c + 3].kind = controls[c + 4].kind = 0;
            looks(uint8_t(c + 3), kAcceptLooks);
            looks(uint8_t(c + 4), kRefuseLooks);
        }
    }
    rect = {kLeft, kTop, kRight, kBottom};
    CenterHorizontally();
    return f;
}

// Sorts by the rank key and sets every column's direction back to 1, so the first click on a
// header sorts the same way after each opening. Scroll isn't touched, because Close has already
// reset it.
void CGuildApplicantsMenu::Open() {
    openId = kId;
    std::fill(std::begin(sortOrder), std::end(sortOrder), uint8_t(1));
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    if (guild && !guild->applicants.empty()) guild->SortApplicants(kRankKey, 1);
}

// Keeps the rule that row k carries applicant k plus scroll. Whoever changes scroll must call this
// with the same step.
void CGuildApplicantsMenu::ShiftRows(int step) {
    for (int k = 0; k < kRows && controls; ++k) {
        const uint8_t c = uint8_t(kFirstRow + kRowControls * k);
        controls[c].pieceNormal = uint16_t(controls[c].pieceNormal + step);
        controls[c + 1].pieceNormal = uint16_t(controls[c + 1].pieceNormal + step);
    }
}

// Undoes the scrolling before scroll is cleared: at scroll 3, row 0 goes from 3 back to 0.
// Clearing scroll first would leave the rows shifted at the next opening.
void CGuildApplicantsMenu::Close() {
    if (scroll && controls) {
        ShiftRows(-int(scroll));
        Rect home = ControlRects()[kThumb];
        // The table holds layout coordinates, so the thumb is moved by as much as centring moved
        // the window. Only the horizontal edges need it, since the window is centred horizontally.
        home.left += rect.left - kLeft;
        home.right += rect.left - kLeft;
        controls[kThumb].rect = home;
    }
    scroll = 0;
    openId = 0;
}

bool CGuildApplicantsMenu::SendAccept(const char* name) { return SendNamed(*this, packet::kGuildAdmission, name); }

bool CGuildApplicantsMenu::SendRefuse(const char* name) { return SendNamed(*this, packet::kGuildRefusal, name); }

// Also false for a null entry in the list, so callers that get true may dereference the applicant
// and know that the manager exists.
bool CGuildApplicantsMenu::RowHasApplicant(int k) {
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    return guild && RowIndex(k) < guild->applicants.size() && guild->applicants[RowIndex(k)];
}

// Everything up to the thumb takes clicks; in the rows only offsets 3 and 4 do, and only while the
// row shows an applicant.
bool CGuildApplicantsMenu::Takes(uint8_t control) {
    if (control <= kThumb) return true;
    const int k = (control - kFirstRow) / kRowControls, part = (control - kFirstRow) % kRowControls;
    return control < kControlCount && part >= 3 && RowHasApplicant(k);
}

void CGuildApplicantsMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    // Runs first because it sets hovered, which the rest tests.
    CUIWindow::OnMouse(x, y, flags);
    // The row texts take no click, nor do the buttons of an empty row.
    if (hovered != kNoControl && !Takes(hovered)) {
        // Forgetting the control also stops Draw from showing its tooltip; the reset takes back
        // the look the base gave it.
        hovered = kNoControl;
        ResetControlStates(kControlNormal);
    }
    // While a modal box is open or a request waits for its answer, clicks do nothing. OnPacket
    // clears the wait.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && IsLeftReleasedInside())
        OnControlClick(hovered);
}

void CGuildApplicantsMenu::Scroll(int step) {
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    // Signed, so that ten applicants or fewer never scroll; the scroll byte stops at its top.
    const int32_t last = std::min<int32_t>((guild ? int32_t(guild->applicants.size()) : 0) - kRows, UINT8_MAX);
    // With 10 rows and 13 applicants last is 3, so scroll runs from 0 to 3. With 4 applicants last
    // is -6 and the step down is refused at once.
    if (step < 0 && scroll == 0) return;
    if (step > 0 && int32_t(scroll) >= last) return;
    scroll = uint8_t(scroll + step);
    ShiftRows(step);
    // The list can shrink while scrolled, so on the way up last may be 0 or negative. The floor of
    // 1 keeps the range positive and the cast to uint16_t from wrapping.
    PositionScrollThumb(kThumb, uint16_t(kTrackTop + kThumbHeight), uint16_t(kTrackBottom), scroll,
                        uint16_t(std::max(last, 1)), kThumbHeight, step < 0 ? 1 : 2, 1);
}

void CGuildApplicantsMenu::OnControlClick(uint8_t control) {
    // Hovering isn't enough: the control must be in its clicked state.
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    switch (control) {
    case kManageTab:
        if (manager) manager->OpenMenu(CGuildManageMenu::kId);
        return;
    case kClose:
        if (manager) manager->CloseMenu(kId);
        else Close();
        return;
    case kNameHeader:
    case kSchoolHeader:
    case kLevelHeader: {
        // These are key numbers, not column numbers; 1 is the rank key, which has no header.
        const uint8_t key = control == kNameHeader ? 0 : control == kSchoolHeader ? 2 : 3;
        // Sorts in the stored direction and then flips it, so a second click on the same header
        // reverses the list.
        if (guild) guild->SortApplicants(key, sortOrder[key]);
        if (manager) manager->ToggleSortOrder(&sortOrder[key]);
        return;
    }
    case kScrollUp: Scroll(-1); return;
    case kScrollDown: Scroll(1); return;
    default: break;
    }
    if (control < kFirstRow || !guild) return;
    const int k = (control - kFirstRow) / kRowControls, part = (control - kFirstRow) % kRowControls;
    if (part < 3) return;
    // The manager needs no test of its own, since guild was reached through it.
    if (!RowHasApplicant(k) || !manager->msgBoxes || !manager->msgBoxes->text) return;
    // The name is passed on rather than the row number, which could point at another applicant
    // after a sort or removal.
    const std::string name = CGuildManageMenu::ShownName(*guild->applicants[RowIndex(k)]);
    manager->msgBoxes->text->Open(part == 3 ? MSGBoxOkCencelText::kAcceptApplicant : MSGBoxOkCencelText::kRefuseApplicant,
                                  name.c_str());
}

// One packet serves two receivers: a player whose member list is loaded gets a new member, and a
// player without one has just been admitted.
void CGuildApplicantsMenu::OnAdmission(const uint8_t (&record)[20]) {
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    if (!guild) return;
    const std::string name = CGuildManageMenu::ShownName(reinterpret_cast<const char*>(record));
    if (!guild->members.empty()) {
        ByteReader in(record, sizeof record);
        auto member = std::make_unique<GuildMember>(GuildMember::Read(in));
        // Cleared before the copy, so no bytes of the raw field remain behind the name; the limit
        // of size minus one keeps a NUL at the end.
        std::memset(member->name, 0, sizeof member->name);
        name.copy(member->name, sizeof member->name - 1);
        guild->AddMember(std::move(member));
        return;
    }
    // With no members known the player is the one admitted, and the name field holds the guild's.
    CharacterRecord* player = manager->scene ? manager->scene->PlayerRecord() : nullptr;
    if (!player) return;
    // Changes the player's own record at once, ahead of the notice.
    player->SetGuildName(name);
    player->guildRank = kGuildMemberRank;
    char notice[kNoticeSize] = {};
    if (TextScript) TextScript->FormatGuildAdmissionAccepted(notice, sizeof notice, name);
    manager->scene->ShowNotice(notice);
}

void CGuildApplicantsMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared before anything is checked, so even a short or unknown packet lets the player click
    // again.
    requestPending = 0;
    ByteReader in(body, length);
    if (type == packet::kGuildAdmission) {
        uint8_t record[GuildMember::kSize];
        // A body too short for the whole record is ignored.
        if (in.Bytes(record, sizeof record)) OnAdmission(record);
        return;
    }
    if (type != packet::kGuildRefusal && type != packet::kGuildAcceptance) return;
    const uint8_t result = in.U8();
    char field[GuildMember::kNameSize];
    in.Bytes(field, sizeof field);
    // One test covers both reads above, so a cut-off packet changes nothing.
    if (!in.Ok() || !manager) return;
    char name[GuildMember::kNameSize + 1] = {};
    std::memcpy(name, field, sizeof field);   // the whole field: removal compares all 14 bytes
    const std::string shown = CGuildManageMenu::ShownName(field);
    CGuildData* guild = manager->guildData.get();
    char notice[kNoticeSize] = {};
    auto show = [&] {
        if (manager->scene) manager->scene->ShowNotice(notice);
    };
    if (type == packet::kGuildRefusal) {
        // Result 0 shows a notice and removes the applicant, 2 removes without a notice, and 1
        // shows a different notice and leaves the list alone.
        if (result == 0) {
            if (TextScript) TextScript->FormatGuildAdmitRefused(notice, sizeof notice, shown);
            show();
        } else if (result == 1) {
            if (TextScript) TextScript->FormatGuildAdmissionRefused(notice, sizeof notice, shown);
            show();
            return;
        }
        if ((result == 0 || result == 2) && guild) guild->RemoveApplicant(name);
        return;
    }
    // Result 1 only reports that the admission is pending, so the applicant stays listed; 0
    // announces it and removes the applicant. Other values do nothing.
    if (result == 1) {
        if (manager->scene) manager->scene->ShowNoticeLine(kAdmitPendingLine);
    } else if (result == 0) {
        if (TextScript) TextScript->FormatGuildAdmitGranted(notice, sizeof notice, shown);
        show();
        if (guild) guild->RemoveApplicant(name);
    }
}

// Painted from back to front: the body, the fixed controls, the rows and last the help text, so
// that nothing here covers it.
void CGuildApplicantsMenu::Draw() {
    if (!controls) return;
    if (const Rect* src = GetPieceRect(0))
        if (Surface* sheet = GetPieceSheet(0)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t i = 0; i <= kThumb; ++i) DrawControl(i);
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    for (int k = 0; k < kRows && guild; ++k) {
        // Empty rows are skipped whole, buttons included, which matches Takes refusing their
        // clicks.
        if (!RowHasApplicant(k)) continue;
        const GuildMember& a = *guild->applicants[RowIndex(k)];
        const uint8_t c = uint8_t(kFirstRow + kRowControls * k);
        DrawControl(uint8_t(c + 3));
        DrawControl(uint8_t(c + 4));
        DrawTextGdi(CGuildManageMenu::ShownName(a).c_str(), &controls[c].rect, kTextColour, 1, nullptr);
        char text[64] = {};
        GetSchoolText(a.school, text, sizeof text);
        DrawTextGdi(text, &controls[c + 1].rect, kTextColour, 1, nullptr);
        // Reuses the buffer, since the school text has already been drawn.
        std::snprintf(text, sizeof text, "%d", a.level);
        DrawTextGdi(text, &controls[c + 2].rect, kTextColour, 1, nullptr);
    }
    // The bound keeps a hovered value that isn't a control from indexing the array.
    if (manager && hovered < kControlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
}
