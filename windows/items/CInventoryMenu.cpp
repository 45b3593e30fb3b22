/*
 * Runs the inventory window: it draws the worn and carried items, turns clicks, drags and double
 * clicks into requests to the server, and writes the server's answers back into the player's
 * record. Slot controls carry a one-based slot number in pieceNormal, and scrolling the bag shifts
 * those numbers instead of moving controls, so code here goes from control to slot value to
 * ItemSlot pointer. BindSlots must have found a player record before the slots hold anything.
 * Equip, take-off and move requests change nothing locally; the items change when OnPacket
 * receives the answer, which also clears requestPending. Stone upgrades share their state with
 * itemUpgradeMenu, and the flash played here ends by asking that window to show the result.
 */
#include "windows/items/CInventoryMenu.h"

#include "data/CItemTable.h"
#include "data/CTableMgr.h"
#include "data/ItemPrices.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "ui/CNoticeBox.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"
#include "windows/items/CItemMenus.h"
#include "world/CCharacter.h"
#include "world/CSceneLink.h"

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr int32_t kInfoBoxFromRight = 175;
// Everything stays left of the menu bar and above the skill panel, which are drawn over the window.
constexpr int32_t kBagLeft = 466, kBagTop = 196, kBagPitch = 33, kSlotSize = 29;
// Values of CCharacter::action. PlayerBusy refuses equipment changes during the attack and the two
// item actions, and a stone can be picked up only in the idle one.
constexpr uint8_t kIdleAction = 1, kAttackAction = 3, kItemActionA = 11, kItemActionB = 12;
constexpr uint8_t kStoneKind = 22, kBookKind = 18, kExtraBookKind = 19, kStatBookKind = 20, kUsableKind = 14;
constexpr int32_t kStatBookThreshold = 55;
constexpr uint8_t kWrongKindBox = 10, kOptionsAtMaxBox = 11, kFourOptionsBox = 12, kNothingToRaiseBox = 19;

// Text lines of the refusals.
constexpr int kBusyLine = 132, kBagFullLine = 133, kPkModeLine = 145, kCombatLine = 146;
constexpr int kNoExtraMatchLine = 552, kNoExtraSkillLine = 553, kStatsTooLowLine = 567, kStoneRefusedLine = 578;
constexpr int kFirstUseAnswerLine = 141;
// By CanUseItem code 1..9 (3 never comes), and by CanLearnMoogongBook code 1..5.
constexpr int kRequirementLine[10] = {0, 134, 135, 136, 137, 138, 139, 140, 550, 551};
constexpr int kBookLine[6] = {0, 141, 142, 143, 144, 411};

// The information box's y by equipment control 1..9 and by bag row.
constexpr int32_t kInfoYOfEquipControl[10] = {0, 44, 44, 103, 120, 198, 153, 153, 103, 120};
// Indexed by the row on screen, not by the row within the whole bag, so scrolling does not change
// where the box appears.
constexpr int32_t kInfoYOfBagRow[4] = {4, 34, 66, 96};
// Equipment slots whose durability is watched.
constexpr uint8_t kWornSlots[4] = {2, 3, 6, 7};

bool IsEquipControl(uint8_t c) { return c >= CInventoryMenu::kFirstEquipControl && c <= CInventoryMenu::kLastEquipControl; }
bool IsBagControl(uint8_t c) { return c >= CInventoryMenu::kFirstBagControl && c <= CInventoryMenu::kLastBagControl; }

// Item ids are one-based and 0 marks an empty slot, while the table is searched from 0: id 1 asks
// for record 0. A null or empty slot gives null, which lets callers test the record alone.
const ItemRecord* RecordOf(const ItemSlot* item) {
    return item && item->itemId ? TableMgr.FindItem(item->itemId - 1) : nullptr;
}

// Each entry is a sheet index followed by the source rectangle on that sheet. The array starts
// zeroed, so a piece number not assigned here keeps an empty rectangle.
std::array<ImagePiece, CInventoryMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CInventoryMenu::kPieceCount> t{};
    t[CInventoryMenu::kBackground] = {0, {0, 0, 187, 370}};
    // The small pieces below what the world's labels keep on the same sheet.
    for (int k = 0; k < 3; ++k) {
        // The three states lie side by side, 15 pixels apart for the scroll buttons and 18 for the
        // close button. With k = 1 the hovered scroll-up picture spans x 215 to 228 and the
        // hovered close picture 218 to 234.
        const int32_t x = 200 + 15 * k;
        t[size_t(1 + k)] = {0, {x, 400, x + 13, 413}};   // scroll up: normal, hovered, pressed
        t[size_t(4 + k)] = {0, {x, 415, x + 13, 428}};   // scroll down
        t[size_t(8 + k)] = {0, {200 + 18 * k, 430, 216 + 18 * k, 446}};   // close
    }
    t[CInventoryMenu::kThumbPiece] = {0, {245, 400, 256, 400 + CInventoryMenu::kThumbHeight}};
    for (int k = 0; k < 4; ++k) {
        const int32_t x = 200 + 31 * k;
        t[size_t(11 + k)] = {0, {x, 450, x + kSlotSize, 450 + kSlotSize}};   // tints 11..14
    }
    // The flash frames, two columns on the last sheet beside what the system window keeps there.
    for (int k = 0; k <= CInventoryMenu::kLastFlash - CInventoryMenu::kFirstFlash; ++k) {
        // Frames run left to right, then down, in cells of 55 pixels: frame k = 3 lies at x 255, y
        // 55.
        const int32_t x = 200 + 55 * (k % 2), y = 55 * (k / 2);
        t[size_t(CInventoryMenu::kFirstFlash + k)] = {3, {x, y, x + 55, y + 55}};
    }
    return t;
}

