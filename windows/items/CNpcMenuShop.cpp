// The shop view of the NPC window: its layout, the lists each mode fills every frame, the prices,
// the requests of OK and the server's answers to them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/CItemTable.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "data/ItemPrices.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/items/CItemMenus.h"
#include "windows/items/CNpcMenu.h"
#include "world/CCharacter.h"
#include "world/ItemRules.h"

namespace {

// Piece numbers into the table that BuildPieces fills. The two digit numbers are the first of ten
// consecutive glyphs: 23 to 32 for the counts in the cells, 33 to 42 for total and money.
constexpr uint8_t kShopBackground = 0;
constexpr uint8_t kMoneyIconPiece = 6, kBlockedPiece = 11, kGlowPiece = 14, kCountDigits = 23, kTotalDigits = 33;
constexpr uint32_t kCaptionColour = 0xE0F0F8;   // 0x00BBGGRR
// One scroll step moves a grid by one line of four cells. Twelve steps of 4 reach the last top of
// 48, where the sixteen cells show rows 49 to 64. Change these three values together.
constexpr int kScrollStep = 4, kLastScrollTop = 48, kScrollSteps = 12, kThumbHeight = 7;
// Both tracks are 103 pixels long (142 - 39 and 325 - 222), so a step moves the thumb equally far
// in either grid.
constexpr int kTrack1Top = 39, kTrack1Bottom = 142, kTrack2Top = 222, kTrack2Bottom = 325;
constexpr int kInfoBoxFromRight = 175;
// Top of the info box for the four cell lines of grid 1 and of grid 2; ShowHoveredItemInfo indexes
// them with cell / 4.
constexpr int32_t kInfoY1[4] = {56, 87, 118, 149}, kInfoY2[4] = {4, 34, 66, 96};
constexpr uint8_t kRepairEquipment[4] = {7, 2, 3, 6};   // the equipment slots of repair rows 1..4
constexpr uint8_t kBookKind = 18;

// Captions by mode (5..10): the text lines of caption 1 and caption 2; 0 none.
struct ModeCaptions {
    int first, second;
};
// Indexed by mode - kBuy, so the order of the entries must follow the mode numbers. FillLists
// checks the range before it reads here.
constexpr ModeCaptions kCaptions[6] = {{248, 249}, {0, 0}, {246, 243}, {244, 245}, {247, 243}, {242, 243}};

// Cells of the two grids: 4 x 4, 32 pixels, 33 apart. The whole view stays left of the menu bar
// (x 610) and above the skill panel (y 331), which are drawn over it.
constexpr int kCellLeft = 460, kCellPitch = 33, kCellSize = 32, kGrid1Top = 21, kGrid2Top = 199;
// The scroll column right of the grids; both buttons of the lower grid sit above its track.
constexpr int kScrollLeft = 593, kScrollRight = 609;

Rect CellRect(int grid, int cell) {
    const int left = kCellLeft + kCellPitch * (cell % 4), top = (grid == 1 ? kGrid1Top : kGrid2Top) + kCellPitch * (cell / 4);
    return {left, top, left + kCellSize, top + kCellSize};
}

// The count is drawn in the lowest ten pixels of the cell, indented by one pixel.
Rect LabelRect(int grid, int cell) {
    const Rect c = CellRect(grid, cell);
    return {c.left + 1, c.top + 22, c.right, c.bottom};
}

// Each entry is a sheet number and a source rectangle on that sheet. The sizes have to agree with
// the control rectangles in BuildRects; the thumb, for instance, is 12 x 7 in both.
std::array<ImagePiece, CNpcMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CNpcMenu::kPieceCount> t{};
    t[0] = {2, {450, 100, 637, 470}};   // shop background
    t[1] = {0, {450, 100, 637, 470}};   // dialog background
    // Sheet 1 below the world labels' part of the same image.
    for (int p = 2; p <= 4; ++p) t[size_t(p)] = {1, {16 * (p - 2), 250, 16 * (p - 1), 266}};
    // SetShopMode puts the mode number itself into the title control as its piece, so these
    // numbers are modes as well. 6 is left out because that piece is the money icon.
    const int titles[4] = {5, 7, 8, 9};
    for (int i = 0; i < 4; ++i) t[size_t(titles[i])] = {1, {48 + 60 * i, 250, 108 + 60 * i, 264}};
    t[kMoneyIconPiece] = {1, {288, 250, 302, 262}};
    // The buttons are 26 pixels wide but stand 30 apart on the sheet: piece 11 covers x 30 to 56.
    for (int p = 10; p <= 15; ++p) t[size_t(p)] = {1, {30 * (p - 10), 270, 30 * (p - 10) + 26, 286}};   // OK, cancel
    for (int p = 16; p <= 21; ++p) t[size_t(p)] = {1, {360 + 16 * (p - 16), 250, 376 + 16 * (p - 16), 266}};
    t[22] = {1, {456, 250, 468, 257}};
    // Two sets of ten digits, 7 x 9 pixels each, side by side without a gap.
    for (int p = 23; p <= 42; ++p) t[size_t(p)] = {1, {7 * (p - 23), 300, 7 * (p - 22), 309}};
    return t;
}

