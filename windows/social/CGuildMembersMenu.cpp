/*
 * Shows the guild window in one of three views chosen by the viewer's guild rank: an officers'
 * table, a members' table, or a view without rows. SetViewerRank picks the view and copies the
 * online members into rows; sorting, scrolling and drawing work on that copy, so later guild
 * changes reach the table only when it is built again. The names of the guild, its master and vice
 * master are looked up at each draw instead. The views share one control array and one area of the
 * screen, and InView decides which controls count. Close empties the rows and Open does not refill
 * them, so each opening needs SetViewerRank too.
 */
#include "windows/social/CGuildMembersMenu.h"

#include <algorithm>
#include <cstdint>

#include "gfx/BackBufferDraw.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/GuildRankText.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/social/CGuildManageMenu.h"
#include "windows/social/CPartyMenu.h"
#include "world/CharacterRecord.h"

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
// 640 - 453 = 187, the width of the three backgrounds. ResetThumb measures the window's shift from
// this value.
constexpr int32_t kLayoutLeft = 453;   // the rectangles below are laid out for a 640-wide screen
// The first and last control each view draws and hit-tests, beside controls 0..2.
constexpr uint8_t kNoViewFirst = 3, kNoViewLast = 6, kOfficersFirst = 7, kOfficersLast = 20, kMembersFirst = 21,
                  kMembersLast = 33;

// Pieces: 0..2 the backgrounds by view; then the looks of the close button, the tabs, the arrows,
// the thumb and the two command buttons.
constexpr uint8_t kClosePiece = 3, kTabPiece = 6, kUpPiece = 8, kDownPiece = 10, kThumbPiece = 12, kManagePiece = 13,
                  kLeavePiece = 15;

// The controls the base draws, with their normal, hover and pressed pieces.
struct ButtonLooks {
    uint8_t control, normal, hover, pressed;
};
using Members = CGuildMembersMenu;
// Create gives kind 0 and these looks to the controls listed here; the others keep kind 5. Where
// normal and hover name the same piece, the button does not change under the pointer.
constexpr ButtonLooks kButtons[] = {
    {Members::kClose, kClosePiece, kClosePiece + 1, kClosePiece + 2},
    {Members::kPartyTab, kTabPiece, kTabPiece, kTabPiece + 1},
    {Members::kGuildTab, kTabPiece + 1, kTabPiece + 1, kTabPiece + 1},   // the tab of this window
    {Members::kOfficersUp, kUpPiece, kUpPiece, kUpPiece + 1},
    {Members::kMembersUp, kUpPiece, kUpPiece, kUpPiece + 1},
    {Members::kOfficersDown, kDownPiece, kDownPiece, kDownPiece + 1},
    {Members::kMembersDown, kDownPiece, kDownPiece, kDownPiece + 1},
    {Members::kOfficersThumb, kThumbPiece, kThumbPiece, kThumbPiece},
    {Members::kMembersThumb, kThumbPiece, kThumbPiece, kThumbPiece},
    {Members::kManage, kManagePiece, kManagePiece, kManagePiece + 1},
    {Members::kLeave, kLeavePiece, kLeavePiece, kLeavePiece + 1},
};

std::array<ImagePiece, CGuildMembersMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CGuildMembersMenu::kPieceCount> t{};
    t[0] = {0, {420, 0, 607, 397}};
    t[1] = {1, {0, 0, 187, 397}};
    t[2] = {1, {190, 0, 377, 397}};
    for (int i = 0; i < 3; ++i) t[size_t(kClosePiece + i)] = {1, {380 + 20 * i, 0, 396 + 20 * i, 16}};
    for (int i = 0; i < 2; ++i) t[size_t(kTabPiece + i)] = {1, {380 + 80 * i, 20, 460 + 80 * i, 40}};
    // Up normal, up pressed, down normal, down pressed: the order kUpPiece and kDownPiece count
    // on.
    for (int i = 0; i < 4; ++i) t[size_t(kUpPiece + i)] = {1, {380 + 20 * i, 44, 396 + 20 * i, 60}};
    t[kThumbPiece] = {1, {460, 44, 476, 44 + CGuildMembersMenu::kThumbHeight}};
    // A grid of two by two: the column is the normal or pressed look, the row is the button. For i
    // = 2 this gives x 380..470 and y 88..108, piece 15, the normal look of the leave button.
    for (int i = 0; i < 4; ++i) t[size_t(kManagePiece + i)] = {1, {380 + 90 * (i % 2), 64 + 24 * (i / 2), 470 + 90 * (i % 2), 84 + 24 * (i / 2)}};
    return t;
}

