/*
 * Collects a guild list that arrives in chunks, then shows it in a scrolling table that sorts by
 * column. OnPacket sizes the array from the first chunk, fills it from the cursor onward and opens
 * the window once the last entry is in. Mouse releases reach OnControlClick, which sorts, scrolls
 * or closes. Draw reads the entries from the scroll position, so sorting reorders the array itself
 * and needs no index list. Close and Release drop the list, and the next accepted chunk after that
 * starts a new one.
 */
#include "windows/social/CGuildDirectoryMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/GuildRankText.h"

namespace {

constexpr int32_t kLeft = 58, kTop = 44, kRight = 588, kBottom = 362;
constexpr int32_t kTrackTop = 136, kTrackBottom = 298, kThumbHeight = 7;
constexpr int32_t kRowHeight = 20, kHeaderTop = 64, kRowsTop = 90;
constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr int kNoGuildFlagLine = 101;
constexpr int32_t kColumnWidth[6] = {100, 100, 80, 50, 90, 70};
constexpr uint8_t kLowGrade = 4;

std::array<Rect, CGuildDirectoryMenu::kControlCount> BuildRects() {
    std::array<Rect, CGuildDirectoryMenu::kControlCount> r{};
    // The six columns are laid side by side from x 68, header and body sharing the same x range:
    // the third is 268 to 348, after two of 100. The widths add up to 490, so the table ends at
    // 558, left of the scroll bar at 566.
    int32_t x = kLeft + 10;
    for (uint8_t c = 0; c < 6; ++c) {
        r[c] = {x, kHeaderTop, x + kColumnWidth[c], kHeaderTop + 20};
        r[CGuildDirectoryMenu::kFirstColumn + c] = {x, kRowsTop, x + kColumnWidth[c], kRowsTop + 10 * kRowHeight};
        x += kColumnWidth[c];
    }
    r[CGuildDirectoryMenu::kClose] = {kRight - 20, kTop + 4, kRight - 4, kTop + 20};
    r[CGuildDirectoryMenu::kScrollUp] = {kRight - 22, kTrackTop - 16, kRight - 8, kTrackTop - 2};
    r[CGuildDirectoryMenu::kScrollDown] = {kRight - 22, kTrackBottom + 2, kRight - 8, kTrackBottom + 16};
    r[CGuildDirectoryMenu::kThumb] = {kRight - 22, kTrackTop, kRight - 8, kTrackTop + kThumbHeight};
    return r;
}

std::array<ImagePiece, CGuildDirectoryMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CGuildDirectoryMenu::kPieceCount> t{};
    t[CGuildDirectoryMenu::kBody] = {0, {0, 0, kRight - kLeft, kBottom - kTop}};
    // The small pieces stand in one line just below the 318-pixel-high body, 20 apart and 16
    // square: piece 4 takes x 60 to 76.
    for (int p = 1; p < CGuildDirectoryMenu::kPieceCount; ++p) t[size_t(p)] = {0, {(p - 1) * 20, 320, (p - 1) * 20 + 16, 336}};
    return t;
}

// Byte-wise up to the terminating NUL, the bytes unsigned.
int CompareNames(const char* a, const char* b, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const uint8_t x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (x != y) return x < y ? -1 : 1;
        if (!x) break;
    }
    return 0;
}

int CompareColumn(const GuildDirectoryEntry& a, const GuildDirectoryEntry& b, uint8_t column) {
    switch (column) {
    case 0: return CompareNames(a.guildName, b.guildName, sizeof a.guildName);
    case 1: return CompareNames(a.masterName, b.masterName, sizeof a.masterName);
    // A negative result puts a first: grades 5 and 3 give 3 - 5 = -2, so the 5 leads. The bytes
    // are widened to int, so the difference cannot wrap.
    case 2: return int(b.titleGrade) - int(a.titleGrade);   // highest first
    case 3: return int(b.number) - int(a.number);
    case 4: return int(b.current) - int(a.current);
    default: return int(b.flag) - int(a.flag);
    }
}

void ReadName(ByteReader& in, char (&name)[14]) {
    in.Bytes(reinterpret_cast<uint8_t*>(name), sizeof name);
    name[sizeof name - 1] = '\0';   // a name without its NUL stops at the field's end
}

}  // namespace

