/*
 * Fills a framed box with the details of one item slot or one martial skill. ShowItem and
 * ShowMoogong record the subject, clear the other one and open the box; Draw then picks the view
 * by kind and reads the tables afresh. The item view runs down blocks of lines, each drawn by a
 * method that moves its point down only for lines it prints, so absent values leave no gaps. The
 * box keeps a pointer to the slot, not a copy, so the slot must outlive its stay in the box.
 */
#include "windows/items/CInfoBoxMenu.h"

#include <cstdio>
#include <initializer_list>

#include "data/CItemTable.h"
#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/Files.h"
#include "windows/base/CMenuBase.h"
#include "windows/items/CItemMenus.h"

namespace {

constexpr int32_t kDefaultX = 287, kDefaultY = 0;
constexpr uint32_t kBackdropColour = 0x80000000;   // black at alpha 128
constexpr uint32_t kBlendSourceAlpha = 5, kBlendInverseSourceAlpha = 6;
constexpr uint32_t kPlainName = 0xE0F0F8, kOneOptionName = 0xF59811, kManyOptionsName = 0x58E4F8;
constexpr size_t kOptionNameSize = 50;

// The option type shown on each attribute row, in the upgrade window's row order.
constexpr uint8_t kAttributeRowTypes[18] = {1, 2, 3, 4, 5, 6, 16, 7, 13, 14, 15, 8, 9, 10, 11, 12, 17, 18};

struct PieceSize {
    int first, last, w, h;
};

// Piece sizes by role; the frame (piece 0) fills the left of sheet 0, every other piece is shelved
// to its right (sheet 0) or from the top-left (sheet 1).
constexpr PieceSize kSizes[] = {
    {0, 0, 177, 359},   {1, 1, 52, 52},    {2, 35, 48, 12},   {36, 41, 12, 12},  {42, 52, 7, 12},
    {53, 54, 48, 12},   {55, 55, 52, 52},  {56, 56, 44, 44},  {57, 57, 40, 14},  {58, 58, 161, 100},
    {59, 72, 44, 14},   {73, 73, 8, 13},   {74, 76, 12, 12},  {77, 86, 150, 30},
};
constexpr int32_t kSheetWidth = 512;

bool HasKind(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    for (uint8_t k : kinds)
        if (k == kind) return true;
    return false;
}

std::array<ImagePiece, CInfoBoxMenu::kPieceCount> BuildPieceTable() {
    std::array<ImagePiece, CInfoBoxMenu::kPieceCount> table{};
    int32_t x[2] = {180, 0}, y[2] = {0, 0}, rowHeight[2] = {0, 0};
    for (const PieceSize& s : kSizes)
        for (int p = s.first; p <= s.last; ++p) {
            int sheet = p >= CInfoBoxMenu::kFirstSheet1Piece ? 1 : 0;
            if (p == 0) {
                table[0] = {0, {0, 0, s.w, s.h}};
                continue;
            }
            int32_t left = sheet == 0 ? 180 : 0;
            // On sheet 0 a piece 48 wide at x 472 would end at 520, past 512, so it opens a new
            // row at x 180, lower by the tallest piece of the row it leaves.
            if (x[sheet] + s.w > kSheetWidth) {
                x[sheet] = left;
                y[sheet] += rowHeight[sheet];
                rowHeight[sheet] = 0;
            }
            table[size_t(p)] = {uint8_t(sheet), {x[sheet], y[sheet], x[sheet] + s.w, y[sheet] + s.h}};
            x[sheet] += s.w;
            if (s.h > rowHeight[sheet]) rowHeight[sheet] = s.h;
        }
    return table;
}

// Counts at least one digit, so 0 gives 1 and 120 gives 3.
int DecimalDigits(uint32_t v) {
    int n = 1;
    while (v >= 10) { v /= 10; ++n; }
    return n;
}

}  // namespace

const std::array<ImagePiece, CInfoBoxMenu::kPieceCount>& CInfoBoxMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieceTable();
    return table;
}

CInfoBoxMenu::CInfoBoxMenu() {
    openId = 0;
    controlCount = 1;
    pieceCount = kPieceCount;
}

