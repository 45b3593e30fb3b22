/*
 * Shows the guild's members ten rows at a time and turns clicks into sorts, scrolling, requests to
 * the server and confirmation boxes. A row owns no member: its cell controls carry an index into
 * the guild's member list in pieceNormal, Scroll shifts those indexes, and RowMember resolves them
 * for drawing, button states and clicks. ShowRowButtons must run before hit testing and drawing,
 * because it decides from the ranks which row buttons are shown. Expelling, dismissing, releasing
 * and disbanding only open a question box here; handing over and appointing first send a request
 * for a list.
 */
#include "windows/social/CGuildManageMenu.h"

#include <cstdio>
#include <cstring>

#include "gfx/BackBufferDraw.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/CodePage.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/GuildRankText.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/social/CGuildApplicantsMenu.h"
#include "world/CharacterRecord.h"

namespace {

constexpr int32_t kLeft = 58, kTop = 44, kRight = 588, kBottom = 362;
constexpr int32_t kTrackTop = 136, kTrackBottom = 298, kThumbHeight = 7;
constexpr int32_t kRowTop = 111, kRowPitch = 20, kRowHeight = 17;
constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr int kSortTooltipLine = 80;
// The row's four cells, then the four buttons, as x ranges.
constexpr int32_t kColumnX[8][2] = {{99, 203}, {208, 246}, {251, 289}, {294, 340},
                                    {353, 405}, {406, 447}, {450, 491}, {492, 533}};
// Sort key of each column header (name, school, level, rank); the order byte is the key's.
constexpr uint8_t kHeaderKey[4] = {0, 2, 3, 1};

// The pieces: 0 the body; three looks each for the tab, hand-over, disband, close and the two
// arrows; the thumb; the four headers; the thumb's pressed look; then the row buttons from 25.
std::array<ImagePiece, CGuildManageMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CGuildManageMenu::kPieceCount> t{};
    t[0] = {0, {0, 0, kRight - kLeft, kBottom - kTop}};
    // Packs the pieces left to right from y 322, just below the body, and starts a new line when
    // one would pass x 640. Piece 8 would run from 614 to 704, so it goes to x 0, y 346. The line
    // step of 24 clears the tallest piece, 20 high.
    int32_t x = 0, y = kBottom - kTop + 4;
    auto place = [&](size_t piece, int32_t w, int32_t h) {
        if (x + w > 640) x = 0, y += 24;
        t[piece] = {0, {x, y, x + w, y + h}};
        x += w + 2;
    };
    for (size_t p = 1; p <= 3; ++p) place(p, 80, 20);          // applicants tab
    for (size_t p = 4; p <= 9; ++p) place(p, 90, 20);          // hand over, disband
    for (size_t p = 10; p <= 18; ++p) place(p, 16, 16);        // close, scroll up, scroll down
    place(19, 16, kThumbHeight);
    for (size_t c = 0; c < 4; ++c) place(20 + c, kColumnX[c][1] - kColumnX[c][0], 18);
    place(24, 16, kThumbHeight);
    for (size_t b = 0; b < 4; ++b)
        for (size_t look = 0; look < 3; ++look)
            place(CGuildManageMenu::kFirstRowButtonPiece + 3 * b + look, kColumnX[4 + b][1] - kColumnX[4 + b][0], kRowHeight);
    return t;
}

std::array<Rect, CGuildManageMenu::kControlCount> BuildRects() {
    std::array<Rect, CGuildManageMenu::kControlCount> r{};
    r[0] = {kLeft, kTop, kRight, kTop + 20};
    r[CGuildManageMenu::kApplicantsTab] = {148, 66, 228, 86};
    for (uint8_t c = 0; c < 4; ++c) r[size_t(CGuildManageMenu::kNameHeader + c)] = {kColumnX[c][0], 90, kColumnX[c][1], 108};
    // Left of the skill panel (x 458), which is drawn over the window's lower right corner.
    r[CGuildManageMenu::kHandOver] = {263, 322, 353, 342};
    r[CGuildManageMenu::kDisband] = {360, 322, 450, 342};
    r[CGuildManageMenu::kClose] = {566, 48, 582, 64};
    r[CGuildManageMenu::kScrollUp] = {545, kTrackTop - 18, 561, kTrackTop - 2};
    r[CGuildManageMenu::kScrollDown] = {545, kTrackBottom + 2, 561, kTrackBottom + 18};
    r[CGuildManageMenu::kThumb] = {545, kTrackTop, 561, kTrackTop + kThumbHeight};
    for (int k = 0; k < CGuildManageMenu::kRowsShown; ++k)
        for (int c = 0; c < CGuildManageMenu::kRowControls; ++c) {
            // Rows lie 20 apart but are 17 high, which leaves a gap of 3 where no row control is
            // hit: row 0 is 111 to 128, row 1 starts at 131.
            const int32_t top = kRowTop + kRowPitch * k;
            r[size_t(CGuildManageMenu::kFirstRow + CGuildManageMenu::kRowControls * k + c)] = {
                kColumnX[c][0], top, kColumnX[c][1], top + kRowHeight};
        }
    return r;
}

