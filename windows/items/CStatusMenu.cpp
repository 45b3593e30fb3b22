/*
 * Shows the player's character sheet and lets free points be spent on five stats. A click on a
 * raise button sends one request and takes the point off at once; the answer then replaces the
 * stats, the free points and the first five derived values in the player object. Drawing reads
 * that object afresh each time, so nothing has to be refreshed after an answer. Buttons, values
 * and frames are tied together by tables in row order, which differs from the order in which the
 * stats are stored.
 */
#include "windows/items/CStatusMenu.h"

#include <algorithm>
#include <cstring>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "world/CMyCharacter.h"
#include "world/TitleGrade.h"

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr uint8_t kClose = 0;
constexpr uint8_t kLastGrade = 13;
constexpr uint8_t kAlignRight = 1, kAlignCentre = 2;
// The window's art sits right of x 640 on both sheets, which other windows share.
constexpr int32_t kSheetLeft = 640, kBackgroundLeft = 760;

// Raise buttons in the order of their stats' rows (stats 1, 3, 5, 2, 4), with their pieces.
struct RaiseButton {
    uint8_t control, stat, normal, hover, pressed;
};
// The normal looks are pieces 16 to 20, while hover and pressed looks alternate in 6 to 15. The
// second number is the 1-based stat sent to the server, so the fourth button, control 32, raises
// stat 2.
constexpr RaiseButton kRaise[5] = {
    {23, 1, 16, 6, 7}, {26, 3, 17, 8, 9}, {29, 5, 18, 10, 11}, {32, 2, 19, 12, 13}, {35, 4, 20, 14, 15}};
// Value controls of the stats and of derived values 1..5 in the same row order.
constexpr uint8_t kStatRows[5] = {1, 3, 5, 2, 4};
// These arrays run parallel to kStatRows and must keep its order. Row 3 is stat 2, shown at
// control 31 with its derived value at control 51.
constexpr uint8_t kStatControls[5] = {22, 25, 28, 31, 34};
constexpr uint8_t kDerivedControls[5] = {45, 47, 49, 51, 53};

struct ControlRow {
    uint8_t control;
    Rect rect;
    int tooltip;   // 0 none
};
// One table feeds both ControlRects and Create, so the shared rectangles and the live controls
// agree. The coordinates are those before AlignRight moves the window. Controls with an empty
// rectangle keep their number so that the ids after them do not shift.
constexpr ControlRow kRows[] = {
    {0, {617, 5, 634, 22}, 0},          {1, {482, 16, 504, 28}, 184},      {2, {509, 16, 589, 28}, 184},
    {3, {0, 0, 0, 0}, 185},             {4, {0, 0, 0, 0}, 185},            {5, {482, 29, 504, 43}, 186},
    {6, {509, 29, 523, 43}, 186},       {7, {509, 29, 523, 43}, 186},      {8, {543, 30, 565, 42}, 187},
    {9, {568, 30, 593, 42}, 187},       {10, {497, 53, 522, 65}, 188},     {11, {541, 53, 587, 65}, 188},
    {12, {497, 101, 520, 113}, 189},    {13, {545, 101, 567, 113}, 189},   {14, {536, 122, 600, 134}, 190},
    {15, {536, 136, 600, 148}, 191},    {16, {505, 288, 537, 302}, 192},   {17, {552, 288, 592, 302}, 193},
    {18, {505, 302, 537, 316}, 194},    {19, {552, 302, 592, 316}, 195},   {20, {0, 0, 0, 0}, 0},
    {21, {484, 186, 504, 197}, 196},    {22, {507, 187, 528, 201}, 196},   {23, {533, 185, 546, 198}, 197},
    {24, {484, 200, 504, 211}, 198},    {25, {508, 201, 528, 215}, 198},   {26, {533, 199, 546, 212}, 197},
    {27, {484, 214, 504, 226}, 199},    {28, {508, 216, 528, 230}, 199},   {29, {533, 213, 546, 226}, 197},
    {30, {484, 228, 504, 240}, 200},    {31, {508, 230, 528, 244}, 200},   {32, {533, 227, 546, 240}, 197},
    {33, {484, 242, 504, 254}, 201},    {34, {508, 244, 528, 258}, 201},   {35, {533, 241, 546, 254}, 197},
    {36, {534, 165, 565, 177}, 407},    {37, {567, 165, 589, 177}, 407},   {38, {483, 314, 506, 330}, 202},
    {39, {505, 316, 537, 330}, 560},    {40, {483, 328, 506, 344}, 203},   {41, {505, 330, 537, 344}, 203},
    {42, {0, 0, 0, 0}, 0},              {43, {0, 0, 0, 0}, 0},             {44, {565, 187, 572, 201}, 0},
    {45, {572, 187, 592, 201}, 555},    {46, {565, 201, 572, 215}, 0},     {47, {572, 201, 592, 215}, 556},
    {48, {565, 216, 572, 230}, 0},      {49, {572, 216, 592, 230}, 557},   {50, {565, 230, 572, 244}, 0},
    {51, {572, 230, 592, 244}, 558},    {52, {565, 244, 572, 258}, 0},     {53, {572, 244, 592, 258}, 559},
    {54, {518, 70, 594, 75}, 554},      {55, {552, 316, 592, 330}, 561},   {56, {564, 81, 577, 93}, 554},
};
// A row added or removed without changing kControlCount stops the build here.
static_assert(sizeof kRows / sizeof kRows[0] == CStatusMenu::kControlCount);

