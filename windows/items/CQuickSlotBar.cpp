/*
 * Keeps a list of shortcuts to equipped items, bag items and martial skills, draws the eight on
 * the shown page, and turns drops and use requests into list changes or actions on the item
 * windows. An entry stores a slot number, not the item itself, so moved items are followed by
 * comparing old and new slots while the player's record still holds the old ones. Setting,
 * clearing or swapping entries reports them to the server, while a list received from it is stored
 * without an echo. SetMenus has to come before drawing, dropping or using, because those paths
 * reach into the item windows.
 */
#include "windows/items/CQuickSlotBar.h"

#include <cstring>

#include "data/CItemTable.h"
#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Input.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/items/CActiveMoogongPanel.h"
#include "windows/items/CItemMenus.h"
#include "windows/items/WindowParts.h"
#include "world/CMyCharacter.h"
#include "world/ItemRules.h"

namespace {

constexpr uint8_t kPageIndicator = 1, kFirstSlot = 2, kLastSlot = 16;
constexpr int32_t kSlotSize = 29, kSlotTop = 99, kSlotPitch = 30;
constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr uint8_t kUseOnConfirmKind = 14;   // use kind asked with the OK/Cancel box first
constexpr uint8_t kFirstSpecialSlot = 13;    // 0-based martial-skill slot of the first special skill
constexpr uint8_t kSkillIndexLast = 17;
constexpr uint8_t kEquipmentIndexLast = 10, kBagIndexLast = 32;
constexpr uint8_t kSecondRingSlot = 8;       // 0-based equipment slot the first kind-9 control shows

// Piece numbers are handed out in runs that other code relies on: 0 is the background, 1 to 4 the
// page indicators, 5 to 7 the looks of the hide button and 8 to 17 the digits. Digit d is piece 8
// + d, so digit 3 is piece 11 and lies at x 12 to 16, y 20 to 25.
std::array<ImagePiece, CQuickSlotBar::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CQuickSlotBar::kPieceCount> t{};
    t[0] = {0, {0, 0, 41, 319}};
    for (int p = 1; p <= 4; ++p) t[size_t(p)] = {1, {20 * (p - 1), 0, 20 * p, 12}};
    for (int p = 5; p <= 7; ++p) t[size_t(p)] = {1, {80 + 12 * (p - 5), 0, 92 + 12 * (p - 5), 12}};
    for (int p = 8; p <= 17; ++p) t[size_t(p)] = {1, {4 * (p - 8), 20, 4 * (p - 8) + 4, 25}};
    return t;
}

std::array<Rect, CQuickSlotBar::kControlCount> BuildRects() {
    std::array<Rect, CQuickSlotBar::kControlCount> r{};
    r[CQuickSlotBar::kHideButton] = {14, 52, 26, 64};
    r[kPageIndicator] = {10, 72, 30, 84};
    // Slots take the even controls and each slot's count label takes the odd control after it, so
    // c / 2 - 1 is the row. Control 2 starts at y 99 and control 16 at 99 + 30 * 7 = 309. The
    // pitch is one pixel more than the slot size, which leaves a gap between neighbours.
    for (int c = kFirstSlot; c <= kLastSlot; c += 2) {
        const int32_t top = kSlotTop + kSlotPitch * (c / 2 - 1);
        r[size_t(c)] = {0, top, kSlotSize, top + kSlotSize};
        r[size_t(c + 1)] = {0, top + kSlotSize - 5, 10, top + kSlotSize};   // the count at the lower left
    }
    return r;
}

// Null while there is no local player, so callers test the result before they touch a slot.
CharacterRecord* PlayerRecord() { return LocalPlayer ? &LocalPlayer->record : nullptr; }

// Skill ids count from 1 and the table from 0, hence the subtraction. Both id 0 and an id without
// a record give type 0, so a caller that must tell a missing skill apart checks the table itself,
// as UseMoogongEntry does.
uint8_t SkillType(uint16_t skillId) {
    const MoogongSkillRecord* r = skillId ? TableMgr.GetMoogongSkill(int(skillId) - 1) : nullptr;
    return r ? r->type : 0;
}

}  // namespace