CGuildDirectoryMenu::CGuildDirectoryMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

const std::array<ImagePiece, CGuildDirectoryMenu::kPieceCount>& CGuildDirectoryMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CGuildDirectoryMenu::kControlCount>& CGuildDirectoryMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

platform::text::Font CGuildDirectoryMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            if (i < 6) {
                c.pieceNormal = kHeaderLook, c.pieceHover = kHeaderLook + 1, c.piecePressed = kHeaderLook + 2;
            } else if (i == kClose) {
                c.pieceNormal = kCloseLook, c.pieceHover = kCloseLook + 1, c.piecePressed = kCloseLook + 2;
            } else if (i == kScrollUp || i == kScrollDown) {
                c.pieceNormal = c.pieceHover = i == kScrollUp ? kUpLook : kDownLook;
                c.piecePressed = uint16_t(c.pieceNormal + 1);
            } else if (i == kThumb) {
                c.pieceNormal = c.pieceHover = c.piecePressed = kThumbLook;
            } else {
                c.kind = 5;   // the rows are drawn by the window
            }
        }
    // Set before centring: Close takes the distance from kLeft to rect.left as the shift that
    // centring made.
    rect = {kLeft, kTop, kRight, kBottom};
    CenterHorizontally();
    return f;
}

void CGuildDirectoryMenu::Release() {
    entries.clear();
    held = false;
    CUIWindow::Release();
}

void CGuildDirectoryMenu::Open() {
    openId = kId;
    std::fill(std::begin(sortOrder), std::end(sortOrder), uint8_t(1));
}

void CGuildDirectoryMenu::Close() {
    openId = 0;
    // The thumb has only left its place when scroll is above 0. Its layout rectangle is in
    // uncentred coordinates, so the window's shift is added back: with rect.left at 93 the shift
    // is 35 and the thumb's left edge 566 + 35 = 601.
    if (scroll && controls) {
        scroll = 0;
        controls[kThumb].rect = ControlRects()[kThumb];
        const int32_t shift = rect.left - kLeft;
        controls[kThumb].rect.left += shift;
        controls[kThumb].rect.right += shift;
    }
    scroll = 0;
    entries.clear();
    held = false;
}

uint8_t CGuildDirectoryMenu::Sort(uint8_t column) {
    if (column > 5) return 0;
    const bool reversed = sortOrder[column] == 2;
    // Order 2 flips the comparison instead of reversing the result, so equal rows keep their
    // previous order both ways; sorting by one column and then another leaves ties in the first
    // column's order.
    std::stable_sort(entries.begin(), entries.end(), [&](const GuildDirectoryEntry& a, const GuildDirectoryEntry& b) {
        const int c = CompareColumn(a, b, column);
        return reversed ? c > 0 : c < 0;
    });
    return 1;
}

void CGuildDirectoryMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared whatever the packet type, before the filter, because OnMouse ignores clicks while it
    // is set.
    requestPending = 0;
    if (type != packet::kGuildDirectory) return;
    ByteReader in(body, length);
    const uint16_t listed = in.U16(), n = in.U16();
    if (!in.Ok() || listed == 0) return;
    // A chunk is taken whole or not at all: it must belong to the list being held and fit in it.
    if (held && listed != total) return;
    const uint16_t cursor = held ? fillCursor : 0;
    // The sum is taken in 32 bits so it cannot wrap, and all 36 bytes of each entry must be there
    // before anything is changed. With 25 listed, chunks of 10, 10 and 5 move the cursor through
    // 0, 10, 20 and 25; a further chunk with entries would pass 25 and is dropped while the list
    // is held.
    if (uint32_t(cursor) + n > listed || in.Remaining() < size_t(n) * sizeof(GuildDirectoryEntry)) return;
    if (!held) {
        entries.assign(listed, GuildDirectoryEntry{});
        held = true;
        fillCursor = 0;
    }
    total = listed;
    for (uint16_t k = 0; k < n; ++k) {
        GuildDirectoryEntry& e = entries[size_t(cursor) + k];
        ReadName(in, e.guildName);
        ReadName(in, e.masterName);
        e.titleGrade = in.U8();
        e.number = in.U8();
        e.current = in.U16();
        e.limit = in.U16();
        e.flag = in.U8();
        e.reserved = in.U8();
    }
    if (uint32_t(cursor) + n == total) {
        fillCursor = total;
        if (manager) manager->OpenMenu(kId);
        else Open();
    } else {
        fillCursor = uint16_t(cursor + n);
    }
}

void CGuildDirectoryMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // A click counts on button release, and only while no modal box is up and no answer is
    // awaited.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && (flags & kMouseLeftUp))
        OnControlClick(hovered);
}

void CGuildDirectoryMenu::OnControlClick(uint8_t control) {
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    // Signed, so that a list of ten or fewer never scrolls.
    const int32_t last = int32_t(total) - kRowsShown;
    if (control < 6) {
        // Sorts with the current order first and toggles afterwards, so the first click after Open
        // uses order 1 and the toggle is for the next one.
        Sort(control);
        if (manager) manager->ToggleSortOrder(&sortOrder[control]);
    } else if (control == kClose) {
        if (manager) manager->CloseMenu(kId);
        else Close();
    } else if (control == kScrollUp && scroll > 0) {
        --scroll;
        PositionScrollThumb(kThumb, kTrackTop + kThumbHeight, kTrackBottom, scroll, uint16_t(last), kThumbHeight, 1, 1);
    } else if (control == kScrollDown && int32_t(scroll) < last) {
        // The cast loses nothing, as last is at least 1 here. With 25 entries scroll runs from 0
        // to 15, and the last page shows entries 15 to 24.
        ++scroll;
        PositionScrollThumb(kThumb, kTrackTop + kThumbHeight, kTrackBottom, scroll, uint16_t(last), kThumbHeight, 2, 1);
    }
}

void CGuildDirectoryMenu::CellText(const GuildDirectoryEntry& e, uint8_t column, char* out, size_t size) const {
    if (!out || size == 0) return;
    // Starts empty because GetTitleText writes nothing for a grade outside 1 to 14.
    out[0] = '\0';
    switch (column) {
    case 0: std::snprintf(out, size, "%s", e.guildName); break;
    case 1: std::snprintf(out, size, "%s", e.masterName); break;
    case 2: GetTitleText(e.titleGrade, out, size); break;
    case 3: std::snprintf(out, size, "%d", e.number); break;
    case 4: std::snprintf(out, size, "%d / %d ", e.current, e.limit); break;
    case 5: {
        const char* line = e.flag == 0 && TextScript ? TextScript->GetLine(kNoGuildFlagLine) : nullptr;
        std::snprintf(out, size, "%s", line ? line : "");
        break;
    }
    default: break;
    }
}

uint32_t CGuildDirectoryMenu::CellColour(const GuildDirectoryEntry& e, uint8_t column) {
    // Only the title column changes colour: grades 0 to 3 get kLowGradeColour, 4 and up the normal
    // one.
    return column == 2 && e.titleGrade < kLowGrade ? kLowGradeColour : kTextColour;
}

void CGuildDirectoryMenu::Draw() {
    if (const Rect* src = GetPieceRect(kBody))
        if (Surface* sheet = GetPieceSheet(kBody)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    CUIWindow::Draw();
    if (manager && hovered != kNoControl && controls && hovered < kControlCount)
        manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    if (!controls) return;
    const size_t first = entries.size() <= size_t(kRowsShown) ? 0 : scroll;
    for (size_t row = 0; row < size_t(kRowsShown) && first + row < entries.size(); ++row) {
        const GuildDirectoryEntry& e = entries[first + row];
        for (uint8_t column = 0; column < 6; ++column) {
            // A column control spans all ten rows; the cell is cut out of it by the row number, so
            // row 3 runs from y 150 to 170.
            Rect cell = controls[kFirstColumn + column].rect;
            cell.top += int32_t(row) * kRowHeight;
            cell.bottom = cell.top + kRowHeight;
            char text[64];
            CellText(e, column, text, sizeof text);
            DrawTextGdi(text, &cell, CellColour(e, column), 1, nullptr);
        }
    }
}