// Positions for a screen 640 pixels wide. Create aligns the window to the right edge, and
// ResetGridLayout shifts the grids from these same values every frame.
std::array<Rect, CNpcMenu::kControlCount> BuildRects() {
    std::array<Rect, CNpcMenu::kControlCount> r{};
    r[CNpcMenu::kClose] = {590, 4, 606, 20};
    r[CNpcMenu::kNameArea] = {463, 6, 587, 22};
    r[2] = {463, 26, 607, 34};
    r[CNpcMenu::kTextArea] = {463, 36, 607, 196};
    for (int i = 0; i < 5; ++i) r[size_t(CNpcMenu::kFirstChoice + i)] = {463, 204 + 25 * i, 607, 224 + 25 * i};
    r[CNpcMenu::kShopClose] = {574, 3, 590, 19};
    r[CNpcMenu::kCaption1] = {463, 5, 572, 19};
    // Cells and labels alternate: cell i has the control number first + 2 * i and its label the
    // next one. ListOfControl, the scrolling and DrawCells all depend on this pairing.
    for (int i = 0; i < 16; ++i) {
        r[size_t(CNpcMenu::kFirstCell1 + 2 * i)] = CellRect(1, i);
        r[size_t(CNpcMenu::kFirstCell1 + 2 * i + 1)] = LabelRect(1, i);
        r[size_t(CNpcMenu::kFirstCell2 + 2 * i)] = CellRect(2, i);
        r[size_t(CNpcMenu::kFirstCell2 + 2 * i + 1)] = LabelRect(2, i);
    }
    r[CNpcMenu::kUp1] = {kScrollLeft, kTrack1Top - kThumbHeight - 16, kScrollRight, kTrack1Top - kThumbHeight};
    r[CNpcMenu::kDown1] = {kScrollLeft, kTrack1Bottom + 1, kScrollRight, kTrack1Bottom + 17};
    r[CNpcMenu::kThumb1] = {kScrollLeft + 2, kTrack1Top - kThumbHeight, kScrollLeft + 14, kTrack1Top};
    r[CNpcMenu::kModeTitle] = {463, 154, 523, 168};
    r[CNpcMenu::kTotal] = {525, 154, 591, 168};
    // OK and cancel share the money's row; the money keeps room for nine digits.
    r[CNpcMenu::kMoneyIcon] = {455, 172, 469, 184};
    // A digit is 7 pixels wide, so nine of them take 63 of these 65 pixels.
    r[CNpcMenu::kMoney] = {470, 172, 535, 184};
    r[CNpcMenu::kOk] = {537, 169, 563, 185};
    r[CNpcMenu::kCancel] = {565, 169, 591, 185};
    r[CNpcMenu::kCaption2] = {463, 186, 591, 199};
    r[CNpcMenu::kUp2] = {kScrollLeft, kTrack2Top - kThumbHeight - 33, kScrollRight, kTrack2Top - kThumbHeight - 17};
    // A down button below this track, placed as in the upper grid, would end at 325 + 17 = 342 and
    // run under the skill panel at y 331. Hence both buttons are stacked above the thumb's highest
    // position.
    r[CNpcMenu::kDown2] = {kScrollLeft, kTrack2Top - kThumbHeight - 16, kScrollRight, kTrack2Top - kThumbHeight};
    r[CNpcMenu::kThumb2] = {kScrollLeft + 2, kTrack2Top - kThumbHeight, kScrollLeft + 14, kTrack2Top};
    return r;
}

// Item ids in slots start at 1 and 0 marks an empty slot, while the table is searched from 0: id 5
// looks up entry 4. An empty slot gives null without a lookup, so callers test the result.
const ItemRecord* RecordOf(uint16_t itemId) { return itemId ? TableMgr.FindItem(itemId - 1) : nullptr; }

// The list the player takes from. Buying and taking out of the store move rows from list 1 to list
// 2; the other modes move them from 2 to 1. The destination is therefore 3 minus this value.
uint8_t SourceListOf(uint8_t mode) { return mode == CNpcMenu::kBuy || mode == CNpcMenu::kStoreOut ? 1 : 2; }