const std::array<ImagePiece, CQuickSlotBar::kPieceCount>& CQuickSlotBar::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CQuickSlotBar::kControlCount>& CQuickSlotBar::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CQuickSlotBar::CQuickSlotBar() {
    openId = kId;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CQuickSlotBar::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    SetLooks(kHideButton, 5, 6, 7);
    SetTooltipLine(kHideButton, 204);
    SetTooltipLine(kPageIndicator, 205);
    // Even controls become kind 2, which OnControlDown requires before it starts a drag. The odd
    // count labels get kind 4 and so cannot be dragged.
    for (uint8_t i = kFirstSlot; i < kControlCount; ++i) {
        SetControlKind(i, i % 2 == 0 ? 2 : 4);   // slots and labels are drawn by the bar
        SetTooltipLine(i, 206);
    }
    rect = {0, 48, 41, 367};
    // The indicator can be set once the controls and pieces are loaded, since ShowPage does
    // nothing without controls. It starts on page 0, the initial value of the page field.
    ShowPage(0);
    BuildEntries();
    return f;
}

// Position in the list fixes the page and the row: entry 19 gets page 19 / 8 = 2 and slot 19 % 8 =
// 3. The list is emptied first, so a repeated call still ends with 32 entries, all unused.
void CQuickSlotBar::BuildEntries() {
    entries.clear();
    for (uint8_t n = 0; n < kEntryCount; ++n) {
        QuickSlotEntry e;
        e.page = n / kPageSize;
        e.slotInPage = n % kPageSize;
        entries.push_back(e);
    }
}

// The result depends on the page field, so the same control names another entry after a page
// change. On page 2, control 6 gives 2 * 8 + 6 / 2 - 1 = 18. Count labels and the other controls
// give kNone, which is beyond the list and is therefore refused by the bounds checks of the entry
// methods.
uint8_t CQuickSlotBar::EntryFromControl(uint8_t control) const {
    if (control < kFirstSlot || control > kLastSlot || control % 2 != 0) return kNone;
    return uint8_t(page * kPageSize + control / 2 - 1);
}

// Overwrites whatever the entry held and reports it at once. Nothing here looks for duplicates;
// OnControlClick clears those before it calls this.
void CQuickSlotBar::SetEntry(uint8_t n, uint8_t kind, uint8_t index) {
    if (n >= entries.size()) return;
    entries[n].used = 1;
    entries[n].kind = kind;
    entries[n].index = index;
    SendEntry(n);
}

// The kind is reset along with the used mark because Draw and the Follow methods decide by kind
// and do not look at the mark.
void CQuickSlotBar::ClearEntry(uint8_t n) {
    if (n >= entries.size()) return;
    entries[n].used = 0;
    entries[n].kind = kQuickSlotNone;
    entries[n].index = 0;
    SendEntry(n);
}

// Only the reference is exchanged. The page and the slot in the page belong to the position and
// stay, and both positions are sent because both changed.
void CQuickSlotBar::SwapEntries(uint8_t a, uint8_t b) {
    if (a >= entries.size() || b >= entries.size()) return;
    std::swap(entries[a].used, entries[b].used);
    std::swap(entries[a].kind, entries[b].kind);
    std::swap(entries[a].index, entries[b].index);
    SendEntry(a);
    SendEntry(b);
}

// Sends the entry as it stands in the list, so the list has to be changed before the call. After
// the packet type come the same four bytes, in the same order, that LoadEntriesFromPacket reads
// for each record.
void CQuickSlotBar::SendEntry(uint8_t n) {
    if (n >= entries.size()) return;
    const QuickSlotEntry& e = entries[n];
    ByteWriter payload;
    payload.U16(packet::kQuickSlotEntry);
    payload.U8(n);
    payload.U8(uint8_t(e.used));
    payload.U8(e.kind);
    payload.U8(e.index);
    NetClient.Send(payload);
}