// Rectangles are in the coordinates of the window's design position, the same space as the rect
// that Create sets before AlignRight.
std::array<Rect, CInventoryMenu::kControlCount> BuildRects() {
    std::array<Rect, CInventoryMenu::kControlCount> r{};
    r[CInventoryMenu::kClose] = {590, 4, 606, 20};
    // The body's nine places: three rows of three.
    for (int c = 0; c < 9; ++c) {
        // The places are numbered by row from control 1: c = 4 is the middle one, control 5, at x
        // 518, y 95.
        const int32_t x = 468 + 50 * (c % 3), y = 40 + 55 * (c / 3);
        r[size_t(1 + c)] = {x, y, x + kSlotSize, y + kSlotSize};
    }
    for (int c = 0; c < 16; ++c) {
        // A pitch of 33 with slots of 29 leaves gaps of 4 pixels. With c = 5 the slot is in the
        // second row and second column, at x 499, y 229.
        const int32_t x = kBagLeft + kBagPitch * (c % 4), y = kBagTop + kBagPitch * (c / 4);
        r[size_t(CInventoryMenu::kFirstBagControl + c)] = {x, y, x + kSlotSize, y + kSlotSize};
    }
    // Both scroll buttons above the track: below it the skill panel covers the window.
    r[CInventoryMenu::kScrollUp] = {596, kBagTop - 16, 609, kBagTop - 3};
    r[CInventoryMenu::kScrollDown] = {596, kBagTop - 1, 609, kBagTop + 12};
    // At scroll 0 the thumb's bottom edge sits on the track's top.
    r[CInventoryMenu::kThumb] = {597, CInventoryMenu::kTrackTop - CInventoryMenu::kThumbHeight, 608,
                                 CInventoryMenu::kTrackTop};
    return r;
}

}  // namespace

// The table is built at the first call and kept for the life of the program, so the returned
// reference stays valid.
const std::array<ImagePiece, CInventoryMenu::kPieceCount>& CInventoryMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CInventoryMenu::kControlCount>& CInventoryMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

// Body items count as usable until the server sends its flags, otherwise they would be drawn with
// the unusable tint before the first equipment answer.
CInventoryMenu::CInventoryMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
    usable.fill(1);
}

// The layout has to be loaded before the loop, which fills in what each control shows. For slot
// controls pieceNormal is a slot number rather than a picture, and buttons get a picture for each
// of their three states.
platform::text::Font CInventoryMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            if (IsEquipControl(i)) {
                c.kind = 2;
                c.pieceNormal = kSlotOfControl[i];
                SetTooltipLine(i, 119 + i - kFirstEquipControl);
            } else if (IsBagControl(i)) {
                c.kind = 2;
                c.pieceNormal = uint16_t(i - kFirstBagControl + 1);
                SetTooltipLine(i, 128);
            } else if (i == kClose) {
                c.pieceNormal = 8; c.pieceHover = 9; c.piecePressed = 10;
            } else if (i == kScrollUp) {
                c.pieceNormal = 1; c.pieceHover = 2; c.piecePressed = 3;
                SetTooltipLine(i, 129);
            } else if (i == kScrollDown) {
                c.pieceNormal = 4; c.pieceHover = 5; c.piecePressed = 6;
                SetTooltipLine(i, 130);
            } else {
                c.pieceNormal = c.pieceHover = c.piecePressed = kThumbPiece;
                SetTooltipLine(i, 131);
            }
        }
    // The bag controls were just numbered from slot 1, so the scroll offset must start at 0 to
    // agree with them.
    bagScroll = 0;
    rect = {453, 0, 640, 370};
    AlignRight();
    BindSlots();
    return f;
}

// The pointers lead into the player's record, which this window does not own, so they are dropped
// and nothing is freed. Clearing flashControl keeps StepSlotAnimation from going on with a flash
// after the release.
void CInventoryMenu::Release() {
    bag.fill(nullptr);
    equipment.fill(nullptr);
    flashControl = 0;
    CUIWindow::Release();
}

// The slots are bound again at each opening, since the window may have been created before a
// player record existed or the scene may hold another one by now.
void CInventoryMenu::Open() {
    openId = kId;
    BindSlots();
    ResetBagScroll();
}

// The information box describes a slot of this window, so it is closed along with it.
void CInventoryMenu::Close() {
    ResetBagScroll();
    openId = 0;
    if (manager) itemMenus->infoBoxMenu.Close();
}

// Either all pointers are set or all are null, because they depend on the same player record. The
// packet readers rely on this when they test the first pointer alone.
void CInventoryMenu::BindSlots() {
    CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    for (size_t i = 0; i < bag.size(); ++i) bag[i] = player ? &player->bag[i] : nullptr;
    for (size_t i = 0; i < equipment.size(); ++i) equipment[i] = player ? &player->equipment[i] : nullptr;
}

// The index is zero-based, unlike the slot numbers in controls and packets, so callers subtract 1
// first. An index past the end or an unknown kind gives null, and so does a slot that is not
// bound.
ItemSlot* CInventoryMenu::GetSlot(uint8_t index, uint8_t slotKind) {
    if (slotKind == kBag && index < bag.size()) return bag[index];
    if (slotKind == kEquipment && index < equipment.size()) return equipment[index];
    return nullptr;
}

// Slot numbers are one-based here and in the two lookups below. Slot 0 is caught before the
// subtraction, which would wrap it to 255; it yields 0, as do an unbound slot and one past the
// end.
uint16_t CInventoryMenu::GetBagItemId(uint8_t slot) {
    const ItemSlot* s = slot ? GetSlot(uint8_t(slot - 1), kBag) : nullptr;
    return s ? s->itemId : 0;
}

uint16_t CInventoryMenu::GetEquipItemId(uint8_t slot) {
    const ItemSlot* s = slot ? GetSlot(uint8_t(slot - 1), kEquipment) : nullptr;
    return s ? s->itemId : 0;
}