// Copies a caption, at most 19 bytes, never cutting a double-byte character in two.
void CopyCaption(char* out, const char* text) {
    size_t n = 0;
    if (text)
        while (text[n]) {
            // A byte from 0x81 up counts together with its successor as one character. If it is
            // the last byte before the terminator it counts alone, so the loop can't step over the
            // end. With 18 bytes taken, a double-byte character would make 20 and is left out
            // whole.
            const size_t w = (uint8_t(text[n]) >= 0x81 && text[n + 1]) ? 2 : 1;
            if (n + w > CNpcMenu::kCaptionSize - 1) break;
            n += w;
        }
    // With a null text n stays 0 and memcpy is not called on it; the terminator below still makes
    // an empty caption.
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

const std::array<ImagePiece, CNpcMenu::kPieceCount>& CNpcMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CNpcMenu::kControlCount>& CNpcMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

// The base class creates the window first, then LoadLayout supplies the controls that the loop
// adjusts. Without controls the loop is skipped, but captions, rectangle and lists are still set
// up.
platform::text::Font CNpcMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            if (ListOfControl(i)) {
                c.kind = 2;   // the row shown, shifted by scrolling
                const int cell = (i - (i < kFirstCell2 ? kFirstCell1 : kFirstCell2)) / 2;
                // For a cell the piece number is no image but the list row it shows, counted from
                // 1. Cells start on rows 1 to 16; afterwards the value is cell + 1 + scroll top,
                // which ScrollList and UndoScroll must preserve.
                c.pieceNormal = c.pieceHover = c.piecePressed = uint16_t(cell + 1);
                continue;
            }
            uint8_t normal = 0, hover = 0, pressed = 0, kind = 0;
            switch (i) {
            case kClose: case kShopClose: normal = 2, hover = 3, pressed = 4; break;
            case kUp1: case kUp2: normal = 16, hover = 17, pressed = 18; break;
            case kDown1: case kDown2: normal = 19, hover = 20, pressed = 21; break;
            case kThumb1: case kThumb2: normal = hover = pressed = 22; break;
            // The title's piece number is the shop mode, so a new window is in kNoTrade until
            // FillLists sets another mode.
            case kModeTitle: normal = hover = pressed = kNoTrade; break;
            case kMoneyIcon: normal = hover = pressed = kMoneyIconPiece; break;
            case kOk: normal = 10, hover = 11, pressed = 12; break;
            case kCancel: normal = 13, hover = 14, pressed = 15; break;
            case kTotal: case kMoney: kind = 4; break;
            default: kind = i >= kFirstCell1 && i <= kLastCell2 + 1 ? 4 : 5; break;   // labels, texts, choices
            }
            c.pieceNormal = normal;
            c.pieceHover = hover;
            c.piecePressed = pressed;
            c.kind = kind;
        }
    // The trailing parentheses zero the buffers, so both captions are empty strings before the
    // first FillLists.
    caption1.reset(new char[kCaptionSize]());
    caption2.reset(new char[kCaptionSize]());
    rect = {453, 0, 640, 370};
    AlignRight();
    ClearLists();
    return f;
}

// Gives 1 or 2 for a cell and 0 for anything else. Labels lie at odd offsets and so count as 0:
// they neither take a drop nor show item information.
uint8_t CNpcMenu::ListOfControl(uint8_t control) {
    if (control >= kFirstCell1 && control <= kLastCell1 && (control - kFirstCell1) % 2 == 0) return 1;
    if (control >= kFirstCell2 && control <= kLastCell2 && (control - kFirstCell2) % 2 == 0) return 2;
    return 0;
}

// Rows count from 1, like the numbers kept in the cells. Row 0, a row past kRows or an unknown
// list gives null, so a number read from a control can be passed in unchecked.
ItemSlot* CNpcMenu::Row(uint8_t list, uint16_t row) {
    if (row < 1 || row > kRows) return nullptr;
    return list == 1 ? &list1[row - 1u] : list == 2 ? &list2[row - 1u] : nullptr;
}

// The cast is harmless because the other overload merely computes an address and changes no
// member.
const ItemSlot* CNpcMenu::Row(uint8_t list, uint16_t row) const { return const_cast<CNpcMenu*>(this)->Row(list, row); }

uint8_t CNpcMenu::ShopMode() const { return uint8_t(GetPieceNormal(kModeTitle)); }

// All three looks get the same number, so the title stays the same under the mouse; ShopMode reads
// the normal one back.
void CNpcMenu::SetShopMode(uint8_t mode) {
    SetPieceNormal(kModeTitle, mode);
    SetPieceHover(kModeTitle, mode);
    SetPiecePressed(kModeTitle, mode);
}

// The rectangles are computed from the fixed layout and not from their present values, so calling
// this every frame does not add up. At a screen width of 800 the shift is 160 and the first cell
// moves from x 460 to 620.
void CNpcMenu::ResetGridLayout() {
    if (!controls) return;
    const int32_t d = int32_t(uint16_t(ScreenWidth - 640));
    auto place = [d](Rect r) { return Rect{r.left + d, r.top, r.right + d, r.bottom}; };
    for (uint8_t i = kFirstCell1; i <= kLastCell2 + 1; ++i)
        if (i <= kLastCell1 + 1 || i >= kFirstCell2) controls[i].rect = place(ControlRects()[i]);
    rect = place({453, 0, 640, 370});
}

// ---------------------------------------------------------------------------------------------
// Filling, every frame of a shop mode.

bool CNpcMenu::FillRowUnlessListed(uint8_t row, const ItemSlot& slot, uint8_t sourceList) {
    const uint8_t destination = sourceList == 1 ? 2 : 1;
    for (uint16_t t = 1; t <= 32; ++t)
        if (Row(destination, t)->itemId == slot.itemId) return false;
    if (ItemSlot* r = Row(sourceList, row)) *r = slot;
    return true;
}