// Changes the indicator picture and nothing else; the page field, which selects the entries, is
// set by the caller. Page 0 uses piece 4 while pages 1 to 3 use the piece of their own number.
void CQuickSlotBar::ShowPage(uint8_t shownPage) {
    if (shownPage >= kPageCount || !controls) return;
    const uint8_t piece = shownPage == 0 ? 4 : shownPage;
    // All three looks get the same piece, so the indicator does not change under the mouse.
    SetPieceNormal(kPageIndicator, piece);
    SetPieceHover(kPageIndicator, piece);
    SetPiecePressed(kPageIndicator, piece);
}

// Works in two passes: the records are first decoded into a temporary list and copied only when
// all of them could be read, so a truncated packet leaves the bar as it was. Entries that the list
// does not mention keep their values. For 32 records the offset moves by 1 + 32 * 4 = 129 bytes.
bool CQuickSlotBar::LoadEntriesFromPacket(const uint8_t* body, uint32_t length, uint32_t* offset) {
    if (!body || !offset || *offset > length) return false;
    ByteReader in(body + *offset, length - *offset);
    const uint8_t count = in.U8();
    std::vector<QuickSlotWireEntry> list(count);
    for (QuickSlotWireEntry& w : list) {
        w.entry = in.U8();
        w.used = in.U8();
        w.kind = in.U8();
        w.index = in.U8();
    }
    if (!in.Ok()) return false;   // a list running past the body is refused whole
    for (const QuickSlotWireEntry& w : list) {
        // An entry number outside the bar skips that record, and the rest of the list is still
        // taken.
        if (w.entry >= entries.size()) continue;
        entries[w.entry].used = w.used;
        entries[w.entry].kind = w.kind;
        entries[w.entry].index = w.index;
    }
    *offset += uint32_t(in.Position());
    return true;
}

// The count is left out of the comparison on purpose, so a stack is still recognised after part of
// it was used or added to.
bool CQuickSlotBar::SameItem(const ItemSlot* a, const ItemSlot* b) {
    if (!a || !b) return false;
    return a->itemId == b->itemId && a->optionType == b->optionType && a->optionLevel == b->optionLevel;
}

// For each bag entry, looks up the item the old bag had in that slot and searches the new bag for
// it. An entry with index 3 whose item now lies at k = 6 becomes index 7. An item that is not
// found leaves the entry alone, and one that did not move causes no packet.
void CQuickSlotBar::FollowBagMoves(const ItemSlot* newBag, uint8_t newCount, const ItemSlot* oldBag, uint8_t oldCount) {
    if (!newBag || !oldBag) return;
    for (uint8_t n = 0; n < entries.size(); ++n) {
        const QuickSlotEntry& e = entries[n];
        // Index 0 would read before the array and an index above oldCount past its end, so both
        // are skipped before the subtraction below.
        if (e.kind != kQuickSlotBag || e.index == 0 || e.index > oldCount) continue;
        const ItemSlot* old = &oldBag[e.index - 1];
        for (uint8_t k = 0; k < newCount; ++k) {
            if (!SameItem(old, &newBag[k])) continue;
            if (k != e.index - 1) SetEntry(n, kQuickSlotBag, uint8_t(k + 1));
            break;
        }
    }
}

// Handles items that changed sides between equipment and bag, which alters the kind of the entry
// as well as its index. The old slots are read from the player's record, so it must run before the
// new ones are stored there; afterwards old and new would compare equal and nothing would be
// re-pointed.
void CQuickSlotBar::FollowEquipSwap(const ItemSlot* newEquipment, uint8_t equipmentCount, const ItemSlot* newBag,
                                    uint8_t bagCount) {
    const CharacterRecord* player = PlayerRecord();
    if (!newEquipment || !newBag || !player) return;
    for (uint8_t n = 0; n < entries.size(); ++n) {
        // This is a copy, so the kind and index tested below stay those from before SetEntry
        // rewrites the entry.
        const QuickSlotEntry e = entries[n];
        if (e.kind == kQuickSlotEquipped && e.index >= 1 && e.index <= equipmentCount &&
            e.index <= player->equipment.size()) {
            const ItemSlot* old = &player->equipment[e.index - 1];
            // The slot still holds the same item, so the entry is right and no search is needed.
            if (SameItem(old, &newEquipment[e.index - 1])) continue;
            for (uint8_t k = 0; k < bagCount; ++k)
                if (SameItem(old, &newBag[k])) {
                    SetEntry(n, kQuickSlotBag, uint8_t(k + 1));
                    break;
                }
        } else if (e.kind == kQuickSlotBag && e.index >= 1 && e.index <= bagCount && e.index <= player->bag.size()) {
            const ItemSlot* old = &player->bag[e.index - 1];
            if (SameItem(old, &newBag[e.index - 1])) continue;
            for (uint8_t k = 0; k < equipmentCount; ++k)
                if (SameItem(old, &newEquipment[k])) {
                    SetEntry(n, kQuickSlotEquipped, uint8_t(k + 1));
                    break;
                }
        }
    }
}