// Controls without a rectangle have no part in this layout and take no click.
std::array<Rect, CGuildMembersMenu::kControlCount> BuildRects() {
    using M = CGuildMembersMenu;
    std::array<Rect, M::kControlCount> r{};
    // Left of the menu bar (x 610) and above the skill panel (y 331), which are drawn over the window.
    r[M::kClose] = {590, 4, 606, 20};
    r[M::kPartyTab] = {463, 30, 533, 50};
    r[M::kGuildTab] = {535, 30, 605, 50};
    r[M::kGuildName] = {463, 62, 607, 80};
    r[M::kMasterName] = {520, 86, 607, 102};
    r[M::kViceName] = {520, 106, 607, 122};
    // The arrows touch the ends of the track, and the thumb starts at its top, which is where
    // scroll 0 belongs.
    r[M::kOfficersUp] = {593, M::kOfficersTrackTop - 16, 609, M::kOfficersTrackTop};
    r[M::kOfficersThumb] = {593, M::kOfficersTrackTop, 609, M::kOfficersTrackTop + M::kThumbHeight};
    r[M::kOfficersDown] = {593, M::kOfficersTrackBottom, 609, M::kOfficersTrackBottom + 16};
    r[M::kManage] = {500, 300, 590, 320};
    // One row high and used twice: DrawRows places row 0 here and the rest below it, and a click
    // on it sorts by this column.
    r[M::kOfficersNames] = {463, 160, 545, 160 + M::kRowHeight};
    r[M::kOfficersSchools] = {545, 160, 591, 160 + M::kRowHeight};
    r[M::kOwnRank] = {520, 126, 607, 142};
    r[M::kMembersUp] = {593, M::kMembersTrackTop - 16, 609, M::kMembersTrackTop};
    r[M::kMembersThumb] = {593, M::kMembersTrackTop, 609, M::kMembersTrackTop + M::kThumbHeight};
    r[M::kMembersDown] = {593, M::kMembersTrackBottom, 609, M::kMembersTrackBottom + 16};
    // The members' rows start 16 lower than the officers' because the leave button takes y
    // 148..168 in this view.
    r[M::kMembersNames] = {463, 176, 545, 176 + M::kRowHeight};
    r[M::kMembersSchools] = {545, 176, 591, 176 + M::kRowHeight};
    // Between the own rank and the rows: below the rows the skill panel covers the window.
    r[M::kLeave] = {500, 148, 590, 168};
    return r;
}

// Byte by byte, unsigned, case-sensitive: A before a before Hangul.
int CompareRowNames(const GuildMemberRow& a, const GuildMemberRow& b) {
    for (size_t i = 0; i < sizeof a.name; ++i) {
        // Compared as unsigned because plain char may be signed, which would put bytes above 0x7F
        // before the letters.
        const uint8_t x = uint8_t(a.name[i]), y = uint8_t(b.name[i]);
        if (x != y) return x < y ? -1 : 1;
        // Both names end here, since x equals y; bytes after the terminator must not affect the
        // order.
        if (!x) break;
    }
    return 0;
}

}  // namespace