// Piece p of a row of equal pieces on sheet 1.
ImagePiece Cell(int32_t y, int32_t w, int32_t h, int index, int perRow = 32) {
    // Cells fill a row from left to right and then wrap. With 46 by 12 cells, 7 per row and y 100,
    // index 10 lies in column 3 of the second row: x 640 + 138 = 778, top 112.
    const int32_t x = kSheetLeft + (index % perRow) * w, top = y + (index / perRow) * h;
    return {1, {x, top, x + w, top + h}};
}

std::array<ImagePiece, CStatusMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CStatusMenu::kPieceCount> t{};
    t[0] = {0, {kBackgroundLeft, 0, kBackgroundLeft + 187, 370}};
    for (int i = 0; i < 3; ++i) t[size_t(1 + i)] = Cell(0, 17, 17, i);
    for (int i = 0; i < 2; ++i) t[size_t(4 + i)] = Cell(20, 14, 14, i);
    for (int i = 0; i < 15; ++i) t[size_t(6 + i)] = Cell(40, 13, 13, i);
    for (int i = 0; i < 10; ++i) t[size_t(CStatusMenu::kLargeDigits + i)] = Cell(60, 7, 12, i);
    for (int i = 0; i < 3; ++i) t[size_t(32 + i)] = Cell(80, 25, 12, i);
    // The 14 title pictures lie together on the sheet but have two separate runs of piece numbers:
    // grades 0 to 8 are pieces 35 to 43 and grades 9 to 13 are 56 to 60. Draw makes the same
    // split.
    for (int i = 0; i < 9; ++i) t[size_t(35 + i)] = Cell(100, 46, 12, i, 7);
    for (int i = 0; i < 5; ++i) t[size_t(56 + i)] = Cell(100, 46, 12, 9 + i, 7);
    for (int i = 0; i < 10; ++i) t[size_t(CStatusMenu::kSmallDigits + i)] = Cell(140, 5, 9, i);
    t[CStatusMenu::kFramePiece] = Cell(160, 7, 14, 0);
    t[CStatusMenu::kFameGaugePiece] = Cell(180, 76, 5, 0);
    return t;
}

std::array<Rect, CStatusMenu::kControlCount> BuildRects() {
    std::array<Rect, CStatusMenu::kControlCount> r{};
    for (const ControlRow& row : kRows) r[row.control] = row.rect;
    return r;
}

}  // namespace

const std::array<ImagePiece, CStatusMenu::kPieceCount>& CStatusMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CStatusMenu::kControlCount>& CStatusMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

// Returns 0 for a control that is not a raise button. Stats count from 1, so 0 cannot be mistaken
// for one of them.
uint8_t CStatusMenu::StatOfRaiseButton(uint8_t control) {
    for (const RaiseButton& b : kRaise)
        if (b.control == control) return b.stat;
    return 0;
}

// Gives the progress from the floor of the current grade to the floor of the next, rounded down.
// With floors at 1000 and 3000, a fame of 1500 gives 500 / 2000, or 25. The last grade has no next
// floor and counts as 100.
uint32_t CStatusMenu::FamePercent(uint32_t fame) {
    const uint8_t grade = GetTitleGrade(fame);
    if (grade >= kLastGrade) return 100;
    const uint32_t lower = TitleGradeFloor(grade), upper = TitleGradeFloor(uint8_t(grade + 1));
    // The division is done in double, since integer division would give 0 for any unfinished
    // grade.
    return uint32_t(double(fame - lower) / double(upper - lower) * 100.0);
}