// Maps the window a drag began in to the kind of entry a drop would create. The inventory needs
// the control as well, because equipment and bag share that window. Windows that cannot supply an
// entry give kQuickSlotNone, which makes the drop do nothing.
uint8_t CQuickSlotBar::KindFromDragSource(uint8_t window, uint8_t control) const {
    switch (window) {
    case CInventoryMenu::kId:
        if (control >= 1 && control <= 9) return kQuickSlotEquipped;
        if (control >= CInventoryMenu::kFirstBagControl && control <= CInventoryMenu::kLastBagControl)
            return kQuickSlotBag;
        return kQuickSlotNone;
    case CMoogongMenu::kId: return kQuickSlotMoogong;
    case kId: return kQuickSlotBar;
    case CMoogongExMenu::kId: return kQuickSlotSpecialMoogong;
    default: return kQuickSlotNone;
    }
}

// Item and skill windows answer with a slot value, where 0 means there is nothing to refer to. The
// bar answers with an entry number that counts from 0, so there 0 is a valid result;
// OnControlClick therefore exempts the bar from its zero test.
uint8_t CQuickSlotBar::IndexFromDragSource(uint8_t window, uint8_t control) const {
    if (!manager) return 0;
    switch (window) {
    case CInventoryMenu::kId:
        return control >= 1 && control <= CInventoryMenu::kLastBagControl
                   ? uint8_t(itemMenus->inventoryMenu.GetSlotValue(control)) : 0;
    case CMoogongMenu::kId: return uint8_t(itemMenus->moogongMenu.GetSlotValue(control));
    case kId: return EntryFromControl(control);
    case CMoogongExMenu::kId:
        return control >= 3 && control <= 9 ? uint8_t(itemMenus->moogongExMenu.GetSlotValue(control)) : 0;
    default: return 0;
    }
}

// Returns the lowest matching entry across all pages, not just the shown one, or kNone. The item
// is looked up through the slot each entry names.
uint8_t CQuickSlotBar::FindItemEntry(uint16_t itemId) const {
    for (uint8_t n = 0; n < entries.size(); ++n) {
        const QuickSlotEntry& e = entries[n];
        if (e.kind != kQuickSlotBag && e.kind != kQuickSlotEquipped) continue;
        const ItemSlot* item = EntryItem(e);
        if (item && item->itemId == itemId) return n;
    }
    return kNone;
}

// Turns the 1-based index of an entry into a slot of the player's record. Skill entries, index 0
// and indexes beyond 10 for equipment or 32 for the bag give null. A slot that is empty still
// comes back as a pointer, so callers have to look at its id or count.
const ItemSlot* CQuickSlotBar::EntryItem(const QuickSlotEntry& e) const {
    const CharacterRecord* player = PlayerRecord();
    if (!player || e.index == 0) return nullptr;
    if (e.kind == kQuickSlotEquipped && e.index <= kEquipmentIndexLast) return &player->equipment[e.index - 1];
    if (e.kind == kQuickSlotBag && e.index <= kBagIndexLast) return &player->bag[e.index - 1];
    return nullptr;
}