platform::text::Font CInfoBoxMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    // An older release left this copy of the art behind; the folder goes only once it is empty.
    if (platform::files::Exists(kObsoleteArt)) {
        platform::files::DeleteFile(kObsoleteArt);
        platform::files::RemoveDirectory(kObsoleteFolder);
    }
    sheets[0] = ResourceCache.GetGameMenuImage(kSheet0Image);
    sheets[1] = ResourceCache.GetGameMenuImage(kSheet1Image);
    // Black is the key colour of both sheets, so pixels of value 0 let the backdrop through.
    for (int s = 0; s < 2; ++s)
        if (sheets[s]) SetSurfaceColorKey(sheets[s], 0);
    if (pieces)
        for (int p = 0; p < kPieceCount; ++p) pieces[p] = PieceTable()[size_t(p)];
    if (controls) {
        controls[0].id = 0;
        controls[0].rect = {};
        controls[0].state = kControlNormal;
    }
    rect = {};
    return f;
}

void CInfoBoxMenu::SetDrawPosition() {
    if (manager && manager->currentMenu == CWarehouseMenu::kId) {
        // The right edge of the frame then touches the left edge of the warehouse window.
        drawX = itemMenus->warehouseMenu.rect.left - PieceWidth(0);
        drawY = 0;
    } else {
        drawX = kDefaultX;
        drawY = kDefaultY;
    }
}

void CInfoBoxMenu::SetShownRect(int32_t x, int32_t y) {
    const Rect& frame = PieceTable()[0].rect;
    // rect follows the caller's point while the drawing uses drawX and drawY, so the two may lie
    // apart.
    rect = {x, y, x + frame.right - frame.left, y + frame.bottom - frame.top};
}

void CInfoBoxMenu::ShowItem(int32_t x, int32_t y, ItemSlot* slot, uint32_t shownPrice) {
    // Repeated calls for the same slot end here, so a new price for it is not taken up until the
    // box has been closed or has shown something else.
    if (slot == item) return;
    SetDrawPosition();
    item = slot;
    if (!slot || slot->itemId == 0) Close();
    price = shownPrice;
    kind = 0;
    // Clearing skill lets ShowMoogong open the same skill again later, as it returns early on an
    // unchanged one.
    skill = 0;
    SetShownRect(x, y);
    Open();
}

void CInfoBoxMenu::ShowMoogong(int32_t x, int32_t y, uint16_t skillId, uint8_t viewKind) {
    if (skillId == skill) return;
    SetDrawPosition();
    skill = skillId;
    if (skillId == 0) Close();
    item = nullptr;
    price = 0;
    SetShownRect(x, y);
    kind = viewKind;
    Open();
}

void CInfoBoxMenu::Close() {
    openId = 0;
    price = 0;
    drawX = drawY = 0;
    item = nullptr;
    skill = 0;
}

void CInfoBoxMenu::Draw() {
    if (kind == 0) DrawItemView();
    else if (kind == 1 || kind == 2) DrawMoogongView();
}

void CInfoBoxMenu::Piece(uint8_t piece, int32_t x, int32_t y) {
    const Rect* src = GetPieceRect(piece);
    Surface* sheet = GetPieceSheet(piece);
    if (src && sheet) BltFastToBackBuffer(x, y, sheet, src, kBltFastKeyedWait);
}

int32_t CInfoBoxMenu::PieceWidth(uint8_t piece) const {
    const Rect& r = PieceTable()[piece < kPieceCount ? piece : 0].rect;
    return r.right - r.left;
}

void CInfoBoxMenu::DrawBackdrop() {
    Rect size = PieceTable()[0].rect;
    DrawScreenQuad(BackBuffer, drawX, drawY, &size, nullptr, kBackdropColour, kBlendSourceAlpha,
                   kBlendInverseSourceAlpha);
}

void CInfoBoxMenu::DrawItemView() {
    // The slot may have been emptied since ShowItem took it; the box then closes itself at the
    // next draw.
    if (!item || item->itemId == 0) return Close();
    const int32_t x = drawX, y = drawY;
    DrawBackdrop();
    Piece(0, x, y);
    // A LinePoint holds the bottom of its line: with a height of kLineHeight the text lies above y
    // + 25.
    LinePoint name{x + 30, y + 25};
    DrawItemName(&name, 117, kLineHeight);
    // Both backgrounds are 52 by 52, so the icon's offset of 2 fits either.
    Piece(ItemHasOption3Level20(*item) ? 55 : 1, x + 9, y + 56);
    if (manager) manager->DrawItemFullIcon(item->itemId, x + 11, y + 58, BackBuffer);
    LinePoint requirements{x + 62, y + 70};
    DrawRequirementLines(&requirements, 106, kLineHeight);
    LinePoint properties{x + 9, y + 189};
    DrawPropertyLines(&properties, 159, kLineHeight);
    LinePoint attributes{x + 9, y + 251};
    DrawAttributeLines(&attributes, 159, kLineHeight);
}