uint8_t RowControl(int row, uint8_t offset) {
    return uint8_t(CGuildManageMenu::kFirstRow + CGuildManageMenu::kRowControls * row + offset);
}

}  // namespace

const std::array<ImagePiece, CGuildManageMenu::kPieceCount>& CGuildManageMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CGuildManageMenu::kControlCount>& CGuildManageMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CGuildManageMenu::CGuildManageMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CGuildManageMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    for (uint8_t i = 0; controls && i < kControlCount; ++i) {
        UIControl& c = controls[i];
        if (i == 0) {
            c.kind = 5;   // the title: no action
        } else if (i < kNameHeader) {
            c.pieceNormal = 1, c.pieceHover = 2, c.piecePressed = 3;
        } else if (i <= kRankHeader) {
            c.pieceNormal = c.pieceHover = c.piecePressed = uint16_t(20 + i - kNameHeader);
            SetTooltipLine(i, kSortTooltipLine);
        } else if (i < kThumb) {
            // Counts on the controls from kHandOver to kScrollDown standing in the same order as
            // their pieces, three looks each: kDisband, one after kHandOver, gets 4 + 3 = 7, then
            // 8 and 9.
            const uint16_t first = uint16_t(4 + 3 * (i - kHandOver));
            c.pieceNormal = first, c.pieceHover = uint16_t(first + 1), c.piecePressed = uint16_t(first + 2);
        } else if (i == kThumb) {
            c.pieceNormal = 19, c.pieceHover = c.piecePressed = 24;
        } else {
            const uint8_t offset = uint8_t((i - kFirstRow) % kRowControls);
            if (offset < kAppoint) {
                c.kind = 2;   // a cell: drawn by the window, carrying the member index
                // At scroll 0 row k carries index k. From then on the index must equal row plus
                // scroll; Scroll and ResetScroll keep it so.
                c.pieceNormal = uint16_t((i - kFirstRow) / kRowControls);
            } else {
                const uint16_t first = uint16_t(kFirstRowButtonPiece + 3 * (offset - kAppoint));
                c.pieceNormal = first, c.pieceHover = uint16_t(first + 1), c.piecePressed = uint16_t(first + 2);
                c.state = kControlDisabled;   // shown by the viewer's rank
            }
        }
    }
    rect = {kLeft, kTop, kRight, kBottom};
    CenterHorizontally();
    return f;
}

void CGuildManageMenu::Release() {
    scroll = 0;
    subject[0] = '\0';
    CUIWindow::Release();
}

CGuildData* CGuildManageMenu::Guild() const { return manager ? manager->guildData.get() : nullptr; }

CharacterRecord* CGuildManageMenu::Player() const {
    return manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
}

bool CGuildManageMenu::PlayerIs(const char* name, size_t size) const {
    const CharacterRecord* player = Player();
    return player && name && GuildNameEquals(player->name.data(), std::string_view(name, strnlen(name, size)));
}

bool CGuildManageMenu::PlayerIsMaster() const {
    CGuildData* guild = Guild();
    // Without a listed master the player's own rank answers.
    if (const GuildMember* master = guild ? guild->FindMemberByRank(kGuildMaster) : nullptr)
        return PlayerIs(master->name, sizeof master->name);
    const CharacterRecord* player = Player();
    return player && player->guildRank == kGuildMaster;
}

void CGuildManageMenu::Notice(const char* text) {
    if (manager && manager->scene) manager->scene->ShowNotice(text);
}

void CGuildManageMenu::NoticeLine(int line) {
    if (manager && manager->scene) manager->scene->ShowNoticeLine(line);
}

void CGuildManageMenu::Open() {
    openId = kId;
    for (uint8_t& o : sortOrder) o = 1;
    // Key 1 is the rank, as kHeaderKey maps it. The order byte is not toggled here, so the first
    // click on the rank header sorts with order 1 again.
    if (CGuildData* guild = Guild(); guild && guild->MemberCount() > 0) guild->SortMembers(1, 1);
}

void CGuildManageMenu::ResetScroll() {
    if (!controls) {
        scroll = 0;
        return;
    }
    // Undoes the scroll in the cells before scroll is zeroed, as the amount to take off is scroll
    // itself: at scroll 3 row 0 carries 3 and goes back to 0. The thumb returns to its layout
    // place plus the shift from centring.
    if (scroll) {
        for (int row = 0; row < kRowsShown; ++row)
            for (uint8_t c = 0; c < kAppoint; ++c) controls[RowControl(row, c)].pieceNormal -= scroll;
        const int32_t shift = rect.left - kLeft;
        controls[kThumb].rect = ControlRects()[kThumb];
        controls[kThumb].rect.left += shift;
        controls[kThumb].rect.right += shift;
    }
    scroll = 0;
}