// Releases entries whose item count fell to 0 or whose skill slot became empty. Each release is
// sent once, because a cleared entry is no longer used and is skipped on the next pass. An entry
// that resolves to no slot at all is kept.
void CQuickSlotBar::ClearVanishedEntries() {
    const CharacterRecord* player = PlayerRecord();
    if (!player) return;
    for (uint8_t n = 0; n < entries.size(); ++n) {
        const QuickSlotEntry& e = entries[n];
        if (!e.used) continue;
        bool gone = false;
        if (e.kind == kQuickSlotEquipped || e.kind == kQuickSlotBag) {
            const ItemSlot* item = EntryItem(e);
            gone = item && item->count == 0;
        } else if ((e.kind == kQuickSlotMoogong || e.kind == kQuickSlotSpecialMoogong) && e.index >= 1 &&
                   e.index <= kSkillIndexLast) {
            gone = player->MoogongAt(e.index) == 0;
        }
        if (gone) ClearEntry(n);
    }
}

void CQuickSlotBar::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    OfferControlMouse(*this, false);
    ClearVanishedEntries();
}

// Starts dragging the entry under the mouse. Empty entries return before BeginDrag, so no drag
// without content can begin, and the cursor icon is set only after the manager has accepted the
// drag.
void CQuickSlotBar::OnControlDown(uint8_t control) {
    if (!manager || GetControlKind(control) != 2) return;
    const uint8_t n = EntryFromControl(control);
    if (n >= entries.size() || !entries[n].used) return;
    const QuickSlotEntry& e = entries[n];
    const CharacterRecord* player = PlayerRecord();
    if (!player || !manager->BeginDrag(kId, control)) return;
    uint16_t icon = 0;
    bool item = false;
    if (const ItemSlot* slot = EntryItem(e)) {
        icon = slot->itemId;
        item = true;
    } else if ((e.kind == kQuickSlotMoogong || e.kind == kQuickSlotSpecialMoogong) && e.index <= kSkillIndexLast) {
        icon = player->MoogongAt(e.index);
    }
    if (manager->cursor) {
        // Item ids and skill ids are both passed as a plain icon number, so this flag tells the
        // cursor which of the two it has.
        manager->cursor->dragIsItem = item ? 1 : 0;
        manager->cursor->SetDragIcon(icon);
    }
}

// A click on a slot counts as the drop at the end of a drag. A drop from another window makes a
// new entry here, a drop from the bar itself swaps two entries, and every path that reaches the
// drop handling ends the drag.
void CQuickSlotBar::OnControlClick(uint8_t control) {
    if (!controls || control >= controlCount || controls[control].state != kControlClicked) return;
    if (control == kHideButton) {
        openId = 0;
        return;
    }
    if (!manager || control < kFirstSlot || control > kLastSlot || control % 2 != 0) return;
    if (!manager->dragActive) {
        manager->CancelDrag();
        return;
    }
    const uint8_t sourceWindow = manager->dragSourceWindow, sourceControl = manager->dragSourceControl;
    uint8_t kind = KindFromDragSource(sourceWindow, sourceControl);
    uint8_t index = IndexFromDragSource(sourceWindow, sourceControl);
    if (kind != kQuickSlotBar && index == 0) kind = kQuickSlotNone;   // a control with no slot behind it
    // Special skills follow the 13 ordinary ones in the record, so the window's value 1 becomes
    // index 14 and 4 becomes 17. Draw expects the same range for this kind.
    if (kind == kQuickSlotSpecialMoogong) index = uint8_t(kFirstSpecialSlot - 1 + index + 1);
    const uint8_t target = EntryFromControl(control);
    if (kind != kQuickSlotBar && kind != kQuickSlotNone) {
        // The same item or skill is never in the bar twice.
        for (uint8_t n = 0; n < entries.size(); ++n)
            if (entries[n].used && entries[n].kind == kind && entries[n].index == index) ClearEntry(n);
        SetEntry(target, kind, index);
    } else if (kind == kQuickSlotBar) {
        // The source is worked out with the page shown now, since the drag remembers just the
        // control. Dropping an entry on itself is ignored, which saves two needless packets.
        const uint8_t source = EntryFromControl(sourceControl);
        if (source != kNone && source != target) SwapEntries(source, target);
    }
    manager->CancelDrag();
}

// F1 to F4 select pages 0 to 3. Keys are ignored while a text field has the input, so typing does
// not turn the page.
void CQuickSlotBar::OnKeyDown(uint32_t virtualKey) {
    if (ImeInput.fieldId != kNoTextField) return;
    if (virtualKey < platform::input::VK_F1 || virtualKey >= platform::input::VK_F1 + kPageCount) return;
    page = uint8_t(virtualKey - platform::input::VK_F1);
    ShowPage(page);
}