uint32_t CInventoryMenu::GetBagItemCount(uint8_t slot) {
    const ItemSlot* s = slot ? GetSlot(uint8_t(slot - 1), kBag) : nullptr;
    return s ? s->count : 0;
}

// The leading :: is needed in these forwarding methods: without it the name would find the member
// itself and the call would recurse without end.
uint8_t CInventoryMenu::PutItemInBag(const ItemSlot* item, uint8_t slot) { return ::PutItemInBag(item, slot); }

void CInventoryMenu::DiscardItem(uint8_t slot, uint32_t amount) { ::DiscardItem(slot, amount); }

void CInventoryMenu::UseItemRequiringMoogong(uint8_t bagSlot, ItemSlot* item) { ::UseItemRequiringMoogong(bagSlot, item); }

uint8_t CInventoryMenu::CanLearnMoogongBook(const ItemSlot* book) { return ::CanLearnMoogongBook(book); }

int32_t CInventoryMenu::FindExtraMoogongForBook(const ItemSlot* item) { return ::FindExtraMoogongForBook(item); }

// The upper bound guards the narrowing to 8 bits: a value of 257 would otherwise turn into index 0
// and return the first slot. Controls that are neither body nor bag give null.
ItemSlot* CInventoryMenu::SlotOfControl(uint8_t control) {
    const uint16_t v = GetSlotValue(control);
    if (v < 1 || v > 0xFF) return nullptr;
    if (IsEquipControl(control)) return GetSlot(uint8_t(v - 1), kEquipment);
    if (IsBagControl(control)) return GetSlot(uint8_t(v - 1), kBag);
    return nullptr;
}

// With no player in the scene the answer is false, so callers that need a character have to check
// for one themselves.
bool CInventoryMenu::PlayerBusy() const {
    const CCharacter* p = SceneLink().Player();
    return p && (p->action == kItemActionA || p->action == kItemActionB || p->action == kAttackAction);
}

void CInventoryMenu::Notice(int line) {
    if (manager && manager->scene) manager->scene->ShowNoticeLine(line);
}

void CInventoryMenu::OpenOkBox(uint8_t kind) {
    if (manager && manager->msgBoxes && manager->msgBoxes->okText) manager->msgBoxes->okText->Open(kind, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Mouse.

void CInventoryMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // The flash advances by the frame time whether or not a control is hovered, and even while a
    // modal box is up or a request is pending.
    StepSlotAnimation();
    // Controls stay silent behind a modal box and while the server still owes an answer, so no
    // second change starts from slots about to be rewritten. Of several flags set together only
    // the first match acts, with the double click ahead of the single one.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending) {
        if (flags & kMouseLeftDouble) OnControlDoubleClick(hovered);
        else if (flags & kMouseLeftUp) OnControlClick(hovered);
        else if (flags & kMouseLeftDown) OnControlDown(hovered);
        else if (flags & kMouseRightUp) OnControlRightClick(hovered);
    }
    // This has to come after the click handling above, which is where a slot under the cursor
    // takes the drop.
    if (manager && manager->dragActive && IsLeftReleasedInside()) manager->CancelDrag();   // a drop nothing took
    UpdateDurabilityWarnings();
}

// Pressing on a filled slot begins a drag with the control as its source. While an upgrade stone
// waits for its target no item drag may start, as both would claim the next click.
void CInventoryMenu::OnControlDown(uint8_t control) {
    if (!manager || itemMenus->itemUpgradeMenu.dropPending) return;
    if (!IsEquipControl(control) && !IsBagControl(control)) return;
    const ItemSlot* item = SlotOfControl(control);
    if (!item || item->itemId == 0) return;
    manager->BeginDrag(kId, control);
    if (manager->cursor) manager->cursor->SetDragIcon(item->itemId);
}

// The checks on controls and manager here cover DropOnBody and DropInBag too, which use the
// manager without testing it.
void CInventoryMenu::OnControlClick(uint8_t control) {
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked || !manager) return;
    if (control == kClose) manager->CloseMenu(kId);
    else if (control == kScrollUp) { if (bagScroll > 0) ScrollBag(false); }
    else if (control == kScrollDown) { if (bagScroll < kMaxScroll) ScrollBag(true); }
    else if (IsEquipControl(control)) DropOnBody(control);
    else if (IsBagControl(control)) DropInBag(control);
}

// Moves the view by one row. The rule to keep is that a bag control's value equals its position
// counted from 1 plus bagScroll, so both change by the same amount. There is no range check here:
// callers compare bagScroll with 0 or kMaxScroll first.
void CInventoryMenu::ScrollBag(bool down) {
    for (uint8_t c = kFirstBagControl; c <= kLastBagControl; ++c)
        controls[c].pieceNormal = uint16_t(down ? controls[c].pieceNormal + kRowSlots : controls[c].pieceNormal - kRowSlots);
    bagScroll = uint8_t(down ? bagScroll + kRowSlots : bagScroll - kRowSlots);
    // The thumb's place is worked out in rows, hence the divisions by kRowSlots.
    PositionScrollThumb(kThumb, kTrackTop, kTrackBottom, bagScroll / kRowSlots, kMaxScroll / kRowSlots, kThumbHeight,
                        down ? 2 : 1, 1);
}

void CInventoryMenu::PlaceThumbAtTop() {
    PositionScrollThumb(kThumb, kTrackTop, kTrackBottom, 0, kMaxScroll / kRowSlots, kThumbHeight, 1, 1);
}

// An item is put on only when it was dragged from this window's bag; any other drag ends without
// effect. The source is passed on as a slot value, because with a scrolled bag the control number
// alone does not tell the slot.
void CInventoryMenu::DropOnBody(uint8_t control) {
    if (manager->dragActive) {
        const uint8_t source = manager->dragSourceControl;
        if (PlayerBusy()) Notice(kBusyLine);
        else if (manager->dragSourceWindow == kId && IsBagControl(source))
            EquipFromBag(uint8_t(GetSlotValue(source)), control);
        manager->CancelDrag();
    }
    if (manager->IsUpgradeDragging()) UpgradeDrop(0, uint8_t(GetSlotValue(control)));
}