const std::array<ImagePiece, CGuildMembersMenu::kPieceCount>& CGuildMembersMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CGuildMembersMenu::kControlCount>& CGuildMembersMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CGuildMembersMenu::CGuildMembersMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CGuildMembersMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls) {
        // Every control gets kind 5 first, then the loop below turns the listed ones into buttons;
        // in the other order the buttons would be lost.
        for (uint8_t i = 0; i < kControlCount; ++i) controls[i].kind = 5;   // drawn by the window, if at all
        for (const ButtonLooks& b : kButtons) {
            controls[b.control].kind = 0;
            SetPieceNormal(b.control, b.normal);
            SetPieceHover(b.control, b.hover);
            SetPiecePressed(b.control, b.pressed);
        }
    }
    // The rectangle is set in layout coordinates before AlignRight, so that the later difference
    // between rect.left and kLayoutLeft is the shift of the window.
    rect = {kLayoutLeft, 0, 640, 397};
    AlignRight();
    return f;
}

void CGuildMembersMenu::Release() {
    rows.clear();
    CUIWindow::Release();
}

void CGuildMembersMenu::Open() {
    openId = kId;
    // Order 1 is ascending, so the first click on a column after opening sorts it upwards. The
    // rows are not sorted here.
    nameOrder = schoolOrder = 1;
}

// Takes the thumb's place from the layout table and moves it sideways with the window. With the
// window's left edge at 613 the shift is 160, and a thumb laid out at 593 goes to 753. The height
// needs no change, since the layout begins at y 0.
void CGuildMembersMenu::ResetThumb(uint8_t thumb) {
    if (!controls || thumb >= kControlCount) return;
    Rect home = ControlRects()[thumb];
    home.left += rect.left - kLayoutLeft;
    home.right += rect.left - kLayoutLeft;
    controls[thumb].rect = home;
}

void CGuildMembersMenu::Close() {
    openId = 0;
    if (scroll) {
        scroll = 0;
        // The view still tells which of the two thumbs was moved, so the right one goes back to
        // the top of its track.
        if (view == kOfficersView) ResetThumb(kOfficersThumb);
        else if (view == kMembersView) ResetThumb(kMembersThumb);
    }
    rows.clear();
    rows.shrink_to_fit();
}

// The table is a snapshot: each call rebuilds it from the guild data in list order, offline
// members left out. Scroll is not touched, so it may stand beyond the end of a shorter new list;
// Scroll and DrawRows allow for that.
void CGuildMembersMenu::SetViewerRank(uint8_t rank) {
    if (rank == kGuildMaster || rank == kGuildViceMaster) view = kOfficersView;
    else if (rank >= kGuildMemberRank && rank < kGuildViceMaster) view = kMembersView;
    else view = rank;
    // Emptied before the early returns, so a view without a table, or missing guild data, never
    // keeps the rows of an earlier call.
    rows.clear();
    if (view != kOfficersView && view != kMembersView) return;
    const CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    if (!guild) return;
    rows.reserve(guild->CountOnline());
    for (const auto& m : guild->members) {
        if (!m->online) continue;
        GuildMemberRow row;
        // std::string::copy writes no terminator, so the limit keeps the last byte of the field
        // free for one.
        CGuildManageMenu::ShownName(*m).copy(row.name, sizeof row.name - 1);
        row.school = m->school;
        rows.push_back(row);
    }
}

// Column 0 is the name and 1 the school. Order 1 sorts upwards and 2 downwards; any other column
// or order leaves the rows alone.
void CGuildMembersMenu::SortRows(uint8_t column) {
    const uint8_t order = column == 0 ? nameOrder : schoolOrder;
    if (column > 1 || (order != 1 && order != 2)) return;
    const int sign = order == 1 ? 1 : -1;
    // Stable, so equal rows keep their earlier order: sorting by name and then by school leaves
    // the names in order within each school.
    std::stable_sort(rows.begin(), rows.end(), [&](const GuildMemberRow& a, const GuildMemberRow& b) {
        const int c = column == 0 ? CompareRowNames(a, b) : int(a.school) - int(b.school);
        // Equal rows give 0 and are never less than each other, as the sort requires. With order
        // 2, schools 3 and 1 give c = 2 and -2 after the sign, so 3 comes first.
        return sign * c < 0;
    });
}