void CQuickSlotBar::UseEntry(uint8_t n) {
    // Entries cannot be used while the non-player character menu or the trade menu is current.
    if (!manager || manager->currentMenu == CNpcMenu::kId || manager->currentMenu == kTradeMenuId) return;
    if (n >= entries.size() || !entries[n].used) return;
    const QuickSlotEntry& e = entries[n];
    switch (e.kind) {
    case kQuickSlotEquipped: UseEquippedEntry(e.index); break;
    case kQuickSlotBag: UseBagEntry(e.index); break;
    case kQuickSlotMoogong: UseMoogongEntry(e.index, false); break;
    case kQuickSlotSpecialMoogong: UseMoogongEntry(e.index, true); break;
    default: break;
    }
}

// Takes an equipped item off by replaying what the player would do by hand: a drag from its
// equipment control to the first free bag control, followed by a click there. The inventory thus
// applies its own checks and sends its own request.
void CQuickSlotBar::UseEquippedEntry(uint8_t index) {
    CInventoryMenu& inventory = itemMenus->inventoryMenu;
    const CharacterRecord* player = PlayerRecord();
    if (!player || inventory.requestPending || index < 1 || index > kEquipmentIndexLast) return;
    const ItemSlot& item = player->equipment[index - 1];
    const ItemRecord* r = item.itemId ? TableMgr.FindItem(int(item.itemId) - 1) : nullptr;
    if (!r || r->kind < 2 || r->kind > 9) return;
    const uint8_t bagControl = inventory.FirstFreeBagControl(CInventoryMenu::kBag);
    if (bagControl == 0) return;   // the bag is full
    uint8_t equipControl = 0;
    // The inventory is asked which control shows this slot, because control numbers and equipment
    // slots need not match. If no control shows it, there is nothing to drag from.
    for (uint8_t c = 1; c <= 9; ++c)
        if (inventory.GetSlotValue(c) == index) equipControl = c;
    if (equipControl == 0) return;
    manager->CancelDrag();
    manager->BeginDrag(CInventoryMenu::kId, equipControl);
    // The click handler is called directly, so the clicked state that a real mouse release would
    // have left is set beforehand.
    inventory.SetControlState(bagControl, kControlClicked);
    inventory.OnControlClick(bagControl);
}

// The item's kind decides: 2 to 9 are equipped, 10 is sent as a use request, 14 is used directly
// or after a question, and other kinds do nothing. A pending inventory request blocks them all.
void CQuickSlotBar::UseBagEntry(uint8_t index) {
    CInventoryMenu& inventory = itemMenus->inventoryMenu;
    const CharacterRecord* player = PlayerRecord();
    if (!player || inventory.requestPending || index < 1 || index > kBagIndexLast) return;
    const ItemSlot& item = player->bag[index - 1];
    if (item.itemId == 0 || item.count == 0) return;
    const ItemRecord* r = TableMgr.FindItem(int(item.itemId) - 1);
    if (!r) return;
    if (r->kind >= 2 && r->kind <= 9) return EquipBagEntry(index, r->kind);
    if (r->kind == 10) return SendUseItem(index, &item);
    if (r->kind != 14) return;
    // Such an item is not used here. Its inventory control is stored in the scene flags and the
    // OK/Cancel box is opened, so the use waits for the player's answer.
    if (int16_t(r->attributes[0]) == kUseOnConfirmKind) {
        const uint8_t control = inventory.ControlOfSlot(&index, CInventoryMenu::kBag);
        if (manager->scene)
            if (CSceneFlags* flags = manager->scene->SceneFlags()) flags->itemQuestionSlot = control;
        if (manager->msgBoxes && manager->msgBoxes->text)
            manager->msgBoxes->text->Open(MSGBoxOkCencelText::kUseAskedItem);
        return;
    }
    // The record itself is not const; the cast merely removes the const that this function's own
    // pointer added.
    UseBagItem(&inventory, index, const_cast<ItemSlot*>(&item));
}