std::string CInfoBoxMenu::ItemNameText(const ItemSlot& slot) {
    // Item ids count from 1 and table rows from 0; id 0 is an empty slot and must not reach the
    // subtraction.
    const ItemRecord* r = slot.itemId ? TableMgr.FindItem(slot.itemId - 1) : nullptr;
    if (!r || r->name.empty()) return {};
    // Upgrade counts 2 and 1 add up to "Name (+ 3)".
    int sum = 0;
    for (uint8_t c : slot.upgradeCount) sum += c;
    if (sum == 0) return r->name;
    return r->name + " (+ " + std::to_string(sum) + ")";
}

uint32_t CInfoBoxMenu::ItemNameColour(const ItemSlot& slot, std::string* optionNames) {
    char names[kOptionNameSize] = {};
    if (const CItemTable* table = TableMgr.GetItemTable()) table->ComposeName(&slot, names, sizeof names);
    std::string text(names);
    if (optionNames) *optionNames = text;
    // Counts two bytes to an option: 0 or 1 byte gives the plain colour, 2 or 3 the one-option
    // colour, 4 and more the last.
    size_t n = text.size() / 2;
    return n == 0 ? kPlainName : n == 1 ? kOneOptionName : kManyOptionsName;
}

void CInfoBoxMenu::DrawItemName(LinePoint* point, int32_t w, int32_t h) {
    if (!item || !TableMgr.GetItemTable() || !TableMgr.FindItem(item->itemId - 1)) return;
    std::string options;
    uint32_t colour = ItemNameColour(*item, &options);
    std::string name = ItemNameText(*item);
    if (!name.empty()) {
        Rect line{point->x, point->y - h, point->x + w, point->y};
        DrawTextGdi(name.c_str(), &line, colour, 1, nullptr);
        // Moves down only after a printed name, so the options take the first line when there is
        // none.
        point->y += kLineHeight;
    }
    if (options.size() / 2 >= 1) {
        Rect line{point->x, point->y - h, point->x + w, point->y};
        DrawTextGdi(options.c_str(), &line, colour, 1, nullptr);
    }
}

void CInfoBoxMenu::DrawLineLabel(const LinePoint& point, int32_t w, int32_t h, uint8_t piece, uint8_t align) {
    int32_t top = point.y - h;
    if (align == 1) Piece(piece, point.x, top);
    else if (align == 2) Piece(piece, point.x + w - PieceWidth(piece), top);
}

void CInfoBoxMenu::LineNumber(const LinePoint& point, int32_t w, int32_t h, uint32_t value) {
    DrawNumber(Rect{point.x, point.y - h, point.x + w, point.y}, value, kDigitBase, 1);
}

void CInfoBoxMenu::DrawLineRange(const LinePoint& point, int32_t w, int32_t h, uint16_t low, uint16_t high) {
    const int32_t left = point.x, top = point.y - h, right = point.x + w, bottom = point.y;
    const int32_t glyph = PieceWidth(kRangeSeparator);
    // A high of 120 has 3 digits, so the gap is 5 glyphs: the separator starts 5 glyphs left of
    // the right edge, and the low number's rectangle starts 10 left of it.
    const int32_t gap = (DecimalDigits(high) + 2) * glyph;
    DrawNumber(Rect{left, top, right, bottom}, high, kDigitBase, 1);
    Piece(kRangeSeparator, right - gap, top);
    DrawNumber(Rect{right - gap - gap, top, right, bottom}, low, kDigitBase, 0);
}