// The single test for what belongs to the current view; Draw and OnMouse both depend on it.
// Controls up to kGuildTab belong to every view.
bool CGuildMembersMenu::InView(uint8_t control) const {
    if (control <= kGuildTab) return true;
    if (view == kOfficersView) return control >= kOfficersFirst && control <= kOfficersLast;
    if (view == kMembersView) return control >= kMembersFirst && control <= kMembersLast;
    return control >= kNoViewFirst && control <= kNoViewLast;
}

void CGuildMembersMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // The views share the window's area: a control of another view is never under the pointer.
    if (hovered != kNoControl && !InView(hovered)) {
        // The base may have picked a control of another view where rectangles overlap: the layout
        // point (510, 165) lies in both the leave button and the officers' name column. The search
        // is therefore repeated among this view's controls, and the lowest index wins.
        hovered = kNoControl;
        if (controls)
            for (uint8_t i = 0; i < kControlCount; ++i) {
                const Rect& r = controls[i].rect;
                if (InView(i) && x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                    hovered = i;
                    break;
                }
            }
        if (hovered != kNoControl) SetHoverState(hovered, flags);
        else ResetControlStates(kControlNormal);
    }
    // A click counts on release inside the control, and only while no modal box is open and no
    // request awaits its answer.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && IsLeftReleasedInside())
        OnControlClick(hovered);
}

void CGuildMembersMenu::Scroll(int step) {
    const bool officers = view == kOfficersView;
    if (!officers && view != kMembersView) return;
    // Signed, so that a list no longer than the view never scrolls; the scroll byte stops at its top.
    const int32_t last = std::min<int32_t>(int32_t(rows.size()) - (officers ? kOfficersRows : kMembersRows), UINT8_MAX);
    // These two stops keep the scroll byte from wrapping below 0 and from passing the last full
    // page. With two rows more than fit, last is 2 and scroll runs 0, 1, 2.
    if (step < 0 && scroll == 0) return;
    if (step > 0 && int32_t(scroll) >= last) return;
    scroll = uint8_t(scroll + step);
    const uint8_t thumb = officers ? kOfficersThumb : kMembersThumb;
    const int32_t top = officers ? kOfficersTrackTop : kMembersTrackTop;
    const int32_t bottom = officers ? kOfficersTrackBottom : kMembersTrackBottom;
    // last can be below 1 here: stepping up is still allowed when the list was rebuilt shorter
    // while scroll stood above 0. The range passed on is then held at 1.
    PositionScrollThumb(thumb, uint16_t(top + kThumbHeight), uint16_t(bottom), scroll, uint16_t(std::max(last, 1)),
                        kThumbHeight, step < 0 ? 1 : 2, 1);
}

void CGuildMembersMenu::OnControlClick(uint8_t control) {
    // Being under the pointer is not enough: the control's state must also be clicked, or the call
    // does nothing.
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    switch (control) {
    case kClose:
        if (manager) manager->CloseMenu(kId);
        else Close();
        return;
    case kPartyTab:
        if (manager) manager->OpenMenu(CPartyMenu::kId);
        return;
    case kManage:
        if (manager) manager->OpenMenu(CGuildManageMenu::kId);
        return;
    case kOfficersNames:
    case kMembersNames:
        // Sorts with the current order first and toggles afterwards, so the toggled order applies
        // to the next click.
        SortRows(0);
        if (manager) manager->ToggleSortOrder(&nameOrder);
        return;
    case kOfficersSchools:
    case kMembersSchools:
        SortRows(1);
        if (manager) manager->ToggleSortOrder(&schoolOrder);
        return;
    case kOfficersUp:
    case kMembersUp: Scroll(-1); return;
    case kOfficersDown:
    case kMembersDown: Scroll(1); return;
    case kLeave: {
        // A player found here proves that manager is set, which is why the code below uses it
        // without another test.
        const CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
        if (!player || player->guildRank >= kGuildViceMaster) return;   // officers leave by other ways
        if (manager->msgBoxes && manager->msgBoxes->text)
            manager->msgBoxes->text->Open(MSGBoxOkCencelText::kLeaveGuild);
        return;
    }
    default: return;
    }
}