void CQuickSlotBar::EquipBagEntry(uint8_t bagIndex, uint8_t itemKind) {
    const CharacterRecord* player = PlayerRecord();
    if (!manager || !player || itemKind < 2 || itemKind > 9) return;
    manager->CancelDrag();
    uint8_t control = CInventoryMenu::kControlOfKind[itemKind];
    // Kind 9 has two controls. When the slot behind the first is occupied, the item goes to
    // control 9 instead.
    if (itemKind == 9 && player->equipment[kSecondRingSlot].itemId != 0) control = 9;
    // The drag only puts the inventory into its dragging state, so it starts from the first bag
    // control whatever the slot. The real slot is passed on as bagIndex.
    manager->BeginDrag(CInventoryMenu::kId, CInventoryMenu::kFirstBagControl);
    itemMenus->inventoryMenu.EquipFromBag(bagIndex, control);
}

// Picks one of two active slots from the skill's type. Ordinary skills of type 8 or 9 go to slot 1
// and the others to slot 0. Special skills above type 14 go to slot 0 and types 9 to 14 to slot 1,
// while lower types are not activated.
void CQuickSlotBar::UseMoogongEntry(uint8_t index, bool special) {
    const CharacterRecord* player = PlayerRecord();
    if (!player || index < 1 || index > kSkillIndexLast) return;
    const uint16_t skill = player->MoogongAt(index);
    if (!skill || !TableMgr.GetMoogongSkill(int(skill) - 1)) return;
    const uint8_t type = SkillType(skill);
    uint8_t slot;
    if (!special) slot = type == 8 || type == 9 ? 1 : 0;
    else if (type > 14) slot = 0;
    else if (type >= 9) slot = 1;
    else return;
    PutActiveMoogong(index, slot, special);
}

// Paints from back to front: background, controls, help text, then the entries of the shown page.
// Later blits cover earlier ones, so the tints must come before the item icon that lies on them.
void CQuickSlotBar::Draw() {
    if (pieces && sheets[0]) BltFastToBackBuffer(rect.left, rect.top, sheets[0], &pieces[0].rect, kBltFastKeyedWait);
    CUIWindow::Draw();
    if (manager && hovered < controlCount && controls) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    const CharacterRecord* player = PlayerRecord();
    if (!manager || !player || !controls) return;
    CInventoryMenu& inventory = itemMenus->inventoryMenu;
    for (uint8_t k = 0; k < kPageSize; ++k) {
        const uint8_t n = uint8_t(page * kPageSize + k);
        if (n >= entries.size()) break;
        const QuickSlotEntry& e = entries[n];
        // Row k belongs to slot control 2k + 2, the inverse of EntryFromControl, and its count
        // label is the next control.
        const uint8_t c = uint8_t(2 * k + 2);
        const int32_t l = controls[c].rect.left, t = controls[c].rect.top;
        if (const ItemSlot* item = EntryItem(e)) {
            auto piece = [&](uint8_t p) {
                Surface* sheet = inventory.GetPieceSheet(p);
                const Rect* src = inventory.GetPieceRect(p);
                if (sheet && src) BltFastToBackBuffer(l, t, sheet, src, kBltFastKeyedWait);
            };
            if (item->itemId != 0 && CanUseItem(item) != 0) piece(CInventoryMenu::kUnusableTint);
            if (ItemHasOption3Level20(*item)) piece(CInventoryMenu::kGlowTint);
            manager->DrawItemIcon(item->itemId, l, t, BackBuffer);
            // Only bag items have a count to show; an equipped item passes 0.
            const uint32_t count = e.kind == kQuickSlotBag ? item->count : 0;
            DrawNumber(controls[c + 1].rect, count, kFirstDigitPiece, 0);
        } else if (e.kind == kQuickSlotMoogong && e.index >= 1 && e.index <= 16) {
            manager->DrawSkillIcon(player->MoogongAt(e.index), l, t, BackBuffer);
        } else if (e.kind == kQuickSlotSpecialMoogong && e.index > kFirstSpecialSlot && e.index <= kSkillIndexLast) {
            manager->DrawSkillIcon(player->MoogongAt(e.index), l, t, BackBuffer);
        }
    }
}