void CGuildManageMenu::Close() {
    ResetScroll();
    openId = 0;
    subject[0] = '\0';
}

// Decides by rank whether a viewer gets a row's four buttons. The master gets them for everyone
// but a master. The vice master gets them from kGuildMemberRank up to, not including,
// kGuildViceMaster, so not for a fellow vice master. Other viewers get none.
bool CGuildManageMenu::RowButtonsAllowed(uint8_t viewerRank, uint8_t memberRank) {
    if (viewerRank == kGuildMaster) return memberRank != kGuildMaster;
    if (viewerRank == kGuildViceMaster) return memberRank >= kGuildMemberRank && memberRank < kGuildViceMaster;
    return false;
}

std::string CGuildManageMenu::ShownName(const char* name) {
    const size_t n = strnlen(name, GuildMember::kNameSize);
    // The name is cut to kShownNameBytes by WholeCharPrefix with the game's code page, so that a
    // multi-byte character is not split at the end.
    return std::string(name, platform::codepage::WholeCharPrefix(name, n, kShownNameBytes, platform::codepage::GameCodePage()));
}

std::string CGuildManageMenu::ShownName(const GuildMember& m) { return ShownName(m.name); }

std::string CGuildManageMenu::RankText(uint8_t rank) {
    char text[81] = {};
    GetGuildRankText(rank, text, unsigned(sizeof text));
    return text;
}

// Turns a row into the member it shows by way of the index in its name cell. Null for a row
// outside the window, without controls or guild, and for an index past the list, which is how the
// rows under a short list stay blank.
GuildMember* CGuildManageMenu::RowMember(int row) {
    CGuildData* guild = Guild();
    if (!guild || !controls || row < 0 || row >= kRowsShown) return nullptr;
    const uint16_t index = GetSlotValue(RowControl(row, kNameCell));
    return index < guild->members.size() ? guild->members[index].get() : nullptr;
}

void CGuildManageMenu::ShowRowButtons() {
    if (!controls) return;
    const CharacterRecord* player = Player();
    const uint8_t viewer = player ? player->guildRank : 0;
    for (int row = 0; row < kRowsShown; ++row) {
        const GuildMember* m = RowMember(row);
        const bool allowed = m && RowButtonsAllowed(viewer, m->rank);
        for (uint8_t b = kAppoint; b < kRowControls; ++b) {
            UIControl& c = controls[RowControl(row, b)];
            // An allowed button is only lifted out of the disabled state. Setting it to normal
            // each time would wipe its hover or pressed look, since this runs at every mouse event
            // and every draw.
            if (!allowed) c.state = kControlDisabled;
            else if (c.state == kControlDisabled) c.state = kControlNormal;
        }
    }
}

// Controls 0..11 and the row buttons shown; never a row's cells.
uint8_t CGuildManageMenu::HitTestAllowed(int32_t x, int32_t y) const {
    if (!controls || (MouseCaptureId != 0 && MouseCaptureId != openId)) return kNoControl;
    for (uint8_t i = 0; i < kControlCount; ++i) {
        const bool cell = i >= kFirstRow && (i - kFirstRow) % kRowControls < kAppoint;
        if (cell || (i >= kFirstRow && controls[i].state == kControlDisabled)) continue;
        const Rect& r = controls[i].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return kNoControl;
}

void CGuildManageMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    mouseX = x;
    mouseY = y;
    mouseFlags = flags;
    // Refreshed first, since the hit test skips disabled row buttons and the ranks or rows may
    // have changed since the last event.
    ShowRowButtons();
    hovered = HitTestAllowed(x, y);
    if (hovered != kNoControl) SetHoverState(hovered, flags);
    else ResetControlStates(kControlNormal);
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && (flags & kMouseLeftUp))
        OnControlClick(hovered);
}

void CGuildManageMenu::Scroll(int step) {
    CGuildData* guild = Guild();
    if (!guild || !controls) return;
    // Signed, so that a list of ten or fewer never scrolls; the index a row carries stays a byte.
    const int32_t last = int32_t(guild->MemberCount()) - kRowsShown;
    if (step < 0 && scroll == 0) return;
    // Down stops when the last member is on the bottom row: 13 members give last 3. Scroll also
    // stops at 255, the most its byte holds.
    if (step > 0 && (int32_t(scroll) >= last || scroll == 0xFF)) return;
    scroll = uint8_t(scroll + step);
    for (int row = 0; row < kRowsShown; ++row)
        for (uint8_t c = 0; c < kAppoint; ++c) {
            uint16_t& index = controls[RowControl(row, c)].pieceNormal;
            index = uint16_t(index + step);
        }
    const uint16_t range = uint16_t(last > 0xFFFF ? 0xFFFF : last);
    PositionScrollThumb(kThumb, kTrackTop + kThumbHeight, kTrackBottom, scroll, range, kThumbHeight, step < 0 ? 1 : 2, 1);
}