void CInventoryMenu::DropInBag(uint8_t control) {
    if (manager->dragActive) {
        const uint8_t sourceWindow = manager->dragSourceWindow, source = manager->dragSourceControl;
        const uint8_t target = uint8_t(GetSlotValue(control));
        // An entry dragged from the quick slot bar onto the bag is just cleared there. No item
        // moves, so nothing is sent to the server.
        if (sourceWindow == CQuickSlotBar::kId) {
            CQuickSlotBar& bar = itemMenus->quickSlotBar;
            bar.ClearEntry(bar.EntryFromControl(source));
        } else if (sourceWindow == kId && IsBagControl(source) && source != control) {
            manager->SetDragTarget(kId, control);
            manager->SaveDrag();
            ByteWriter move;
            move.U16(packet::kItemMove);
            move.U8(uint8_t(GetSlotValue(source)));
            move.U8(target);
            SendRequestOnce(move);
        } else if (sourceWindow == kId && IsEquipControl(source)) {
            const ItemSlot* worn = SlotOfControl(source);
            if (PlayerBusy()) {
                Notice(kBusyLine);
            } else if (worn && CountFreeBagSlots(worn->itemId) > 0) {
                // The server picks the bag slot when the one dropped on is taken.
                manager->SetDragTarget(kId, control);
                manager->SaveDrag();
                ByteWriter off;
                // The packet type names the body place, the first byte tells the direction and the
                // second is the bag slot. 0 takes the item off, while EquipFromBag sends 1 to put
                // it on.
                off.U16(GetEquipPacketType(source));
                off.U8(0);
                off.U8(target);
                SendRequestOnce(off);
            } else {
                Notice(kBagFullLine);
            }
        }
        manager->CancelDrag();
    }
    // A stone drag is tracked apart from item drags, so it is tested on its own. Container 1
    // stands for the bag and 0, in DropOnBody, for the body.
    if (manager->IsUpgradeDragging()) UpgradeDrop(1, uint8_t(GetSlotValue(control)));
}

// Sends the request to wear a bag item, given its one-based slot and the body control to put it
// on. Every check that fails returns before the packet is built, and the item stays in the bag
// until the server answers.
void CInventoryMenu::EquipFromBag(uint8_t bagSlot, uint8_t control) {
    if (!manager) return;
    if (PlayerBusy()) {
        Notice(kBusyLine);
        manager->CancelDrag();
        return;
    }
    const ItemSlot* item = bagSlot ? GetSlot(uint8_t(bagSlot - 1), kBag) : nullptr;
    const ItemRecord* record = RecordOf(item);
    if (!record || !IsEquipControl(control)) return;
    uint16_t accepted = GetSlotValue(control);
    // Kind 9 has two places: with the first taken, the second takes it too.
    if (record->kind == 9 && equipment[8] && equipment[8]->itemId != 0) accepted = GetSlotValue(8);
    // An item fits where its kind equals the slot value of the control, so kind and equipment slot
    // share one numbering.
    if (record->kind != accepted) return;
    // The target must be set before the packet is built, because the packet type is taken from
    // dragTargetControl. The saved drag is cleared when the answer reaches UpdateBagFromPacket.
    manager->SetDragTarget(kId, control);
    manager->SaveDrag();
    // Code 0 means the player meets the requirements. Other codes pick the refusal text, and the
    // size test keeps a code beyond the table from reading past it, in which case no text is
    // shown.
    const uint8_t code = CanUseItem(item);
    if (code == 0) {
        ByteWriter on;
        on.U16(GetEquipPacketType(manager->dragTargetControl));
        on.U8(1);
        on.U8(bagSlot);
        SendRequestOnce(on);
    } else if (code < std::size(kRequirementLine)) {
        Notice(kRequirementLine[code]);
    }
    manager->CancelDrag();
}

// Checks whether the waiting stone may work on the slot it was dropped on, then hands over to the
// upgrade window. The drag ends first, so a refused drop leaves no stone on the cursor.
void CInventoryMenu::UpgradeDrop(uint8_t container, uint8_t slotValue) {
    manager->CancelUpgradeDrag();
    ItemSlot* item = slotValue ? GetSlot(uint8_t(slotValue - 1), container == 0 ? kEquipment : kBag) : nullptr;
    if (!item || item->itemId == 0) return;
    const ItemRecord* record = RecordOf(item);
    // Only kinds 2 to 9, the wearable ones, can be upgraded. A refusal gives up the mouse capture
    // taken when the stone was picked up, before the message box opens.
    if (!record || record->kind < 2 || record->kind > 9) {
        MouseCaptureId = 0;
        OpenOkBox(kWrongKindBox);
        return;
    }
    CItemUpgradeMenu& upgrade = itemMenus->itemUpgradeMenu;
    // Mode 1 is refused once the item has four options. Mode 2 is refused when nothing can be
    // raised, and the message then depends on whether the item has valid options that are at their
    // maximum or none to raise.
    if (upgrade.mode == 1) {
        if (CountItemOptions(item) == 4) {
            MouseCaptureId = 0;
            OpenOkBox(kFourOptionsBox);
            return;
        }
    } else if (upgrade.mode == 2) {
        if (ItemOptionsAtMax(item) != 0) {
            MouseCaptureId = 0;
            OpenOkBox(CountValidItemOptions(item) != 0 ? kOptionsAtMaxBox : kNothingToRaiseBox);
            return;
        }
    } else {
        return;
    }
    // The target has to be stored before the window opens. StartSlotAnimation later reads
    // container and itemSlot again to find the control to flash.
    upgrade.container = container;
    upgrade.itemSlot = slotValue;
    upgrade.item = item;
    upgrade.Open();
    MouseCaptureId = CItemUpgradeMenu::kId;
}