void CGuildMembersMenu::DrawRows(uint8_t nameControl, uint8_t schoolControl, int shown) {
    // A list that fits starts at row 0 whatever scroll says: 3 rows with scroll 5 are still shown.
    // For a longer list the start is held to its size, so a stale scroll draws nothing rather than
    // reading past the end.
    const size_t first = rows.size() <= size_t(shown) ? 0 : std::min<size_t>(scroll, rows.size());
    for (size_t k = 0; k < size_t(shown) && first + k < rows.size(); ++k) {
        const GuildMemberRow& row = rows[first + k];
        const int32_t dy = int32_t(k) * kRowHeight;
        // Copies, because the control rectangles also serve the hit test and must stay on row 0.
        // Row k is drawn k row heights lower.
        Rect name = controls[nameControl].rect, school = controls[schoolControl].rect;
        name.top += dy, name.bottom += dy, school.top += dy, school.bottom += dy;
        DrawTextGdi(row.name, &name, kTextColour, 1, nullptr);
        char text[64] = {};
        GetSchoolText(row.school, text, sizeof text);
        DrawTextGdi(text, &school, kTextColour, 1, nullptr);
    }
}

void CGuildMembersMenu::Draw() {
    if (!controls) return;
    // Pieces 0 to 2 are the backgrounds. The background goes down first, then the controls, then
    // the text, each over the one before.
    const uint8_t background = view == kOfficersView ? 1 : view == kMembersView ? 2 : 0;
    if (const Rect* src = GetPieceRect(background))
        if (Surface* sheet = GetPieceSheet(background)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t i = 0; i < kControlCount; ++i)
        if (InView(i)) DrawControl(i);
    const CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    CGuildData* guild = manager ? manager->guildData.get() : nullptr;
    if (player) {
        char name[GuildMember::kNameSize + 1] = {};
        const std::string guildName = player->GuildName();
        // Copies at most the field's length into a zeroed buffer one byte longer, so a longer
        // guild name is cut and still terminated.
        guildName.copy(name, GuildMember::kNameSize);
        DrawTextGdi(name, &controls[kGuildName].rect, kTextColour, 1, nullptr);
    }
    if (guild) {
        // Found by rank at each draw, so a change of master shows at once, without rebuilding the
        // rows. If nobody holds the rank, its place stays blank.
        if (const GuildMember* master = guild->FindMemberByRank(kGuildMaster))
            DrawTextGdi(CGuildManageMenu::ShownName(*master).c_str(), &controls[kMasterName].rect, kTextColour, 1, nullptr);
        if (const GuildMember* vice = guild->FindMemberByRank(kGuildViceMaster))
            DrawTextGdi(CGuildManageMenu::ShownName(*vice).c_str(), &controls[kViceName].rect, kTextColour, 1, nullptr);
    }
    if (view == kMembersView && player) {
        char text[64] = {};
        GetGuildRankText(player->guildRank, text, sizeof text);
        DrawTextGdi(text, &controls[kOwnRank].rect, kTextColour, 1, nullptr);
    }
    if (view == kOfficersView) DrawRows(kOfficersNames, kOfficersSchools, kOfficersRows);
    else if (view == kMembersView) DrawRows(kMembersNames, kMembersSchools, kMembersRows);
    // The bound keeps hovered from indexing past the controls. Called last, after the rows are
    // drawn.
    if (manager && hovered < kControlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
}