// The mode is set first because the price methods read it back from the title control. k is the
// next free row, counted from 1, and sourceSlot[k - 1] remembers which player slot that row shows.
// Without a player the lists stay unchanged, but money, captions and view are still updated.
void CNpcMenu::FillLists(uint8_t mode) {
    SetShopMode(mode);
    CharacterRecord* player = Player();
    const CItemTable* table = TableMgr.GetItemTable();
    // Durability below the table's maximum makes an item repairable: 70 of 100 does, 100 of 100
    // does not. An empty slot, no table or no known maximum counts as not worn.
    auto worn = [table](const ItemSlot& s) {
        uint16_t maximum = 0;
        return s.itemId != 0 && table && table->GetMaxDurability(&s, &maximum) && s.durability < maximum;
    };
    uint8_t k = 1;
    switch (mode) {
    case kBuy:
        for (uint8_t j = 1; j <= kRows; ++j) {
            // A gap in the NPC's list stays a gap in the rows, since SendBuy names goods by their
            // row number and closing up would shift it.
            if (npcList[j - 1u] == 0) continue;
            ItemSlot goods;
            goods.itemId = npcList[j - 1u];
            const ItemRecord* r = RecordOf(goods.itemId);
            goods.durability = r ? r->maxDurability : 0;
            goods.count = 1;
            // Written directly, without the check for listed items, so goods stay on offer after
            // some have been put into the purchase list.
            list1[j - 1u] = goods;
        }
        break;
    case kRepair:
        if (!player) break;
        for (uint8_t i = 0; i < 4; ++i) {
            // Rows 1 to 4 belong to these equipment slots whether or not the piece is worn,
            // because SendRepair identifies equipment by its row.
            sourceSlot[i] = kRepairEquipment[i];
            const ItemSlot& s = player->equipment[kRepairEquipment[i] - 1u];
            if (worn(s)) FillRowUnlessListed(uint8_t(i + 1), s, 2);
        }
        // Bag items start behind the four equipment rows even if those are empty.
        k = 5;
        for (uint8_t slot = 1; slot <= kBagSlotCount && k <= kRows; ++slot) {
            const ItemSlot& s = player->bag[slot - 1u];
            if (!worn(s)) continue;
            // The slot is recorded and k advances even when the item is already on the other side.
            // Otherwise later rows would move up and an origin row stored earlier would point to a
            // different slot.
            sourceSlot[k - 1u] = slot;
            FillRowUnlessListed(k++, s, 2);
        }
        break;
    case kStoreOut:
        if (!player) break;
        // The store has 32 slots; empty ones take no row, so row and slot number can differ. With
        // slots 2 and 5 filled, rows 1 and 2 map to 2 and 5.
        for (uint8_t slot = 1; slot <= 32; ++slot) {
            const ItemSlot& s = player->storage[slot - 1u];
            if (s.itemId == 0) continue;
            sourceSlot[k - 1u] = slot;
            FillRowUnlessListed(k++, s, 1);
        }
        break;
    case kSell:
        if (!player) break;
        for (uint8_t slot = 1; slot <= kBagSlotCount; ++slot) {
            const ItemSlot& s = player->bag[slot - 1u];
            const ItemRecord* r = RecordOf(s.itemId);
            if (s.itemId == 0 || s.itemId == ItemSlot::kMoneyId || !r) continue;
            // When selling, npcList holds the item kinds the NPC accepts, not item ids as in kBuy.
            if (std::find(npcList.begin(), npcList.end(), uint16_t(r->kind)) == npcList.end()) continue;
            sourceSlot[k - 1u] = slot;
            // A row that already holds something is not refilled, so its contents survive the next
            // frame, unlike the rows of the store modes. k still advances to keep rows and slots
            // in step.
            if (list2[k - 1u].itemId == 0) FillRowUnlessListed(k, s, 2);
            ++k;
        }
        break;
    case kStoreIn:
        if (!player) break;
        // k has no bound of its own here or in kSell: a bag slot takes at most one row, so
        // kBagSlotCount must not exceed kRows.
        for (uint8_t slot = 1; slot <= kBagSlotCount; ++slot) {
            const ItemSlot& s = player->bag[slot - 1u];
            if (s.itemId == 0) continue;
            sourceSlot[k - 1u] = slot;
            FillRowUnlessListed(k++, s, 2);
        }
        break;
    default: break;
    }
    // Read anew each frame; OnOk compares the total with this value.
    money = GetPlayerMoney();
    // The index into kCaptions would be out of range for a mode outside the shop modes.
    if (mode >= kBuy && mode <= kStoreIn) {
        SetCaption(caption1.get(), kCaptions[mode - kBuy].first);
        SetCaption(caption2.get(), kCaptions[mode - kBuy].second);
    }
    view = kShopView;
}