// Uses a bag item according to its kind: at once, after a question, or by picking it up as an
// upgrade stone. Body slots do not react, and nothing happens while a stone is already waiting for
// a target.
void CInventoryMenu::OnControlRightClick(uint8_t control) {
    if (!manager || !IsBagControl(control) || itemMenus->itemUpgradeMenu.dropPending) return;
    const uint8_t slot = uint8_t(GetSlotValue(control));
    ItemSlot* item = SlotOfControl(control);
    const ItemRecord* record = RecordOf(item);
    const CCharacter* player = SceneLink().Player();
    if (!record || !player) return;
    MSGBoxOkCencelText* question = manager->msgBoxes ? manager->msgBoxes->text : nullptr;
    switch (record->kind) {
    case 10:
    case 21: SendUseItem(slot, item); break;
    case kUsableKind:
        // Most items of this kind are used straight away. The one with the questioned attribute
        // first needs both PK mode and combat mode off, and then the player's consent.
        if (record->attributes[0] != kQuestionedUseKind) {
            UseBagItem(slot, item);
        } else if (player->pkMode != 0) {
            Notice(kPkModeLine);
        } else if (player->combatMode != 0) {
            Notice(kCombatLine);
        } else if (question) {
            // What is remembered is the control number, whereas the other questions below are
            // given the slot number and the item.
            if (CSceneFlags* flags = manager->scene ? manager->scene->SceneFlags() : nullptr) flags->itemQuestionSlot = control;
            question->Open(MSGBoxOkCencelText::kUseAskedItem);
        }
        break;
    case kBookKind: {
        const uint8_t code = CanLearnMoogongBook(item);
        if (code != 0) Notice(code < std::size(kBookLine) ? kBookLine[code] : 0);
        else if (question) question->Open(MSGBoxOkCencelText::kUseSkillBook, slot, item);
        break;
    }
    case kExtraBookKind: {
        const int32_t skill = FindExtraMoogongForBook(item);
        // A positive result is the skill found. -1 means that no skill matches the book, and any
        // other result gets the second refusal text.
        if (skill > 0) { if (question) question->Open(MSGBoxOkCencelText::kLearnFromExtraBook, slot, item); }
        else Notice(skill == -1 ? kNoExtraMatchLine : kNoExtraSkillLine);
        break;
    }
    case kStatBookKind: {
        int32_t sum = 0;
        for (int16_t s : player->record.stats) sum += s;
        // The sum must exceed the threshold: a total of 55 is refused and 56 brings up the
        // question.
        if (sum > kStatBookThreshold) { if (question) question->Open(MSGBoxOkCencelText::kReadStatBook, slot, item); }
        else Notice(kStatsTooLowLine);
        break;
    }
    case kStoneKind: {
        if (player->action != kIdleAction || player->combatMode != 0) {
            Notice(kStoneRefusedLine);
            break;
        }
        // An earlier stone drag is ended before the new one fills in its own state, so the two
        // cannot mix.
        manager->CancelUpgradeDrag();
        const uint16_t mode = record->effectValues[0];
        // The two modes are the ones UpgradeDrop knows how to check, so a stone with another value
        // is not picked up.
        if (mode != 1 && mode != 2) break;
        CItemUpgradeMenu& upgrade = itemMenus->itemUpgradeMenu;
        // From here on dropPending blocks new drags, right clicks and double clicks in this
        // window, leaving the next click on a slot free to choose the stone's target.
        upgrade.dropPending = 1;
        upgrade.stoneSlot = slot;
        upgrade.mode = mode;
        manager->BeginUpgradeDrag(kId, control);
        if (manager->cursor) manager->cursor->SetUpgradeDragIcon(item->itemId);
        MouseCaptureId = kId;
        break;
    }
    default: break;
    }
}