void CGuildManageMenu::OnControlClick(uint8_t control) {
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    CGuildData* guild = Guild();
    const CharacterRecord* player = Player();
    // The viewer's authority comes from the rank in the member list, not from the character
    // record; a player missing from the list, or no guild data, counts as not being master.
    const GuildMember* own = guild && player ? guild->FindMember(player->name.data()) : nullptr;
    const bool master = own && own->rank == kGuildMaster;
    if (control == kApplicantsTab) {
        if (manager) manager->OpenMenu(CGuildApplicantsMenu::kId);
    } else if (control == kClose) {
        if (manager) manager->CloseMenu(kId);
        else Close();
    } else if (control >= kNameHeader && control <= kRankHeader) {
        // sortOrder is indexed by key, not by header position: the school header is second but has
        // key 2, and the rank header is fourth with key 1. The list is sorted before the toggle,
        // which sets up the next click.
        const uint8_t key = kHeaderKey[control - kNameHeader];
        if (guild) guild->SortMembers(key, sortOrder[key]);
        if (manager) manager->ToggleSortOrder(&sortOrder[key]);
    } else if (control == kHandOver) {
        // Asks for the handover candidates only; nothing is handed over by this click, and a
        // viewer who is not master gets no reaction.
        if (master) {
            ByteWriter ask;
            ask.U16(packet::kGuildCandidates);
            SendRequestOnce(ask);
        }
    } else if (control == kDisband) {
        if (master && manager && manager->msgBoxes && manager->msgBoxes->text)
            manager->msgBoxes->text->Open(MSGBoxOkCencelText::kDisbandGuild);
    } else if (control == kScrollUp) {
        Scroll(-1);
    } else if (control == kScrollDown) {
        Scroll(1);
    } else if (control >= kFirstRow) {
        const int row = (control - kFirstRow) / kRowControls;
        // The controls of a row are consecutive, so the division gives the row and the remainder
        // the column: with 8 to a row, 21 past kFirstRow is row 2, offset 5.
        const uint8_t offset = uint8_t((control - kFirstRow) % kRowControls);
        const GuildMember* m = RowMember(row);
        if (!m || offset < kAppoint) return;
        const std::string name = ShownName(*m);
        MSGBoxOkCencelText* box = manager && manager->msgBoxes ? manager->msgBoxes->text : nullptr;
        if (offset == kAppoint) {
            // Keeps the name and rank of the member to appoint before the request goes out;
            // snprintf cuts the text to the field, and Close and Release clear it.
            std::snprintf(subject, sizeof subject, "%s %s", name.c_str(), RankText(m->rank).c_str());
            ByteWriter ask;
            ask.U16(packet::kGuildRankCodes);
            SendRequestOnce(ask);
        } else if (box) {
            // The remaining three buttons differ only in the question, and the box gets the
            // shortened name shown in the row.
            box->Open(offset == kDismiss   ? MSGBoxOkCencelText::kDismissPost
                      : offset == kRelease ? MSGBoxOkCencelText::kReleaseMember
                                           : MSGBoxOkCencelText::kExpelMember,
                  name.c_str());
        }
    }
}

void CGuildManageMenu::Draw() {
    if (const Rect* src = GetPieceRect(0))
        if (Surface* sheet = GetPieceSheet(0)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    // Run again here because ranks and the list can change without a mouse event. The controls are
    // drawn over the body and the cell text last.
    ShowRowButtons();
    for (uint8_t i = 0; i < kControlCount; ++i) DrawControl(i);
    for (int row = 0; controls && row < kRowsShown; ++row) {
        const GuildMember* m = RowMember(row);
        if (!m) continue;
        // Zeroed, so a cell whose text lookup writes nothing is drawn blank instead of with
        // leftover bytes.
        char cell[4][81] = {};
        std::snprintf(cell[kNameCell], sizeof cell[0], "%s", ShownName(*m).c_str());
        GetSchoolText(m->school, cell[kSchoolCell], sizeof cell[0]);
        std::snprintf(cell[kLevelCell], sizeof cell[0], "%d", m->level);
        GetGuildRankText(m->rank, cell[kRankCell], unsigned(sizeof cell[0]));
        for (uint8_t c = 0; c < 4; ++c) DrawTextGdi(cell[c], &controls[RowControl(row, c)].rect, kTextColour, 1, nullptr);
    }
    if (manager && controls && hovered < kControlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
}