void CInfoBoxMenu::DrawRequirementLines(LinePoint* point, int32_t w, int32_t h) {
    const CItemTable* table = TableMgr.GetItemTable();
    const ItemRecord* r = item && table ? TableMgr.FindItem(item->itemId - 1) : nullptr;
    if (!r) return;
    const uint8_t k = r->kind;
    uint8_t mark = 0;
    // Kinds 8 to 11 and 14 have no such line. The table is asked last, so mark is read only after
    // it answered yes.
    if ((k < 8 || (k > 11 && k != 14)) && table->GetByte77(item, &mark)) {
        DrawLineLabel(*point, w, h, 2, 1);
        // A mark without a piece leaves the label alone, but the line still counts.
        if (uint8_t piece = SchoolMarkPiece(mark)) DrawLineLabel(*point, w, h, piece, 2);
        point->y += kLineHeight;
    }
    if (HasKind(k, {2, 3, 6}) && table->GetByte78(item, &mark)) {
        DrawLineLabel(*point, w, h, 3, 1);
        if (uint8_t piece = ClassMarkPiece(mark)) DrawLineLabel(*point, w, h, piece, 2);
        point->y += kLineHeight;
    }
    struct Entry { bool shown; bool (CItemTable::*get)(const ItemSlot*, uint16_t*) const; uint8_t label; };
    const bool numbers = !HasKind(k, {10, 14}), stats = !HasKind(k, {10, 14, 18});
    // The order here is the order on screen, which is why requirement 6 stands between 3 and 4:
    // the labels 4 to 9 rise line by line.
    const Entry entries[] = {
        {numbers, &CItemTable::GetRequirement1, 4}, {k == 7, &CItemTable::GetRequirement2, 5},
        {stats, &CItemTable::GetRequirement3, 6},   {stats, &CItemTable::GetRequirement6, 7},
        {stats, &CItemTable::GetRequirement4, 8},   {stats, &CItemTable::GetRequirement5, 9},
    };
    for (const Entry& e : entries) {
        uint16_t v = 0;
        // An entry that is hidden or has no value takes no line, so the next one moves up.
        if (!e.shown || !(table->*e.get)(item, &v)) continue;
        DrawLineLabel(*point, w, h, e.label, 1);
        LineNumber(*point, w, h, v);
        point->y += kLineHeight;
    }
}

void CInfoBoxMenu::DrawPropertyLines(LinePoint* point, int32_t w, int32_t h) {
    const CItemTable* table = TableMgr.GetItemTable();
    const ItemRecord* r = item && table ? TableMgr.FindItem(item->itemId - 1) : nullptr;
    if (!r) return;
    const uint8_t k = r->kind;
    auto numberLine = [&](uint8_t label, uint32_t value) {
        DrawLineLabel(*point, w, h, label, 1);
        LineNumber(*point, w, h, value);
        point->y += kLineHeight;
    };
    uint16_t v = 0, high = 0;
    if (k == 7 && table->GetField49(item, &v)) {
        table->GetField50(item, &high);
        DrawLineLabel(*point, w, h, 10, 1);
        DrawLineRange(*point, w, h, v, high);
        point->y += kLineHeight;
    }
    if (HasKind(k, {2, 3, 4, 5, 6, 9}) && table->GetField51(item, &v)) numberLine(11, v);
    if (HasKind(k, {2, 3, 6, 7}) && item->durability != 0) numberLine(12, item->durability);
    // The price line needs a price from ShowItem and is left out for money itself.
    if (item->itemId != ItemSlot::kMoneyId && price != 0) numberLine(13, price);
    if (HasKind(k, {10, 11, 14, 18}) && item->count != 0) numberLine(14, item->count);
    if (k != 10) return;
    const uint8_t labels[5] = {15, 16, 17, 53, 54};
    for (int t = 1; t <= 5; ++t)
        if (table->GetBaseAttr(item, t, &v)) numberLine(labels[t - 1], v);
}

void CInfoBoxMenu::DrawAttributeLines(LinePoint* point, int32_t w, int32_t h) {
    const CItemTable* table = TableMgr.GetItemTable();
    if (!item || !table) return;
    for (int row = 0; row < 18; ++row) {
        uint16_t v = 0;
        if (!table->GetAttr(item, kAttributeRowTypes[row], &v)) continue;
        // The label follows the row, not the type: row 6 shows option type 16 under piece 24.
        // Reordering kAttributeRowTypes without the art would mislabel the values.
        DrawLineLabel(*point, w, h, uint8_t(18 + row), 1);
        LineNumber(*point, w, h, v);
        point->y += kLineHeight;
    }
}