void CInventoryMenu::OnControlDoubleClick(uint8_t control) {
    if (!manager || itemMenus->itemUpgradeMenu.dropPending) return;
    // The first press of the double click may have begun a drag of its own, so it is dropped
    // before a new one starts.
    manager->CancelDrag();
    // Fast clicking on a scroll button arrives as double clicks; passing them on as clicks keeps
    // those scroll steps from being lost.
    if (control == kScrollUp || control == kScrollDown) {
        ClickControl(control);
        return;
    }
    const ItemSlot* item = SlotOfControl(control);
    if (!item || item->itemId == 0) return;
    if (IsEquipControl(control)) {
        manager->BeginDrag(kId, control);
        ClickControl(kFirstBagControl);   // off the body into the slot the first bag control shows
        return;
    }
    if (!IsBagControl(control)) return;
    manager->BeginDrag(kId, control);
    const ItemRecord* record = RecordOf(item);
    // The range test also protects the lookup in kControlOfKind, which is indexed by kind.
    if (!record || record->kind < 2 || record->kind > 9) return;
    uint8_t target = kControlOfKind[record->kind];
    // When equipment slot 9 is already filled, the item goes to the second place for this kind,
    // control 9. The click on the target then runs through DropOnBody like a drop made by hand.
    if (record->kind == 9 && equipment[8] && equipment[8]->itemId != 0) target = 9;
    ClickControl(target);
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void CInventoryMenu::Draw() {
    // Drawn from back to front: background, controls, item icons, flash. Moving the icons ahead of
    // the controls would let the controls paint over them.
    if (const Rect* src = GetPieceRect(kBackground))
        if (Surface* sheet = GetPieceSheet(kBackground)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t c = 0; c < kControlCount && controls; ++c) DrawControl(c);
    if (manager) {
        if (hovered < kControlCount && controls) {
            manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
            ShowHoveredSlotInfo(hovered);
        } else {
            itemMenus->infoBoxMenu.Close();
        }
    }
    DrawSlotIcons(kFirstBagControl, kLastBagControl);
    DrawSlotIcons(kFirstEquipControl, kLastEquipControl);
    if (flashControl && flashControl < kControlCount && controls && flashStep <= kLastFlash) {
        const Rect& at = controls[flashControl].rect;
        // A flash frame is 55 pixels wide and a slot 29, so it starts up and left of the slot to
        // surround it. For a slot at x 500 the frame covers 485 to 540; control 1 has its own
        // smaller offsets.
        const int32_t dx = flashControl == 1 ? -9 : -15, dy = flashControl == 1 ? -2 : -12;
        DrawTint(flashStep, Rect{at.left + dx, at.top + dy, at.right, at.bottom});
    }
}

// Only the left and top of the rectangle count: the piece is copied in its own size, without
// stretching. A missing piece or sheet draws nothing.
void CInventoryMenu::DrawTint(uint8_t piece, const Rect& at) {
    const Rect* src = GetPieceRect(piece);
    Surface* sheet = GetPieceSheet(piece);
    if (src && sheet) BltFastToBackBuffer(at.left, at.top, sheet, src, kBltFastKeyedWait);
}

void CInventoryMenu::DrawSlotIcons(uint8_t first, uint8_t last) {
    if (!controls) return;
    for (uint8_t c = first; c <= last; ++c) {
        const ItemSlot* item = SlotOfControl(c);
        if (!item || item->itemId == 0) continue;
        // A non-null item proves that the control's value is at least 1 and within the container,
        // so the index cannot wrap.
        const size_t v = GetSlotValue(c) - 1u;
        const Rect& at = controls[c].rect;
        const bool worn = IsBagControl(c) ? bagWarnings[v] == 1 : equipWarnings[v] == 1;
        // On the body the server's verdict counts, in the bag the client's own check.
        const bool unusable = IsBagControl(c) ? CanUseItem(item) != 0 : usable[v] == 0;
        // Several tints can apply to one slot, later ones over earlier ones, and the icon goes on
        // top so that it stays readable.
        if (worn) DrawTint(kWornTint, at);
        if (unusable) DrawTint(kUnusableTint, at);
        if (ItemHasOption3Level20(*item)) DrawTint(kGlowTint, at);
        if (manager) manager->DrawItemIcon(item->itemId, at.left, at.top, BackBuffer);
    }
}

void CInventoryMenu::ShowHoveredSlotInfo(uint8_t control) {
    if (!manager) return;
    CInfoBoxMenu& box = itemMenus->infoBoxMenu;
    ItemSlot* item = SlotOfControl(control);
    if (!item || item->itemId == 0) {
        box.Close();   // an empty slot shows nothing, not the last item hovered
        return;
    }
    const int32_t x = ScreenWidth - kInfoBoxFromRight;
    const uint32_t price = CNpcMenu::SellUnitPrice(item);   // what a shop pays before its rate
    if (IsEquipControl(control)) {
        box.ShowItem(x, kInfoYOfEquipControl[control], item, price);
        return;
    }
    // The seventh bag control is in the second row on screen and so uses y 34, whatever slot is
    // scrolled into it.
    const int32_t y = kInfoYOfBagRow[(control - kFirstBagControl) / kRowSlots];
    const ItemRecord* record = RecordOf(item);
    // A skill book shows the skill it teaches instead of the item itself. A book whose record
    // names no skill closes the box, so that the previous content does not linger.
    if (record && record->kind == kBookKind) {
        if (record->effectValues[0] != 0) box.ShowMoogong(x, y, record->effectValues[0], 2);
        else box.Close();
        return;
    }
    box.ShowItem(x, y, item, price);
}

// ---------------------------------------------------------------------------------------------
// Warnings and the flash.

void CInventoryMenu::UpdateDurabilityWarnings() {
    // 0.2 x maximum > durability, in whole numbers so no rounding moves the edge.
    auto worn = [](const ItemSlot& s, const ItemRecord* r) {
        // Both sides are the comparison multiplied by 10. With a maximum of 50 a durability of 9
        // warns, since 100 > 90, and 10 does not, since 100 > 100 is false.
        return uint8_t(r && uint32_t(r->maxDurability) * 2 > uint32_t(s.durability) * 10);
    };
    // The listed slots are one-based. An emptied slot keeps its old mark, which does no harm
    // because DrawSlotIcons skips empty slots before reading it.
    for (uint8_t slot : kWornSlots) {
        const ItemSlot* s = equipment[slot - 1u];
        if (s && s->itemId) equipWarnings[slot - 1u] = worn(*s, RecordOf(s));
    }
    for (size_t i = 0; i < bag.size(); ++i) {
        const ItemSlot* s = bag[i];
        if (!s || s->itemId == 0) continue;
        const ItemRecord* r = RecordOf(s);
        // Bag items of kinds that do not wear down get their mark cleared, as the slot may have
        // held a worn piece before.
        const bool watched = r && WearsDown(r->kind);
        bagWarnings[i] = watched ? worn(*s, r) : 0;
    }
}

// Begins the flash on the slot the upgrade window worked on, with stepTime seconds for each frame.
// The control is looked up once here, by the slot's place in the current view.
void CInventoryMenu::StartSlotAnimation(float stepTime) {
    if (!manager) return;
    const CItemUpgradeMenu& upgrade = itemMenus->itemUpgradeMenu;
    flashControl = FindControlOfSlot(upgrade.container, upgrade.itemSlot);
    flashStep = kFirstFlash;
    flashStepTime = stepTime;
    flashAccumulator = 0;
    // A slot scrolled out of view has nothing to flash; the result still has to be shown.
    if (flashControl == 0) itemMenus->itemUpgradeMenu.ShowResult();
}

void CInventoryMenu::StepSlotAnimation() {
    if (flashControl == 0) return;
    const float gathered = FrameSeconds + flashAccumulator;
    // At most one frame is advanced per call, however long the call was in coming. With a step of
    // 0.1 and calls 0.03 apart, 0.03, 0.06 and 0.09 are gathered, and the fourth call reaches 0.12
    // and moves on.
    if (gathered > flashStepTime) {
        ++flashStep;
        flashAccumulator -= flashStepTime;   // this frame's time is not carried over
    } else {
        flashAccumulator = gathered;
    }
    if (flashStep <= kLastFlash) return;
    // The state is cleared before the result is shown, so a new flash started from within
    // ShowResult would not be wiped out.
    flashControl = 0;
    flashStepTime = 0;
    flashStep = kFirstFlash;
    if (manager) itemMenus->itemUpgradeMenu.ShowResult();
}

// ---------------------------------------------------------------------------------------------
// Finding controls.

uint8_t CInventoryMenu::FindControlOfSlot(uint8_t container, uint8_t slotValue) {
    // Searches the controls as they are numbered now, so a bag slot outside the visible rows gives
    // 0. That can serve as "not found" because slot controls start at 1.
    const uint8_t first = container == 0 ? kFirstEquipControl : kFirstBagControl;
    const uint8_t last = container == 0 ? kLastEquipControl : kLastBagControl;
    for (uint8_t c = first; c <= last; ++c)
        if (GetSlotValue(c) == slotValue) return c;
    return 0;
}

void CInventoryMenu::ResetBagScroll() {
    if (!controls) return;
    // The offset is taken back out of each control before it is zeroed; the other order would
    // leave the controls showing the scrolled slots for good.
    for (uint8_t c = kFirstBagControl; c <= kLastBagControl; ++c)
        controls[c].pieceNormal = uint16_t(controls[c].pieceNormal - bagScroll);
    bagScroll = 0;
    PlaceThumbAtTop();
}

// Finds the control of a slot and, for the bag, scrolls the view until the slot is visible. With
// rows of four, slot 21 scrolls the bag by 8 and is then the 13th bag control, since 13 + 8 = 21.
// 0 means there is no such slot.
uint8_t CInventoryMenu::ControlOfSlot(const uint8_t* slot, uint8_t kind) {
    if (!slot || !controls) return 0;
    if (kind == kEquipment) return FindControlOfSlot(0, *slot);
    if (kind != kBag || *slot < 1 || *slot > kBagSlotCount) return 0;
    ResetBagScroll();
    while (*slot > bagScroll + 16u && bagScroll < kMaxScroll) ScrollBag(true);
    return uint8_t(*slot + kFirstBagControl - 1 - bagScroll);
}

uint8_t CInventoryMenu::FirstFreeBagControl(uint8_t kind) {
    if (kind != kBag) return 0;
    // The lowest empty slot wins and is scrolled into view by ControlOfSlot. With a full bag, or
    // one that is not bound, the view goes back to the top and 0 is returned.
    for (uint8_t s = 1; s <= kBagSlotCount; ++s)
        if (bag[s - 1u] && bag[s - 1u]->itemId == 0) return ControlOfSlot(&s, kBag);
    ResetBagScroll();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The server's answers.

bool CInventoryMenu::ReadBagSlots(const uint8_t* body, uint32_t length, uint32_t* position) {
    // Reads a count, then that many pairs of slot number and item, starting at *position. The
    // position moves on only when the whole list could be read, so on failure the caller still has
    // the old one.
    if (!position) return false;
    ByteReader in(body, length);
    in.Seek(*position);
    const uint8_t n = in.U8();
    // Room for 255 entries covers the largest count a single byte can announce, so the index needs
    // no further check.
    std::array<std::pair<uint8_t, ItemSlot>, 255> listed;
    for (uint8_t i = 0; i < n && in.Ok(); ++i) {
        listed[i].first = in.U8();
        listed[i].second = ItemSlot::Read(in);
    }
    if (!in.Ok()) return false;   // fewer entries than announced: dropped whole
    *position = uint32_t(in.Position());
    // Without a player record the list counts as read but is not stored.
    if (!bag[0]) return true;
    // Both states of the bag are kept, because the quick slot bar finds out where its items went
    // by comparing them. Slots not listed keep their content, numbers out of range are ignored,
    // and of two entries for one slot the later wins.
    std::array<ItemSlot, kBagSlotCount> before, after;
    for (size_t i = 0; i < bag.size(); ++i) before[i] = *bag[i];
    after = before;
    for (uint8_t i = 0; i < n; ++i)
        if (listed[i].first >= 1 && listed[i].first <= kBagSlotCount) after[listed[i].first - 1u] = listed[i].second;
    if (manager)
        itemMenus->quickSlotBar.FollowBagMoves(after.data(), kBagSlotCount, before.data(), kBagSlotCount);
    // Written back in place: the shop and the information box keep pointers into the record.
    for (size_t i = 0; i < bag.size(); ++i) *bag[i] = after[i];
    return true;
}

// Applies an exchange between body and bag. The body holds an equipment slot with its new item, a
// bag slot with its new item, and one usable flag per equipment slot, and must be read in that
// order.
bool CInventoryMenu::UpdateBagFromPacket(const uint8_t* body, uint32_t length, uint32_t* position) {
    if (!position) return false;
    ByteReader in(body, length);
    in.Seek(*position);
    const uint8_t equipSlot = in.U8();
    const ItemSlot worn = ItemSlot::Read(in);
    const uint8_t bagSlot = in.U8();
    const ItemSlot carried = ItemSlot::Read(in);
    std::array<uint8_t, kEquipmentSlots> flags{};
    in.Bytes(flags.data(), flags.size());
    if (!in.Ok()) return false;
    *position = uint32_t(in.Position());
    if (!bag[0] || !equipment[0]) return true;
    std::array<ItemSlot, kEquipmentSlots> newEquipment;
    std::array<ItemSlot, kBagSlotCount> newBag;
    for (size_t i = 0; i < equipment.size(); ++i) newEquipment[i] = *equipment[i];
    for (size_t i = 0; i < bag.size(); ++i) newBag[i] = *bag[i];
    const bool onBody = equipSlot >= 1 && equipSlot <= kEquipmentSlots;
    if (onBody) newEquipment[equipSlot - 1u] = worn;
    if (bagSlot >= 1 && bagSlot <= kBagSlotCount) newBag[bagSlot - 1u] = carried;
    // The quick slots are adjusted from the new copies while the record still holds the old items,
    // so this has to stay ahead of the writing below.
    if (manager) {
        manager->ClearSavedDrag();
        itemMenus->quickSlotBar.FollowEquipSwap(newEquipment.data(), kEquipmentSlots, newBag.data(),
                                                         kBagSlotCount);
    }
    for (size_t i = 0; i < equipment.size(); ++i) *equipment[i] = newEquipment[i];
    for (size_t i = 0; i < bag.size(); ++i) *bag[i] = newBag[i];
    CCharacter* player = SceneLink().Player();
    // Slots 1 to 9 also change how the character looks. ChangePart counts from 0, and the motion
    // is refreshed afterwards because it may depend on the new weapon.
    if (onBody && equipSlot <= 9 && player) {
        player->ChangePart(equipSlot - 1);
        RefreshCharacterAnimation(player);
    }
    // These are the server's verdicts that DrawSlotIcons uses to tint body items.
    usable = flags;
    return true;
}

void CInventoryMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    uint32_t position = 0;
    // There is one packet type per equipment slot, so the distance from the first type is the
    // zero-based slot. The id may belong to any character, not just the player.
    if (type >= packet::kEquipSlotUpdate && type <= packet::kLastEquipSlotUpdate) {
        // The pending mark is cleared before the content is read, so an answer cut short cannot
        // leave the window locked.
        requestPending = 0;
        ByteReader in(body, length);
        const uint16_t id = in.U16();
        const ItemSlot item = ItemSlot::Read(in);
        if (!in.Ok()) return;
        CCharacter* character = SceneLink().FindAnyCharacter(id);
        if (!character) return;
        const int index = type - packet::kEquipSlotUpdate;
        character->record.equipment[size_t(index)] = item;
        character->ChangePart(index);
        RefreshCharacterAnimation(character);
        return;
    }
    switch (type) {
    case packet::kBagUpdate:
        requestPending = 0;
        ReadBagSlots(body, length, &position);
        break;
    case packet::kUseItem: {
        // The use request did not go through the guard, so the pending mark is not touched.
        ByteReader in(body, length);
        const uint8_t result = in.U8();
        if (!in.Ok()) return;
        if (result >= 1 && result <= 4) Notice(kFirstUseAnswerLine + result - 1);
        else if (CNoticeBox* notices = manager && manager->scene ? manager->scene->Notices() : nullptr)
            notices->SetText("", 0, nullptr);
        break;
    }
    case packet::kEquipmentExchange:
        requestPending = 0;
        UpdateBagFromPacket(body, length, &position);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------

void RefreshCharacterAnimation(CCharacter* c) {
    // Chooses the motion slot from action, move mode and combat mode after equipment has changed.
    // A combination without a motion leaves the slot at -1 and the current motion running.
    if (!c) return;
    const bool combat = c->combatMode != 0;
    uint8_t m = c->moveMode;
    int slot = -1;
    switch (c->action) {
    case 1: slot = combat ? 12 : 1; break;
    case 2: slot = m == 1 ? 4 : m == 2 ? 5 : m == 3 ? 15 : m == 4 ? 16 : -1; break;
    case kAttackAction: {
        // A weapon that does not suit the attack falls back to move mode 0. The local copy m must
        // change as well, since the motion and the trail below are chosen from it.
        if (!c->IsWeaponSuited()) {
            c->SetMoveMode(0);
            m = 0;
        }
        if (m > 7) return;
        // The attack starts over from its first frame with the weapon's motion set.
        if (const uint16_t motion = c->MotionFor(m)) {
            c->motion = motion;
            c->animFrame = 1.0f;
        }
        if (m == 0) c->body.SetTrailVisible(false);
        return;
    }
    case 4: slot = m == 1 ? (combat ? 19 : 8) : (combat ? 20 : 9); break;
    case 5: slot = 6; break;
    case 6: slot = combat ? 21 : 10; break;
    case 8: case 13: case 14: slot = m == 1 ? 31 : -1; break;
    case 9: slot = m == 1 || m == 2 ? 11 : -1; break;
    // The two item actions overlap in their ranges: action 11 maps modes 0 to 7 to slots 23 to 30,
    // and action 12 maps modes 0 to 5 to slots 25 to 30, then 31 and 32.
    case 11: slot = m <= 7 ? 23 + m : -1; break;
    case 12: slot = m <= 5 ? 25 + m : m == 6 ? 31 : m == 7 ? 32 : -1; break;
    default: break;
    }
    // A slot past the kind's record names no motion: the current one plays on.
    if (slot < 0 || c->MotionFor(slot) == 0) return;
    // The frame is put back after the switch, so changing equipment in mid-step does not make the
    // movement start over.
    const float frame = c->animFrame;
    const uint8_t shown = c->shownFrame;
    c->SetMotion(slot);
    c->animFrame = frame;
    c->shownFrame = shown;
}

// Takes a 16-bit slot number and checks it before narrowing, as 257 would otherwise become slot 1.
// Numbers outside the bag are ignored, and the window argument is not used.
void UseBagItem(CInventoryMenu*, uint16_t bagSlot, ItemSlot* item) {
    if (bagSlot >= 1 && bagSlot <= kBagSlotCount) UseBagItem(uint8_t(bagSlot), item);
}