CStatusMenu::CStatusMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CStatusMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    for (uint8_t s = 0; s < 2; ++s) UseGameMenuSheet(s, kSheetImages[s]);
    CopyPieces(PieceTable().data());
    // Controls are filled straight from the table. The raise buttons start as kind 5 like the
    // value fields, and OnMouse switches them to kind 0 when there are points to spend.
    if (controls)
        for (const ControlRow& row : kRows) {
            UIControl& c = controls[row.control];
            c.id = row.control;
            c.rect = row.rect;
            c.state = kControlNormal;
            c.kind = row.control == kClose ? 0 : row.control <= 4 ? 4 : 5;
            const char* tip = row.tooltip && TextScript ? TextScript->GetLine(row.tooltip) : nullptr;
            // strncpy leaves no terminator when the text fills the buffer, so the last byte is set
            // separately. A control without a text line gets an empty tooltip.
            std::strncpy(c.tooltip, tip ? tip : "", sizeof c.tooltip - 1);
            c.tooltip[sizeof c.tooltip - 1] = '\0';
        }
    SetPieceNormal(kClose, 1);
    SetPieceHover(kClose, 2);
    SetPiecePressed(kClose, 3);
    for (const RaiseButton& b : kRaise) {
        SetPieceNormal(b.control, b.normal);
        SetPieceHover(b.control, b.hover);
        SetPiecePressed(b.control, b.pressed);
    }
    // The window is 187 pixels wide, as is its background piece, and ends at x 640 like the
    // table's coordinates. Alignment comes last, when the window and all control rectangles are in
    // place.
    rect = {453, 0, 640, 370};
    AlignRight();
    return f;
}

// The base class updates the hovered control and the button states first, and the click test below
// depends on both. Clicks are held back while a modal box is open or a request is unanswered, so a
// second point cannot be spent before the first is settled.
void CStatusMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && IsLeftReleasedInside())
        OnControlClick(hovered);
    // This window accepts no drops, so a drag released over it is cancelled.
    if (manager && manager->dragActive && IsLeftReleasedInside()) manager->CancelDrag();
    // Once shown the raise buttons stay, also when the points are spent.
    if (LocalPlayer && LocalPlayer->record.freeStatPoints >= 1)
        for (const RaiseButton& b : kRaise) SetControlKind(b.control, 0);
}

void CStatusMenu::OnControlClick(uint8_t control) {
    if (!controls || control >= kControlCount || controls[control].state != kControlClicked) return;
    if (control == kClose) {
        if (manager) manager->CloseMenu(kId);
        return;
    }
    const uint8_t stat = StatOfRaiseButton(control);
    CMyCharacter* player = LocalPlayer.get();
    // Buttons stay visible after the last point is gone, so the count is tested here as well. The
    // test also keeps the decrement below from going under zero.
    if (stat == 0 || !player || player->record.freeStatPoints == 0) return;
    ByteWriter request;
    request.U16(packet::kRaiseStat);
    request.U8(stat);
    // The point is spent at once; the answer brings the values the server settled on.
    if (SendRequestOnce(request)) --player->record.freeStatPoints;
}

void CStatusMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared before the type is looked at, so any packet handed to this window lets the next
    // request through.
    requestPending = 0;
    if (type != packet::kRaiseStat) return;
    ByteReader in(body, length);
    // The answer is eleven 16-bit values, 22 bytes in all: stats 1 to 5, the free points, then
    // derived values 1 to 5. They are read into a local array first, so the player is changed only
    // after the whole answer proved readable.
    std::array<uint16_t, 11> values{};
    for (uint16_t& v : values) v = in.U16();
    CMyCharacter* player = LocalPlayer.get();
    if (!in.Ok() || !player) return;   // a short answer changes nothing
    for (int s = 0; s < 5; ++s) player->record.stats[size_t(s)] = int16_t(values[size_t(s)]);
    player->record.freeStatPoints = values[5];
    // Only the first five derived values are replaced; those at index 5 to 7, which Draw also
    // shows, keep what they had.
    for (int d = 0; d < 5; ++d) player->derivedStats[size_t(d)] = values[size_t(6 + d)];
}

// Draws at the control's top left corner in the piece's own size; the control's width and height
// play no part. A missing piece, sheet or control draws nothing.
void CStatusMenu::PieceAt(uint8_t piece, uint8_t control) {
    const Rect* src = GetPieceRect(piece);
    Surface* sheet = GetPieceSheet(piece);
    if (src && sheet && controls && control < kControlCount)
        BltFastToBackBuffer(controls[control].rect.left, controls[control].rect.top, sheet, src, kBltFastKeyedWait);
}