void CInfoBoxMenu::DrawMoogongView() {
    if (skill == 0) return Close();
    const int32_t x = drawX, y = drawY;
    DrawBackdrop();
    Piece(0, x, y);
    if (manager && kind == 1) itemMenus->moogongMenu.DrawNamePlate(skill, x + 41, y + 28);
    else if (manager && kind == 2) itemMenus->moogongExMenu.DrawNamePlate(skill, x + 41, y + 28);
    Piece(56, x + 8, y + 67);
    if (manager) manager->DrawSkillIcon(skill, x + 16, y + 74, BackBuffer);
    // A skill the table does not hold shows only its header.
    const MoogongSkillRecord* r = TableMgr.GetMoogongSkill(skill - 1);
    if (!r) return;
    Piece(57, x + 96, y + 66);
    DrawNumber(Rect{x + 141, y + 67, x + 162, y + 80}, r->minLevel, kDigitBase, 2);
    MoogongPlate plate = MoogongCategory(skill);
    if (uint8_t mark = SchoolMarkPiece(plate.school)) Piece(mark, x + 138, y + 83);
    // No sub-school shows piece 36; 1 to 3 show pieces 74 to 76, set 7 further left.
    if (plate.subSchool == 0) Piece(36, x + 138, y + 99);
    else if (plate.subSchool <= 3) Piece(uint8_t(73 + plate.subSchool), x + 131, y + 99);
    Piece(58, x + 8, y + 133);
    struct StancePanel { uint8_t type, piece; };
    constexpr StancePanel kStancePanels[] = {{8, 84}, {9, 80}, {10, 85}, {11, 86}, {12, 82}, {13, 83}, {14, 81}};
    // Types 8 to 14 show one 150 by 30 panel in place of all value rows, so the method ends here.
    for (const StancePanel& s : kStancePanels)
        if (r->type == s.type) return Piece(s.piece, x + 12, y + 147);
    int32_t row = y + 147;
    // Each call moves row down 16, so a skipped value leaves no gap.
    auto valueRow = [&](uint8_t label, uint32_t value, int32_t right, bool unit) {
        Piece(label, x + 61, row);
        DrawNumber(Rect{x + 132, row, right, row + 13}, value, kDigitBase, 1);
        if (unit) Piece(73, x + 144, row);
        row += 16;
    };
    if (r->type >= 1 && r->type <= 7 && plate.piece != 0) {
        Piece(plate.piece, x + 61, row);
        DrawNumber(Rect{x + 122, row, x + 129, row + 13}, r->type, kDigitBase, 1);
        Piece(68, x + 133, row);
        row += 16;
    }
    if (r->energyCost != 0) valueRow(69, r->energyCost, x + 153, false);
    if (r->infoValue1 != 0) valueRow(70, r->infoValue1, x + 142, true);
    if (r->infoValue2 != 0) valueRow(71, r->infoValue2, x + 142, true);
    if (r->infoValue3 != 0) valueRow(72, r->infoValue3, x + 142, true);
    // Types 15 to 17 add panel 77 to 79 below the last value, so its height on the screen depends
    // on how many rows were printed.
    if (r->type >= 15 && r->type <= 17) Piece(uint8_t(77 + r->type - 15), x + 12, row + 16);
}

MoogongPlate MoogongCategory(uint16_t id) {
    if (id >= 1 && id <= 72) {
        // Eight ids form a group and three groups a school. Id 30 gives g = 3, school 2, piece 62
        // and sub-school 1; id 24, a multiple of 8, gives school 1, piece 68 and no sub-school.
        int g = (id - 1) / 8;
        uint8_t school = uint8_t(g / 3 + 1);
        if (id % 8 == 0) return {68, school, 0};
        return {uint8_t(59 + g), school, uint8_t(g % 3 + 1)};
    }
    // Id 80 is 7 past 73, so its school is 7 % 3 + 1 = 2, with no sub-school.
    if (id >= 73 && id <= 90) return {uint8_t(69 + (id - 73) / 3), uint8_t((id - 73) % 3 + 1), 0};
    if (id >= 91 && id <= 117) {
        // Id 105 gives k = 14: school 5 / 3 + 1 = 2 and sub-school 14 % 3 + 1 = 3.
        int k = id - 91;
        return {uint8_t(75 + k / 9), uint8_t((k % 9) / 3 + 1), uint8_t(k % 3 + 1)};
    }
    return {};
}

// Piece 0 is the frame, which is not a mark, so 0 can tell the callers to draw none.
uint8_t SchoolMarkPiece(uint8_t value) { return value <= 3 ? uint8_t(36 + value) : 0; }

// Value 0 shares piece 36 with SchoolMarkPiece, and values above 2 have no mark.
uint8_t ClassMarkPiece(uint8_t value) { return value == 0 ? 36 : value == 1 ? 40 : value == 2 ? 41 : 0; }