void CNpcMenu::SetCaption(char* caption, int textLine) {
    if (!caption) return;
    CopyCaption(caption, textLine && TextScript ? TextScript->GetLine(textLine) : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Prices.

uint32_t CNpcMenu::ShopPrice(uint16_t row, uint8_t which, uint32_t count) const {
    const uint8_t mode = ShopMode();
    const ItemSlot* slot = nullptr;
    switch (mode) {
    case kBuy:
        slot = Row(which == 1 ? 1 : 2, row);
        if (!slot) return 0;
        return BuyPrice(slot, priceRate, count, TableMgr.GetItemTable());
    case kRepair:
        slot = Row(which == 1 ? 2 : 1, row);
        if (!slot) return 0;
        return RepairPrice(slot, TableMgr.GetItemTable());
    // The count is not used here or for repairs: this is the rated price of one piece, and the
    // caller has to multiply it.
    case kSell:
        slot = Row(which == 1 ? 2 : 1, row);
        return slot ? RatedPrice(SellUnitPrice(slot), priceRate) : 0;
    case kStoreOut:
    case kStoreIn: {
        const uint8_t source = SourceListOf(mode);
        // 3 - source turns list 1 into 2 and 2 into 1.
        slot = Row(which == 1 ? source : uint8_t(3 - source), row);
        return slot ? ::StoreFee(*slot, count) : 0;
    }
    default: return 0;
    }
}

// The leading :: is needed because the member's own name hides the free function that does the
// calculation.
uint32_t CNpcMenu::SellUnitPrice(const ItemSlot* slot) { return ::SellUnitPrice(slot, TableMgr.GetItemTable()); }

// Charges in kStoreOut and gives 0 in any other mode. A fee for another mode has to come from
// ShopPrice or from the free function.
uint32_t CNpcMenu::StoreFee(uint16_t row, uint32_t count, uint8_t list) const {
    if (ShopMode() != kStoreOut) return 0;
    const ItemSlot* slot = Row(list == 1 ? 1 : 2, row);
    return slot ? ::StoreFee(*slot, count) : 0;
}

// ---------------------------------------------------------------------------------------------
// Requests. A row whose origin is unknown has no player slot to name and is left out.

namespace {

// Five bytes in the packet: the slot or goods row, then the count.
struct Entry {
    uint8_t slot;
    uint32_t count;
};

// Layout: type, NPC id if one is given, number of entries, then the entries. Two entries make 2 +
// 2 + 1 + 10 = 15 bytes with the NPC id and 13 without it. The number is one byte, so a list may
// not exceed 255 entries.
std::vector<uint8_t> ListRequest(uint16_t type, const uint16_t* npc, const std::vector<Entry>& entries) {
    ByteWriter out;
    out.U16(type);
    if (npc) out.U16(*npc);
    out.U8(uint8_t(entries.size()));
    for (const Entry& e : entries) {
        out.U8(e.slot);
        out.U32(e.count);
    }
    return out.Data();
}

// The entries of a destination list's rows: the goods row itself (buy) or the player slot its
// origin row shows, with the row's count.
std::vector<Entry> DestinationEntries(const std::array<ItemSlot, CNpcMenu::kRows>& list,
                                      const std::array<uint8_t, CNpcMenu::kRows>& originRow,
                                      const std::array<uint8_t, CNpcMenu::kRows>* sourceSlot) {
    std::vector<Entry> entries;
    for (size_t t = 0; t < list.size(); ++t)
        if (list[t].itemId != 0 && originRow[t] != 0)
            entries.push_back({sourceSlot ? (*sourceSlot)[originRow[t] - 1u] : originRow[t], list[t].count});
    return entries;
}

}  // namespace

// Returns false and sends nothing if no row was chosen. The purchase list is list 2, as the goods
// are shown in list 1.
bool CNpcMenu::SendBuy() {
    const std::vector<Entry> entries = DestinationEntries(list2, originRow, nullptr);
    if (entries.empty()) return false;
    const std::vector<uint8_t> p = ListRequest(packet::kShopBuy, &npcId, entries);
    NetClient.Send(p.data(), p.size());
    return true;
}

// Here the chosen rows are in list 1 and are translated to bag slots. OnOk does not call this
// itself; it opens a question first.
bool CNpcMenu::SendSell() {
    const std::vector<Entry> entries = DestinationEntries(list1, originRow, &sourceSlot);
    if (entries.empty()) return false;
    const std::vector<uint8_t> p = ListRequest(packet::kShopSell, &npcId, entries);
    NetClient.Send(p.data(), p.size());
    return true;
}

// Store requests carry no NPC id. They go through SendRequestOnce, and its result is passed on, so
// false can also mean that the list was not empty but the request was refused.
bool CNpcMenu::SendStoreOut() {
    const std::vector<Entry> entries = DestinationEntries(list2, originRow, &sourceSlot);
    if (entries.empty()) return false;
    const std::vector<uint8_t> p = ListRequest(packet::kShopStoreOut, nullptr, entries);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

bool CNpcMenu::SendStoreIn() {
    const std::vector<Entry> entries = DestinationEntries(list1, originRow, &sourceSlot);
    if (entries.empty()) return false;
    const std::vector<uint8_t> p = ListRequest(packet::kShopStoreIn, nullptr, entries);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

// The body is a count, four fixed equipment bytes and then the chosen bag slots. With two bag
// items the count is 6 and the packet 2 + 1 + 4 + 2 = 9 bytes long.
bool CNpcMenu::SendRepair() {
    ByteWriter out;
    out.U16(packet::kShopRepair);
    out.U8(0);   // m + 4, written below
    // An equipment row that was not chosen still sends its byte, as 0. The slot is taken by the
    // row itself and not through originRow, so an equipment piece must stand in the same row of
    // both lists.
    for (int row = 1; row <= 4; ++row) out.U8(list1[size_t(row - 1)].itemId != 0 ? sourceSlot[size_t(row - 1)] : 0);
    uint8_t m = 0;
    for (int t = 5; t <= kRows; ++t) {
        const uint8_t origin = originRow[size_t(t - 1)];
        if (list1[size_t(t - 1)].itemId == 0 || origin == 0) continue;
        out.U8(sourceSlot[origin - 1u]);
        ++m;
    }
    // Offset 2 is the byte behind the two-byte type. It can be filled in now that the number of
    // bag items is known.
    out.Data()[2] = uint8_t(m + 4);
    return SendRequestOnce(out);
}

// ---------------------------------------------------------------------------------------------
// The server's answers: each body is read whole before any slot changes.

void CNpcMenu::ApplyAnswer(uint16_t type, const uint8_t* body, uint32_t length) {
    CharacterRecord* player = Player();
    ByteReader in(body, length);
    // This body has no leading count, so it must be handled before the count is read. It replaces
    // the whole store.
    if (type == packet::kSecondStore) {
        std::array<ItemSlot, 32> store{};
        for (ItemSlot& s : store) s = ItemSlot::Read(in);
        if (!in.Ok() || !player) return;   // 768 bytes or nothing
        player->storage = store;
        return;
    }
    // Counts the closing entry too, which in three of the four answers below is money and not an
    // item.
    const uint8_t n = in.U8();
    if (!in.Ok() || n == 0 || !player) return;
    auto inBag = [](uint8_t slot) { return slot >= 1 && slot <= kBagSlotCount; };
    struct Change {
        uint8_t kind;   // 0 lower a bag slot, 1 durability of equipment, 2 durability of a bag slot, 3 money in, 4 out of store
        uint8_t slot;
        uint32_t value;
    };
    std::vector<Change> changes;
    switch (type) {
    case packet::kShopSell:
        for (uint8_t i = 0; i < n; ++i) {
            const uint8_t slot = in.U8();
            const uint32_t v = in.U32();
            // The last entry is the payment: the bag slot for the coins and their amount. With n =
            // 3, two bag slots are lowered and the third entry brings the money in.
            changes.push_back({uint8_t(i + 1 == n ? 3 : 0), slot, v});
        }
        break;
    case packet::kShopRepair:
        for (uint8_t i = 0; i + 1 < n; ++i) {
            const uint8_t slot = in.U8();
            if (slot == 0) continue;   // nothing follows a 0
            const uint16_t durability = in.U16();
            // The position decides what is meant: the first four entries are equipment, later ones
            // bag slots. Skipped zeros still count in i, which keeps the positions right. With n =
            // 7 there are four equipment entries, two bag entries and the fee.
            changes.push_back({uint8_t(i < 4 ? 1 : 2), slot, durability});
        }
        {
            // The closing entry is the fee, taken from the bag slot it names in the same way as an
            // item amount.
            const uint8_t slot = in.U8();
            const uint32_t fee = in.U32();
            changes.push_back({0, slot, fee});
        }
        break;
    case packet::kShopStoreIn:
        // Every entry lowers a bag slot, the last one included. The store's new contents are not
        // derived here; they come with kSecondStore.
        for (uint8_t i = 0; i < n; ++i) {
            const uint8_t slot = in.U8();
            const uint32_t v = in.U32();
            changes.push_back({0, slot, v});
        }
        break;
    case packet::kShopStoreOut:
        for (uint8_t i = 0; i + 1 < n; ++i) {
            in.U8();   // not read by the client
            const uint8_t slot = in.U8();
            const uint32_t v = in.U32();
            changes.push_back({4, slot, v});
        }
        {
            const uint8_t slot = in.U8();
            const uint32_t fee = in.U32();
            changes.push_back({0, slot, fee});
        }
        break;
    default: return;
    }
    if (!in.Ok()) return;   // an entry past the body: the answer is dropped whole
    for (const Change& c : changes) {
        switch (c.kind) {
        case 0:
            // Slot numbers come from the packet, so every case checks the range before it touches
            // an array.
            if (inBag(c.slot)) SubtractBagItemAmount(c.slot, c.value);
            break;
        case 1:
            if (c.slot >= 1 && c.slot <= CharacterRecord::kEquipmentSlots) player->equipment[c.slot - 1u].durability = uint16_t(c.value);
            break;
        case 2:
            if (inBag(c.slot)) player->bag[c.slot - 1u].durability = uint16_t(c.value);
            break;
        case 3:
            if (inBag(c.slot)) {
                ItemSlot coins;
                coins.itemId = ItemSlot::kMoneyId;
                coins.count = c.value;
                // The payment carries no durability, so the new coins take over the value the slot
                // has now.
                coins.durability = player->bag[c.slot - 1u].durability;
                PutItemInBag(&coins, c.slot);
            }
            break;
        case 4:
            // The packet names just the store slot and the amount; id, durability and options are
            // copied from the client's own store. An empty slot has nothing to copy and is passed
            // over. The store slot itself is not changed here.
            if (c.slot >= 1 && c.slot <= 32 && player->storage[c.slot - 1u].itemId != 0) {
                const ItemSlot& stored = player->storage[c.slot - 1u];
                ItemSlot copy;
                copy.itemId = stored.itemId;
                copy.durability = stored.durability;
                copy.count = c.value;
                // Without a manager the option fields are copied by hand, so the item reaches the
                // bag with its options either way.
                if (manager) manager->CopyItemOptions(&copy, &stored);
                else {
                    copy.optionType = stored.optionType;
                    copy.optionLevel = stored.optionLevel;
                    copy.upgradeCount = stored.upgradeCount;
                }
                PutItemInBag(&copy, 1);
            }
            break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Clicks, scrolling and drawing of the shop view.

void CNpcMenu::OnShopClick(uint8_t control) {
    switch (control) {
    case kUp1: ScrollList(1, -1); return;
    case kDown1: ScrollList(1, 1); return;
    case kUp2: ScrollList(2, -1); return;
    case kDown2: ScrollList(2, 1); return;
    case kOk: OnOk(); return;
    case kCancel: OnCancel(); return;
    default: break;
    }
    const uint8_t target = ListOfControl(control);
    if (!target || !manager) return;
    if (manager->dragActive && manager->dragSourceWindow == kId) {
        const uint8_t source = ListOfControl(manager->dragSourceControl);
        if (source && source != target) DropRow(uint8_t(GetSlotValue(manager->dragSourceControl)), source, target, control);
    }
    // The drag ends on any cell, even if it came from another window or from the same list and
    // nothing was moved.
    manager->CancelDrag();
}

// If the total exceeds the money, nothing is sent, yet the window closes all the same. Storing is
// sent without comparing the total.
void CNpcMenu::OnOk() {
    const uint8_t mode = ShopMode();
    const bool affordable = total <= money;
    switch (mode) {
    case kBuy: if (affordable) SendBuy(); break;
    case kRepair: if (affordable) SendRepair(); break;
    case kStoreOut: if (affordable) SendStoreOut(); break;
    case kStoreIn: SendStoreIn(); break;
    case kSell:
        if (manager && manager->msgBoxes && manager->msgBoxes->text)
            manager->msgBoxes->text->Open(MSGBoxOkCencelText::kSellToNpc);
        return;   // the box's OK sends and closes
    default: break;
    }
    if (manager) manager->CloseMenu(kId);
}

// Sends nothing. It puts the grids back to the top, empties the lists and returns to the dialog
// that led here; that id must be copied before it is reset.
void CNpcMenu::OnCancel() {
    UndoScroll(1);
    UndoScroll(2);
    ClearLists();
    dialogId = prevDialogId;
    prevDialogId = 0;
}

// The lists stay where they are; the cells get other row numbers. One step down from the top turns
// rows 1 to 16 into 5 to 20.
void CNpcMenu::ScrollList(uint8_t list, int direction) {
    if (!controls) return;
    uint8_t& top = list == 1 ? scrollTop1 : scrollTop2;
    const uint8_t first = list == 1 ? kFirstCell1 : kFirstCell2, thumb = list == 1 ? kThumb1 : kThumb2;
    const int trackTop = list == 1 ? kTrack1Top : kTrack2Top, trackBottom = list == 1 ? kTrack1Bottom : kTrack2Bottom;
    // At either end nothing moves, so the cells stay within rows 1 to 64.
    if (direction < 0 ? top == 0 : top >= kLastScrollTop) return;
    const int step = direction < 0 ? -kScrollStep : kScrollStep;
    for (int i = 0; i < 16; ++i) {
        UIControl& c = controls[first + 2 * i];
        c.pieceNormal = uint16_t(c.pieceNormal + step);
    }
    top = uint8_t(top + step);
    // The thumb's position is counted in steps, not rows: a top of 20 is step 5 of 12.
    PositionScrollThumb(thumb, uint16_t(trackTop), uint16_t(trackBottom), uint16_t(top / kScrollStep), kScrollSteps,
                        kThumbHeight, direction < 0 ? 1 : 2, 1);
}

// Subtracting the scroll top returns the cells to rows 1 to 16, whatever the position was. Cells
// and top must change together, or the next scroll would start from wrong rows.
void CNpcMenu::UndoScroll(uint8_t list) {
    uint8_t& top = list == 1 ? scrollTop1 : scrollTop2;
    if (!controls) {
        top = 0;
        return;
    }
    const uint8_t first = list == 1 ? kFirstCell1 : kFirstCell2, thumb = list == 1 ? kThumb1 : kThumb2;
    const int trackTop = list == 1 ? kTrack1Top : kTrack2Top, trackBottom = list == 1 ? kTrack1Bottom : kTrack2Bottom;
    for (int i = 0; i < 16; ++i) {
        UIControl& c = controls[first + 2 * i];
        c.pieceNormal = uint16_t(c.pieceNormal - top);
    }
    top = 0;
    PositionScrollThumb(thumb, uint16_t(trackTop), uint16_t(trackBottom), 0, kScrollSteps, kThumbHeight, 1, 1);
}

// Shows nothing during a drag or for a control that is no cell. An empty row also returns early,
// which leaves an open box as it is.
void CNpcMenu::ShowHoveredItemInfo(uint8_t control) {
    const uint8_t list = ListOfControl(control);
    if (!manager || manager->dragActive || !list) return;
    ItemSlot* slot = Row(list, GetSlotValue(control));
    if (!slot || slot->itemId == 0) return;
    const uint16_t row = GetSlotValue(control);
    const int cell = (control - (list == 1 ? kFirstCell1 : kFirstCell2)) / 2;
    const int32_t x = ScreenWidth - kInfoBoxFromRight, y = list == 1 ? kInfoY1[cell / 4] : kInfoY2[cell / 4];
    uint32_t price = 0;
    switch (ShopMode()) {
    // The price method expects 1 for the source list. That is list 1 when buying but list 2 for
    // repairs and sales, so the test is reversed below.
    case kBuy: price = ShopPrice(row, list == 1 ? 1 : 2, 1); break;
    case kRepair:
    case kSell: price = ShopPrice(row, list == 2 ? 1 : 2, 1); break;
    case kStoreOut:
    // Uses the free function, since the member would give 0 in kStoreIn.
    case kStoreIn: price = ::StoreFee(*slot, 1); break;
    default: break;
    }
    const ItemRecord* r = RecordOf(slot->itemId);
    // A book whose first effect value is set shows what that value refers to, without a price; one
    // without it is shown as an ordinary item.
    if (r && r->kind == kBookKind && r->effectValues[0] != 0)
        itemMenus->infoBoxMenu.ShowMoogong(x, y, r->effectValues[0], 2);
    else itemMenus->infoBoxMenu.ShowItem(x, y, slot, price);
}

// Draws whatever row each cell currently points to, so scrolling needs no work here. The caller
// must have checked that controls exist.
void CNpcMenu::DrawCells(uint8_t firstCell, uint8_t list) {
    for (int i = 0; i < 16; ++i) {
        const UIControl& cell = controls[firstCell + 2 * i];
        const ItemSlot* slot = Row(list, cell.pieceNormal);
        if (!slot || slot->itemId == 0 || slot->count == 0) continue;
        auto overlay = [&](uint8_t piece) {
            if (Surface* sheet = GetPieceSheet(piece))
                BltFastToBackBuffer(cell.rect.left, cell.rect.top, sheet, GetPieceRect(piece), kBltFastKeyedWait);
        };
        // Both overlays are drawn before the icon and so lie beneath it; the count comes last and
        // stays readable on top.
        if (CanUseItem(slot) != 0) overlay(kBlockedPiece);
        if (ItemHasOption3Level20(*slot)) overlay(kGlowPiece);
        if (manager) manager->DrawItemIcon(slot->itemId, cell.rect.left, cell.rect.top, BackBuffer);
        DrawNumber(controls[firstCell + 2 * i + 1].rect, slot->count, kCountDigits, 0);
    }
}

// The grid positions are renewed first because drawing uses them. Later steps cover earlier ones:
// background, controls, items, captions, numbers and finally the info box.
void CNpcMenu::DrawShop() {
    if (!controls) return;
    ResetGridLayout();
    if (Surface* sheet = GetPieceSheet(kShopBackground))
        BltFastToBackBuffer(rect.left, rect.top, sheet, GetPieceRect(kShopBackground), kBltFastKeyedWait);
    const uint8_t mode = ShopMode();
    for (uint8_t i = kShopClose; i <= kThumb2; ++i)
        if (i != kModeTitle) DrawControl(i);
    DrawCells(kFirstCell1, 1);
    DrawCells(kFirstCell2, 2);
    if (caption1 && caption1[0]) DrawTextGdi(caption1.get(), &controls[kCaption1].rect, kCaptionColour, 1, nullptr);
    if (caption2 && caption2[0]) DrawTextGdi(caption2.get(), &controls[kCaption2].rect, kCaptionColour, 1, nullptr);
    // Storing shows neither title nor total, which is why the loop above leaves the title out.
    if (mode != kStoreIn) {
        DrawControl(kModeTitle);
        DrawNumber(controls[kTotal].rect, total, kTotalDigits, 1);
    }
    DrawNumber(controls[kMoney].rect, money, kTotalDigits, 1);
    if (hovered != kNoControl) ShowHoveredItemInfo(hovered);
    else if (manager) itemMenus->infoBoxMenu.Close();
}