// The value comes in as 64 bits so that signed and unsigned fields both fit before clamping. The
// base is the piece of digit 0 and selects the large or the small digits.
void CStatusMenu::Number(uint8_t control, int64_t value, uint8_t base, uint8_t align) {
    if (!controls || control >= kControlCount) return;
    // A pool below zero (the dying player's -1) shows as 0, not as a sign the digits cannot draw.
    DrawNumber(controls[control].rect, uint32_t(std::clamp<int64_t>(value, 0, INT32_MAX)), base, align);
}

// The gauge receives the distance from the grade's floor and the length of the grade, not the raw
// fame, so it starts empty in each grade. The last grade passes 1 of 1 for a full bar, in line
// with the 100 that FamePercent returns.
void CStatusMenu::DrawFame(uint32_t fame) {
    const uint8_t grade = GetTitleGrade(fame);
    const Rect* gauge = GetPieceRect(kFameGaugePiece);
    if (!gauge || !controls || !pieces) return;
    const Rect& at = controls[54].rect;
    if (grade >= kLastGrade) {
        DrawGauge(*gauge, 1, at.left, at.top, 1, pieces[kFameGaugePiece].sheet);
    } else {
        const uint32_t lower = TitleGradeFloor(grade), upper = TitleGradeFloor(uint8_t(grade + 1));
        DrawGauge(*gauge, int32_t(upper - lower), at.left, at.top, int32_t(fame - lower), pieces[kFameGaugePiece].sheet);
    }
    Number(56, FamePercent(fame), kLargeDigits, kAlignRight);
}

// Background and controls go down first, and the player's values are painted over them. Without a
// player the empty sheet, its buttons and the help text still appear.
void CStatusMenu::Draw() {
    if (const Rect* src = GetPieceRect(0))
        if (Surface* sheet = GetPieceSheet(0)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t c = 0; c < kControlCount; ++c) DrawControl(c);
    if (manager && controls && hovered < kControlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    const CMyCharacter* player = LocalPlayer.get();
    if (!player || !controls) return;
    const CharacterRecord& r = player->record;

    const std::string name = r.Name(), status = r.StatusText();
    DrawTextGdi(name.c_str(), &controls[2].rect, kNameColour, 1, nullptr);
    DrawTextGdi(status.c_str(), &controls[4].rect, kNameColour, 1, nullptr);
    // The two pictures share one place, since controls 6 and 7 have the same rectangle. Any other
    // body type leaves it blank.
    if (r.bodyType == 1) PieceAt(5, 7);
    else if (r.bodyType == 2) PieceAt(4, 6);
    if (r.school >= 1 && r.school <= 3) PieceAt(uint8_t(31 + r.school), 9);
    const uint32_t fame = uint32_t(r.fame);
    const uint8_t grade = GetTitleGrade(fame);
    // Grade 8 gives piece 43 and grade 9 jumps to piece 56, following the two runs set up in
    // BuildPieces.
    PieceAt(uint8_t(grade <= 8 ? 35 + grade : 56 + grade - 9), 11);

    Number(13, r.level, kLargeDigits, kAlignRight);
    Number(14, r.experience, kLargeDigits, kAlignCentre);
    // The field stays blank when the level table has no entry for the player's level.
    if (const uint32_t* next = TableMgr.GetLevel(r.level)) Number(15, *next, kLargeDigits, kAlignCentre);
    Number(16, r.hp, kLargeDigits, kAlignRight);
    Number(17, r.hpMax, kLargeDigits, kAlignRight);
    Number(18, r.energy, kLargeDigits, kAlignRight);
    Number(19, r.energyMax, kLargeDigits, kAlignRight);
    for (int row = 0; row < 5; ++row)
        Number(kStatControls[row], r.stats[size_t(kStatRows[row] - 1)], kLargeDigits, kAlignRight);
    // With no points left the field is blank instead of showing a 0.
    if (r.freeStatPoints > 0) Number(37, r.freeStatPoints, kLargeDigits, kAlignRight);
    Number(39, player->derivedStats[5], kLargeDigits, kAlignRight);
    Number(55, player->derivedStats[6], kLargeDigits, kAlignRight);
    Number(41, player->derivedStats[7], kLargeDigits, kAlignRight);
    for (int row = 0; row < 5; ++row) {
        // The frame belongs to the control just before the value, for example 44 for 45, and is
        // drawn first so that the digits stay on top.
        PieceAt(kFramePiece, uint8_t(kDerivedControls[row] - 1));
        Number(kDerivedControls[row], player->derivedStats[size_t(kStatRows[row] - 1)], kSmallDigits, kAlignRight);
    }
    DrawFame(fame);
}
