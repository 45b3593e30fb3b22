/*
 * Runs a trade with another player over the network and draws its window. The offers lie in
 * tradeSlots, the player's own first and the partner's after them, while bagCopy is a working copy
 * of the bag, so dragging items here never touches the player's record. Clicks and typed amounts
 * send a request and move the copies only if it went out; OnPacket fills the partner's side and
 * ends the trade. tradeMap leads from an offered slot to its bagCopy entry, and bagMap from that
 * entry to the bag slot named to the server. Both ready flags must be set before the confirm step
 * is sent.
 */
#include "windows/social/CTradeMenu.h"

#include <cstring>
#include <string>

#include "data/CItemTable.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/items/CItemMenus.h"
#include "windows/items/WindowParts.h"
#include "windows/social/YesAnswer.h"
#include "world/CCharacter.h"
#include "world/CObjectManager.h"
#include "world/CharacterRecord.h"
#include "world/ItemRules.h"

namespace {

// Piece numbers of the looks. kInactive serves twice, as the look of a side with an empty offer
// and as the confirm button's normal look; the ready look is piece 1, which SetSideState writes as
// a plain number.
constexpr uint8_t kBackground = 0, kInactive = 2, kHover = 3, kPressed = 4, kOwnHasItems = 9, kPartnerHasItems = 10;
// Each button's own looks, cut to its size: the shared hover and pressed looks 3 and 4 are as wide
// as the confirm and cancel buttons, wider than the small buttons at the right edge.
constexpr uint8_t kCloseLook = 5, kCancelLook = 6, kUpLook = 7, kDownLook = 8, kThumbLook = 11;
constexpr uint8_t kCloseHover = 12, kCloseDown = 13, kUpHover = 14, kUpDown = 15, kDownHover = 16, kDownDown = 17;
constexpr int32_t kLookWidth = 56, kLookHeight = 20, kSmallLook = 16, kArrowLook = 14;
constexpr int32_t kHelpX = 26, kHelpY = 370, kInfoBoxInset = 175;
constexpr size_t kPromptSize = 200;
constexpr uint8_t kMoneyLength = 8, kItemLength = 5, kAnswerLength = 2;
constexpr uint8_t kMartialSkillBook = 18;
constexpr uint8_t kEndNotice[6] = {0, 161, 162, 163, 164, 0};   // by 0x71b reason 1..4; 5 is line 358
constexpr int kTooltips[][2] = {{1, 153}, {11, 154}, {20, 154}, {21, 155}, {22, 156}, {55, 129}, {56, 130},
                                {57, 131}, {58, 154}};

// Lays the looks out in rows by running x and y, so a changed size moves the pieces after it; the
// art on the sheet has to follow.
std::array<ImagePiece, CTradeMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CTradeMenu::kPieceCount> t{};
    // The background beside the inventory's pieces and the world's label marks on sheet 0.
    t[kBackground] = {0, {350, 100, 537, 470}};
    // Looks 1..18 in a band of sheet 1 (game-menu image 3) that no other window cuts from, each the
    // size of the control it shows on; 18 is spare.
    int32_t x = 0, y = 104;
    for (int p = 1; p <= 18; ++p) {
        int32_t w = kLookWidth, h = kLookHeight;
        if (p == kCloseLook || p == kCloseHover || p == kCloseDown) w = h = kSmallLook;
        if (p == kUpLook || p == kDownLook || (p >= kUpHover && p <= kDownDown)) w = h = kArrowLook;
        if (p == kThumbLook) w = kArrowLook, h = CTradeMenu::kThumbHeight;
        // Starts a new row when a piece would pass x 440. Piece 9 ends at 412 and leaves x at 416;
        // piece 10 would reach 472, so it goes to x 0, y 128.
        if (x + w > 440) x = 0, y += kLookHeight + 4;
        t[size_t(p)] = {1, {x, y, x + w, y + h}};
        x += w + 4;
    }
    // Digits on sheet 3 (game-menu image 5): the counts from 19, the money from 36, 7 by 9 each.
    for (int d = 0; d < 10; ++d) {
        // Digit d starts 7 * d pixels after 200, so digit 3 covers x 221 to 228 in both rows. The
        // ten pieces must stay consecutive, since DrawNumber is given only the first of them.
        t[size_t(CTradeMenu::kDigitPiece + d)] = {3, {200 + 7 * d, 0, 207 + 7 * d, 9}};
        t[size_t(CTradeMenu::kMoneyDigitPiece + d)] = {3, {200 + 7 * d, 10, 207 + 7 * d, 19}};
    }
    // Numbers 29 to 35 lie unused between the two digit runs and get a one-pixel rectangle instead
    // of an empty one.
    for (int p = 29; p < 36; ++p) t[size_t(p)] = {0, {0, 0, 1, 1}};
    return t;
}

std::array<Rect, CTradeMenu::kControlCount> BuildRects() {
    std::array<Rect, CTradeMenu::kControlCount> r{};
    // Left of the menu bar (x 610) and above the skill panel (y 331), which are drawn over the window:
    // the counts lie on the lower edge of their cells so that four bag rows fit.
    r[0] = {590, 4, 606, 20};
    // The side states as wide as their looks, which the confirm button shares.
    r[CTradeMenu::kOwnState] = {466, 24, 522, 44};
    r[CTradeMenu::kPartnerState] = {530, 24, 586, 44};
    // Each pass places an own slot, its count strip, and the partner's slot and strip below them.
    // For i = 2, x is 538: control 7 is the own cell, 8 its count, 16 the partner's cell and 17
    // its count. A count is always the control after its cell, which Draw relies on.
    for (int i = 0; i < 4; ++i) {
        const int32_t x = 466 + 36 * i;
        r[size_t(3 + 2 * i)] = {x, 48, x + 32, 80};
        r[size_t(4 + 2 * i)] = {x, 71, x + 32, 80};
        r[size_t(12 + 2 * i)] = {x, 99, x + 32, 131};
        r[size_t(13 + 2 * i)] = {x, 122, x + 32, 131};
    }
    r[CTradeMenu::kOwnMoney] = {466, 84, 586, 95};
    r[CTradeMenu::kPartnerMoney] = {466, 135, 586, 146};
    r[CTradeMenu::kConfirm] = {466, 150, 522, 170};
    r[CTradeMenu::kCancel] = {530, 150, 586, 170};
    // Sixteen bag cells in four columns, 34 pixels apart. For i = 5 the cell is column 1, row 1:
    // control 33 at x 492, y 226, with its count in control 34 from y 249.
    for (int i = 0; i < 16; ++i) {
        const int32_t x = 458 + 34 * (i % 4), y = 192 + 34 * (i / 4);
        r[size_t(23 + 2 * i)] = {x, y, x + 32, y + 32};
        r[size_t(24 + 2 * i)] = {x, y + 23, x + 32, y + 32};
    }
    // Both scroll buttons above the track: below it the skill panel covers the window.
    r[CTradeMenu::kScrollUp] = {594, 190, 608, 204};
    r[CTradeMenu::kScrollDown] = {594, 206, 608, 220};
    r[CTradeMenu::kThumb] = {594, CTradeMenu::kThumbTrackTop, 608, CTradeMenu::kThumbTrackTop + CTradeMenu::kThumbHeight};
    r[CTradeMenu::kMoneyBack] = r[CTradeMenu::kOwnMoney];
    return r;
}

// Item ids start at 1 while the table is indexed from 0, so id 7 is looked up as 6. Id 0 marks an
// empty slot and gives null instead of wrapping around below zero.
const ItemRecord* RecordOf(uint16_t itemId) { return itemId ? TableMgr.FindItem(itemId - 1) : nullptr; }
// Gives 0 for an id without a record. Callers must treat that apart from a real limit: PutItemIn
// handles it like 1, and OnAmountTyped refuses every amount for it.
uint32_t StackLimit(uint16_t itemId) {
    const ItemRecord* r = RecordOf(itemId);
    return r ? r->stackLimit : 0;
}

}  // namespace

// Cells have odd control numbers and their count strips the even ones between them, so 3, 5, 7 and
// 9 pass and 4 does not. IsBagCopyControl uses the same rule for the bag cells.
bool IsOwnTradeSlotControl(uint8_t control) { return control >= 3 && control <= 9 && control % 2 == 1; }
bool IsBagCopyControl(uint8_t control) {
    return control >= CTradeMenu::kFirstBagControl && control <= CTradeMenu::kLastBagControl && control % 2 == 1;
}

const std::array<ImagePiece, CTradeMenu::kPieceCount>& CTradeMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CTradeMenu::kControlCount>& CTradeMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CTradeMenu::CTradeMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

// The base Create has to run before the layout is loaded, and the layout before the controls are
// set up. Everything inside the controls check is skipped when there is no control array.
platform::text::Font CTradeMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls) {
        // The starting kind for all controls; count strips, the money fields and the scroll thumb
        // keep it, while buttons and item cells are changed below.
        for (uint8_t i = 0; i < kControlCount; ++i) controls[i].kind = 5;
        auto looks = [this](uint8_t control, uint8_t normal, uint8_t hover, uint8_t pressed) {
            controls[control].kind = 0;
            controls[control].pieceNormal = normal;
            controls[control].pieceHover = hover;
            controls[control].piecePressed = pressed;
        };
        looks(0, kCloseLook, kCloseHover, kCloseDown);
        looks(kCancel, kCancelLook, kHover, kPressed);
        looks(kScrollUp, kUpLook, kUpHover, kUpDown);
        looks(kScrollDown, kDownLook, kDownHover, kDownDown);
        // The confirm button starts with the inactive look in all three states, so it does not
        // react to the mouse until EnableConfirm(true).
        looks(kConfirm, kInactive, kInactive, kInactive);
        controls[kOwnState].kind = controls[kPartnerState].kind = 0;
        for (uint8_t i = 0; i < 4; ++i) {
            // In a control of kind 2, pieceNormal holds no piece but the number of the entry
            // shown: a tradeSlots index for the offer cells, a bagCopy index for the bag cells.
            // Scroll shifts the bag numbers only.
            controls[3 + 2 * i].kind = controls[12 + 2 * i].kind = 2;
            controls[3 + 2 * i].pieceNormal = uint16_t(1 + i);
            controls[12 + 2 * i].pieceNormal = uint16_t(kFirstPartnerSlot + i);
        }
        for (uint8_t i = 0; i < 16; ++i) {
            controls[kFirstBagControl + 2 * i].kind = 2;
            controls[kFirstBagControl + 2 * i].pieceNormal = uint16_t(1 + i);
        }
        for (const auto& [control, line] : kTooltips) SetTooltipLine(uint8_t(control), line);
    }
    SetSideState(kOwnState, kTradeEmpty);
    SetSideState(kPartnerState, kTradeEmpty);
    rect = {453, 0, 640, 370};
    AlignRight();
    return f;
}

void CTradeMenu::Release() { CUIWindow::Release(); }

void CTradeMenu::Notice(int line) {
    if (manager && manager->scene) manager->scene->ShowNoticeLine(line);
}

// Gives null without a manager or scene as well as for an unlisted id, so callers need a single
// check.
CCharacter* CTradeMenu::ListedCharacter(uint16_t id) {
    CObjectManager* objects = manager && manager->scene ? manager->scene->Objects() : nullptr;
    return objects ? objects->FindCharacter(id) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Requests.

void CTradeMenu::SendTradeRequest(uint16_t target) {
    ByteWriter p;
    p.U16(packet::kTradeRequest);
    p.U16(target);
    NetClient.Send(p);
}

// Ready, not ready and confirm go out at once. Cancel goes through SendRequestOnce and so can be
// refused while another request waits for its answer; the result tells whether the step was sent.
bool CTradeMenu::SendTradeStep(uint8_t step) {
    switch (step) {
    case kStepReady: {
        ByteWriter p;
        p.U16(packet::kTradeReady);
        p.U8(1);
        NetClient.Send(p);
        return true;
    }
    case kStepConfirm: {
        ByteWriter p;
        p.U16(packet::kTradeConfirm);
        NetClient.Send(p);
        return true;
    }
    case kStepCancel: {
        ByteWriter p;
        p.U16(packet::kTradeEnd);
        return SendRequestOnce(p);
    }
    // Not ready shares the packet type of ready: the first byte is 0 instead of 1, and the step
    // number follows it.
    case kStepNotReady: {
        ByteWriter p;
        p.U16(packet::kTradeReady);
        p.U8(0);
        p.U8(kStepNotReady);
        NetClient.Send(p);
        return true;
    }
    default: return false;
    }
}

// The slot is the one in the player's bag, taken from bagMap, not the bagCopy entry. Callers
// change their copies only on true, which keeps the window from showing an item the server was
// never told about.
bool CTradeMenu::SendAddItem(uint8_t bagSlot, uint32_t count) {
    ByteWriter out;
    out.U16(packet::kTradeAddItem);
    out.U8(bagSlot);
    out.U32(count);
    return SendRequestOnce(out);
}

// Takes the offer slot, 1 to 4 or the money slot, unlike SendAddItem, which names a bag slot.
bool CTradeMenu::SendRemoveItem(uint8_t tradeSlot) {
    ByteWriter p;
    p.U16(packet::kTradeRemoveItem);
    p.U8(tradeSlot);
    return SendRequestOnce(p);
}

void CTradeMenu::SendAnswer(uint16_t requester, uint8_t answer) {
    ByteWriter p;
    p.U16(packet::kTradeAnswer);
    p.U16(requester);
    p.U8(answer);
    NetClient.Send(p);
}

// ---------------------------------------------------------------------------------------------
// The question to the asked player.

void CTradeMenu::OnTradeRequest(uint16_t requester) {
    // While the player is typing or already trading, the request is dropped here without an
    // answer. Otherwise an open text would be replaced by the question.
    if (ImeInput.mode != kNoTextField || (manager && manager->currentMenu == kId)) return;
    // The question names the requester: one the world does not show is told the player is busy.
    CCharacter* who = ListedCharacter(requester);
    if (!who) {
        SendAnswer(requester, kTradeBusy);
        return;
    }
    // Set before the prompt opens, as the typed answer carries no name of its own:
    // OnTradeAnswerTyped and the time-out both reply to requesterId.
    requesterId = requester;
    questionPending = 1;
    requestTimer = 0.0f;
    char prompt[kPromptSize] = {};
    if (TextScript) TextScript->FormatTradeRequestReceived(prompt, sizeof prompt, who->record.Name());
    ImeInput.StartWithPrompt(prompt, true, kAnswerLength, nullptr);
    if (manager) manager->promptPurpose = kQuestionPrompt;
}

// The three fields go back together. OnPacket takes a new request only when no question is pending
// and the timer is exactly 0, and it ignores a request whose sender equals requesterId.
void CTradeMenu::CloseQuestion() {
    requesterId = 0;
    questionPending = 0;
    requestTimer = 0.0f;
}

// Whatever IsYesAnswer does not accept counts as a refusal. The answer is sent before
// CloseQuestion, which sets requesterId to 0.
void CTradeMenu::OnTradeAnswerTyped(const char* text) {
    if (!questionPending) return;   // the question was closed, by its time-out or otherwise
    SendAnswer(requesterId, IsYesAnswer(text) ? kTradeAccept : kTradeRefuse);
    CloseQuestion();
}

// Adds one frame's time at each call, so it has to be called once a frame; a second call would
// halve the time to answer.
void CTradeMenu::TickRequestTimeout() {
    if (!questionPending) return;
    requestTimer += FrameSeconds;
    if (requestTimer <= kQuestionSeconds) return;
    SendAnswer(requesterId, kTradeNoAnswer);
    CloseQuestion();
    // The text field and the prompt purpose are reset too, so that text typed later is not taken
    // for an answer to the expired question.
    ImeInput.SetActive(false, 0, nullptr);
    if (manager) manager->promptPurpose = kNoPrompt;
}

// ---------------------------------------------------------------------------------------------
// The trade's life.

void CTradeMenu::Open() {
    // Each opening starts from empty slots. Clear resets only the ready flags, so the looks of
    // both sides and of the confirm button are set back separately.
    openId = kId;
    Clear();
    SetSideState(kOwnState, kTradeEmpty);
    SetSideState(kPartnerState, kTradeEmpty);
    EnableConfirm(false);
}

// Entries, both maps, the scroll position, the ready flags and the question are cleared together,
// because a map entry left over would point an item of the next trade at the wrong bag slot.
void CTradeMenu::Clear() {
    tradeSlots.fill(ItemSlot{});
    bagCopy.fill(ItemSlot{});
    bagMap.fill(0);
    tradeMap.fill(0);
    // Goes through Scroll instead of zeroing the field, as the bag cells' entry numbers and the
    // thumb must move back too. At two steps down this calls Scroll(-2).
    if (scroll) Scroll(-int(scroll / kScrollStep));   // the controls' slot values go back with it
    ownReady = partnerReady = 0;
    CloseQuestion();
}

void CTradeMenu::StartTrade() {
    // The window is opened before the bag is copied: Open calls Clear, which would wipe entries
    // filled in earlier.
    if (manager) manager->OpenMenu(kId);
    const CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    if (!player) return;
    // Entry 1 is kept for the money and other items fill from 2 without gaps. With an item in bag
    // slot 1, nothing in 2, money in 3 and an item in 4, bagMap becomes 3, 1, 4 for entries 1 to
    // 3.
    uint8_t next = 2;
    for (uint8_t slot = 1; slot <= player->bag.size(); ++slot) {
        const ItemSlot& item = player->bag[slot - 1u];
        if (item.itemId == 0) continue;
        if (item.itemId == ItemSlot::kMoneyId) {
            bagCopy[1].itemId = item.itemId;
            bagCopy[1].durability = item.durability;
            bagCopy[1].count = item.count;
            bagMap[1] = slot;
            continue;
        }
        if (next > kEntries) break;
        bagCopy[next] = item;
        bagMap[next++] = slot;
    }
}

// Used when the server ends the trade. The looks are reset even if another window is current, but
// the window is closed only if it is the current one.
void CTradeMenu::ResetTrade() {
    SetSideState(kOwnState, kTradeEmpty);
    SetSideState(kPartnerState, kTradeEmpty);
    EnableConfirm(false);
    if (manager && manager->currentMenu == kId) manager->CloseMenu(kId);
}

void CTradeMenu::Close() {
    Clear();
    openId = 0;
    if (manager) itemMenus->infoBoxMenu.Close();
    // An amount prompt may still be open; without this it would outlive the trade it asks about.
    if (ImeInput.mode != kNoTextField) ImeInput.SetActive(false, 0, nullptr);
    SendTradeStep(kStepCancel);
}

// ---------------------------------------------------------------------------------------------
// The side states and the confirm button.

void CTradeMenu::EnableConfirm(bool on) {
    // Changes the looks only. Whether a click does anything is decided in OnControlClick from the
    // two ready flags, so both have to be kept in step.
    SetPieceNormal(kConfirm, kInactive);
    SetPieceHover(kConfirm, on ? kHover : kInactive);
    SetPiecePressed(kConfirm, on ? kPressed : kInactive);
}

// Reads the state back from the look and the ready flag and gives 0 when the two disagree.
// kTradeReady is compared with a piece number here, so it must equal the ready look's piece, 1.
uint8_t CTradeMenu::GetSideState(uint8_t side) const {
    const uint16_t piece = GetPieceNormal(side);
    const uint32_t ready = side == kOwnState ? ownReady : partnerReady;
    const uint16_t hasItems = side == kOwnState ? kOwnHasItems : kPartnerHasItems;
    if (ready) return piece == kTradeReady ? kTradeReady : 0;
    if (piece == kInactive) return kTradeEmpty;
    return piece == hasItems ? kTradeHasItems : 0;
}

// The one place that sets the ready flags outside Clear. Any state but kTradeReady drops the
// side's flag, so showing new items also ends its readiness. The same piece is used for normal,
// hover and pressed to keep the state visible under the mouse.
void CTradeMenu::SetSideState(uint8_t side, uint8_t state) {
    if (side != kOwnState && side != kPartnerState) return;
    const uint8_t hasItems = side == kOwnState ? kOwnHasItems : kPartnerHasItems;
    const uint8_t piece = state == kTradeReady ? 1 : state == kTradeHasItems ? hasItems : kInactive;
    SetPieceNormal(side, piece);
    SetPieceHover(side, piece);
    SetPiecePressed(side, piece);
    (side == kOwnState ? ownReady : partnerReady) = state == kTradeReady ? 1 : 0;
}

// Counts the money slot as well, so an offer of money alone is not empty.
bool CTradeMenu::OwnSlotsEmpty() const {
    for (uint8_t s = 1; s <= kMoneySlot; ++s)
        if (tradeSlots[s].itemId) return false;
    return true;
}

bool CTradeMenu::PartnerSlotsEmpty() const {
    for (uint8_t s = kFirstPartnerSlot; s <= kPartnerMoneySlot; ++s)
        if (tradeSlots[s].itemId) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Moving items between the bag copy and the trade slots.

uint8_t CTradeMenu::FindSlotForItem(uint16_t itemId, uint8_t first, uint8_t last) const {
    // Limits 0 and 1 never share a slot: a whole entry moved there must find it empty.
    if (StackLimit(itemId) >= 2)
        for (uint8_t s = first; s <= last; ++s)
            if (tradeSlots[s].itemId == itemId) return s;
    // Reached when no slot can be shared. If slot 1 holds a stackable item and slot 2 is free, the
    // same id gets slot 1 and another id slot 2; 0 means that all slots are taken.
    for (uint8_t s = first; s <= last; ++s)
        if (tradeSlots[s].itemId == 0) return s;
    return 0;
}

// The entry behind a bag cell depends on the scroll position, so it has to be asked for anew
// rather than kept with the control.
ItemSlot* CTradeMenu::EntryOfControl(uint8_t control) {
    const uint16_t entry = GetSlotValue(control);
    return entry >= 1 && entry <= kEntries ? &bagCopy[entry] : nullptr;
}

// Moves part of a stack after the server was told. The count must not exceed the entry's, or the
// unsigned subtraction wraps; PutItemIn passes 1 for a single item and OnAmountTyped checks the
// amount first.
void CTradeMenu::AddToSlot(uint8_t slot, uint8_t entry, uint32_t count) {
    ItemSlot& from = bagCopy[entry];
    ItemSlot& to = tradeSlots[slot];
    // One slot remembers one entry: when two entries feed the same slot, the later one is kept,
    // and TakeItemBack returns the whole stack there.
    tradeMap[slot] = entry;
    to.itemId = from.itemId;
    to.count += count;
    // Has to come before the subtraction, since an entry that reaches 0 is cleared along with its
    // options.
    if (manager) manager->CopyItemOptions(&to, &from);
    from.count -= count;
    if (from.count == 0) from = ItemSlot{};
    SetSideState(kOwnState, kTradeHasItems);
    Notice(160);
}

// Offers the item of a bag cell in one of three ways: an unstackable item moves whole, a stack
// opens a prompt for the amount, and a single stackable item moves at once. The slot is chosen by
// FindSlotForItem, not by the cell it was dropped on.
void CTradeMenu::PutItemIn(uint8_t sourceControl, uint8_t /*targetControl*/) {
    if (ownReady) {
        SendTradeStep(kStepCancel);   // a changed offer while ready ends the trade instead
        return;
    }
    ItemSlot* from = IsBagCopyControl(sourceControl) ? EntryOfControl(sourceControl) : nullptr;
    if (!from || from->itemId == 0 || from->count == 0) {
        if (manager) manager->CancelDrag();
        return;
    }
    const uint8_t entry = uint8_t(GetSlotValue(sourceControl));
    uint8_t slot = FindSlotForItem(from->itemId, 1, 4);
    if (slot == 0) {
        Notice(157);
        if (manager) manager->CancelDrag();
        return;
    }
    const bool money = from->itemId == ItemSlot::kMoneyId;
    if (money) slot = kMoneySlot;
    const uint32_t limit = StackLimit(from->itemId);
    // The whole entry is copied, durability and options included, rather than counted over. An id
    // without a record has limit 0 and takes this way too.
    if (limit <= 1) {
        if (SendAddItem(bagMap[entry], 1)) {
            tradeMap[slot] = entry;
            tradeSlots[slot] = *from;
            *from = ItemSlot{};
            SetSideState(kOwnState, kTradeHasItems);
            Notice(160);
        }
    } else if (from->count > 1) {
        const int line = money ? 158 : 159;
        const char* prompt = TextScript ? TextScript->GetLine(line) : nullptr;
        ImeInput.StartWithPrompt(prompt ? prompt : "", true, money ? kMoneyLength : kItemLength, nullptr);
        if (manager) {
            manager->promptPurpose = money ? kMoneyPrompt : kItemPrompt;
            // Turns the slot back into its control, so slot 3 becomes control 7.
            manager->SetDragTarget(kId, money ? kOwnMoney : uint8_t(3 + 2 * (slot - 1)));
            // Must precede the CancelDrag at the end: OnAmountTyped finds the item through the
            // saved source, long after the drag itself is gone.
            manager->SaveDrag();
        }
    } else if (SendAddItem(bagMap[entry], 1)) {
        AddToSlot(slot, entry, 1);
    }
    if (manager) manager->CancelDrag();
}

// Finishes what PutItemIn began with its prompt. Time has passed since then, so the source, the
// item and the free slot are all looked up again instead of being trusted from before.
void CTradeMenu::OnAmountTyped(uint32_t count) {
    if (count == 0 || !manager || manager->savedSourceWindow != kId || !IsBagCopyControl(manager->savedSourceControl))
        return;
    ItemSlot* from = EntryOfControl(manager->savedSourceControl);
    if (!from || from->itemId == 0) return;
    const uint8_t entry = uint8_t(GetSlotValue(manager->savedSourceControl));
    const uint32_t limit = StackLimit(from->itemId);
    if (limit == 1 && from->count > 1) {
        Notice(72);
        return;
    }
    // Keeps AddToSlot from subtracting more than the entry holds: 30 typed for a stack of 20 stops
    // here.
    if (count > from->count) {
        if (CountFreeBagSlots(from->itemId) > 0) Notice(167);
        return;
    }
    // With 60 in the entry and a limit of 50, typing 55 passes the test above and is refused here.
    if (count > limit) {
        Notice(166);
        return;
    }
    uint8_t slot = from->itemId == ItemSlot::kMoneyId ? kMoneySlot : FindSlotForItem(from->itemId, 1, 4);
    if (slot == 0) {
        Notice(157);
        return;
    }
    if (SendAddItem(bagMap[entry], count)) AddToSlot(slot, entry, count);
}

// Returns an offered item to the entry it came from. The money slot is left out by the range 1 to
// 4; it has its own way back in TakeMoneyBack.
void CTradeMenu::TakeItemBack(uint8_t sourceControl) {
    if (ownReady) {
        SendTradeStep(kStepCancel);
        return;
    }
    const uint16_t slot = IsOwnTradeSlotControl(sourceControl) ? GetSlotValue(sourceControl) : 0;
    if (slot >= 1 && slot <= 4 && tradeSlots[slot].itemId) {
        const uint8_t entry = tradeMap[slot];
        if (entry >= 1 && entry <= kEntries && SendRemoveItem(uint8_t(slot))) {
            ItemSlot& to = bagCopy[entry];
            const ItemSlot& from = tradeSlots[slot];
            to.itemId = from.itemId;
            to.durability = from.durability;
            // Added, not assigned, because part of the stack may have stayed behind: 3 of 10
            // offered leave 7, and taking them back gives 10 again.
            to.count += from.count;
            manager->CopyItemOptions(&to, &from);
            tradeSlots[slot] = ItemSlot{};
            tradeMap[slot] = 0;
            if (OwnSlotsEmpty()) SetSideState(kOwnState, kTradeEmpty);
        }
    }
    if (manager) manager->CancelDrag();
}

void CTradeMenu::TakeMoneyBack() {
    ItemSlot& money = tradeSlots[kMoneySlot];
    if (money.itemId != ItemSlot::kMoneyId || money.count == 0) return;
    if (ownReady) SendTradeStep(kStepCancel);
    // While the cancel waits for its answer the removal is refused, and so nothing moves.
    if (!SendRemoveItem(kMoneySlot)) return;
    // If all the money was offered, AddToSlot cleared entry 1, so the id has to be written again.
    // bagMap[1] was left alone and still names the right bag slot.
    bagCopy[1].itemId = ItemSlot::kMoneyId;
    bagCopy[1].count += money.count;
    money = ItemSlot{};
    tradeMap[kMoneySlot] = 0;
    if (OwnSlotsEmpty()) SetSideState(kOwnState, kTradeEmpty);
}

// Switches the player's side between ready and not ready, showing the new state at once without
// waiting for a reply. Going back picks the look by whether anything is offered.
void CTradeMenu::ToggleReady() {
    if (!ownReady) {
        SetSideState(kOwnState, kTradeReady);
        // The side that becomes ready second lights the button; OnPacket does the same when that
        // is the partner.
        if (partnerReady) EnableConfirm(true);
        SendTradeStep(kStepReady);
        return;
    }
    SetSideState(kOwnState, OwnSlotsEmpty() ? kTradeEmpty : kTradeHasItems);
    SendTradeStep(kStepNotReady);
}

// Partner slots 1 to 5 are stored at 9 to 13, behind the player's own. The item replaces the
// former content instead of adding to it, and the state set here takes back the partner's
// readiness.
void CTradeMenu::SetPartnerSlot(uint8_t slot, const ItemSlot& item) {
    if (slot < 1 || slot > 5) return;
    tradeSlots[8 + slot] = item;
    SetSideState(kPartnerState, kTradeHasItems);
}

// Moves by whole steps. A bag cell's number stays 1 + its index + scroll, so the cells and the
// scroll field must change by the same amount.
void CTradeMenu::Scroll(int step) {
    const int moved = int(scroll) + step * kScrollStep;
    // A move past either end is dropped whole, not shortened, so scroll never leaves its range.
    if (moved < 0 || moved > kMaxScroll) return;
    for (uint8_t c = kFirstBagControl; c <= kLastBagControl && controls; c += 2)
        controls[c].pieceNormal = uint16_t(controls[c].pieceNormal + step * kScrollStep);
    scroll = uint8_t(moved);
    if (controls) {
        Rect& thumb = controls[kThumb].rect;
        const int32_t travel = kThumbTrackBottom - kThumbTrackTop - kThumbHeight;
        // Multiplying before dividing keeps the fraction that integer division would lose. At the
        // last step the two step counts are equal, which puts the thumb exactly at the end of its
        // track.
        thumb.top = kThumbTrackTop + travel * (scroll / kScrollStep) / (kMaxScroll / kScrollStep);
        thumb.bottom = thumb.top + kThumbHeight;
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse.

void CTradeMenu::OnControlDown(uint8_t control) {
    // Starts a drag from a filled cell of the player's own offer or of the bag. The partner's
    // cells match neither test and cannot be dragged.
    if (!manager || control >= kControlCount || !controls) return;
    ItemSlot* item = nullptr;
    if (IsOwnTradeSlotControl(control)) {
        const uint16_t slot = GetSlotValue(control);
        item = slot >= 1 && slot <= 4 ? &tradeSlots[slot] : nullptr;
    } else if (IsBagCopyControl(control)) {
        item = EntryOfControl(control);
    }
    if (!item || item->itemId == 0) return;
    if (manager->BeginDrag(kId, control) && manager->cursor) manager->cursor->dragIcon = item->itemId;
}

// A drop arrives as a click on the target cell while a drag from this window is active. Bag to
// offer puts an item in, offer to bag takes it back, and other pairs do nothing.
void CTradeMenu::OnControlClick(uint8_t control) {
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    const bool fromHere = manager && manager->dragActive && manager->dragSourceWindow == kId;
    if (IsOwnTradeSlotControl(control)) {
        if (fromHere && IsBagCopyControl(manager->dragSourceControl)) PutItemIn(manager->dragSourceControl, control);
        return;
    }
    if (IsBagCopyControl(control)) {
        if (fromHere && IsOwnTradeSlotControl(manager->dragSourceControl)) TakeItemBack(manager->dragSourceControl);
        return;
    }
    switch (control) {
    // Only the request is sent; the window stays open until the server's kTradeEnd arrives and
    // ResetTrade closes it.
    case 0: case kCancel: SendTradeStep(kStepCancel); break;
    case kOwnState: ToggleReady(); break;
    // The flags are tested again because the button stays clickable while it looks inactive.
    case kConfirm: if (ownReady && partnerReady) SendTradeStep(kStepConfirm); break;
    case kScrollUp: Scroll(-1); break;
    case kScrollDown: Scroll(1); break;
    case kMoneyBack: TakeMoneyBack(); break;
    default: break;
    }
}

// A double click stands for a whole drag: any running drag is dropped and a new one begun, since
// PutItemIn saves the drag for its amount prompt. The 3 is a target that PutItemIn ignores.
void CTradeMenu::OnControlDoubleClick(uint8_t control) {
    if (!manager || control >= kControlCount) return;
    manager->CancelDrag();
    if (IsOwnTradeSlotControl(control)) {
        const uint16_t slot = GetSlotValue(control);
        if (slot >= 1 && slot <= 4 && tradeSlots[slot].itemId && manager->BeginDrag(kId, control)) TakeItemBack(control);
    } else if (IsBagCopyControl(control)) {
        const ItemSlot* item = EntryOfControl(control);
        if (item && item->itemId && manager->BeginDrag(kId, control)) PutItemIn(control, 3);
    } else if (control == kScrollUp || control == kScrollDown) {
        // Passed on as a click, so that quick clicking on the scroll buttons does not lose every
        // second step.
        ClickControl(control);
    }
}

void CTradeMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    if (hovered == kOwnMoney) {
        hovered = kMoneyBack;   // the area over the own money takes its clicks
        SetHoverState(kMoneyBack, flags);
    }
    OfferControlMouse(*this, true);
}

// ---------------------------------------------------------------------------------------------
// Packets.

void CTradeMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Whatever packet reaches the window frees the next SendRequestOnce, even one refused below.
    // Each case reads its fields first and checks the reader before changing anything, so a short
    // packet has no other effect.
    requestPending = 0;
    ByteReader in(body, length);
    switch (type) {
    case packet::kTradeRequest: {
        const uint16_t requester = in.U16();
        // A repeated request from the player already being asked about is ignored; answering it as
        // busy would contradict the open question.
        if (!in.Ok() || requester == 0 || requester == requesterId) return;
        if (!questionPending && requestTimer == 0.0f) OnTradeRequest(requester);
        else SendAnswer(requester, kTradeBusy);
        return;
    }
    case packet::kTradeAnswer: {
        const uint16_t who = in.U16();
        const uint8_t code = in.U8();
        if (!in.Ok() || who == 0) return;
        switch (code) {
        // The question fields are cleared before StartTrade, and only then does the window open
        // and the bag get copied.
        case 0: case 1:
            requesterId = 0;
            questionPending = 0;
            StartTrade();
            break;
        case 2: case 4:
            Notice(501);
            requesterId = 0;
            questionPending = 0;
            break;
        case 3: case 5: case 10:
            Notice(168);
            questionPending = 0;
            // The character may have left the world by now, in which case only the notice is
            // shown.
            if (CCharacter* c = ListedCharacter(who)) c->tradeCooldown = kCooldownSeconds;
            break;
        case 7: Notice(164); break;
        case 8:
            if (CCharacter* c = ListedCharacter(who)) {
                char text[kPromptSize] = {};
                if (TextScript) TextScript->FormatTradeRequestSent(text, sizeof text, c->record.Name());
                if (manager && manager->scene) manager->scene->ShowNotice(text);
            }
            break;
        default: break;
        }
        return;
    }
    case packet::kTradeReady: {
        const uint8_t ready = in.U8();
        if (!in.Ok()) return;
        if (ready == 1) {
            SetSideState(kPartnerState, kTradeReady);
            if (ownReady) EnableConfirm(true);
        } else if (ready == 0) {
            // The partner may have withdrawn readiness with or without an offer, so the look
            // follows what the slots hold. Values other than 0 and 1 change nothing.
            SetSideState(kPartnerState, PartnerSlotsEmpty() ? kTradeEmpty : kTradeHasItems);
        }
        return;
    }
    case packet::kTradeEnd: {
        const uint8_t reason = in.U8();
        if (!in.Ok()) return;
        // Reason 0 under another window resets the side states only: ResetTrade closes the
        // window just while it is current.
        if (reason > 5) return;
        ResetTrade();
        if (reason) Notice(reason == 5 ? 358 : kEndNotice[reason]);
        return;
    }
    case packet::kTradeAddItem: {
        const uint8_t flag = in.U8(), slot = in.U8();
        const ItemSlot item = ItemSlot::Read(in);
        // A slot outside the partner's five would land among the player's own or past the table.
        if (!in.Ok() || flag != 1 || slot < 1 || slot > 5) return;
        SetPartnerSlot(slot, item);
        return;
    }
    case packet::kTradeRemoveItem: {
        const uint8_t flag = in.U8(), slot = in.U8();
        if (!in.Ok() || flag != 1 || slot < 1 || slot > 5) return;
        // The same shift as in SetPartnerSlot: partner slot 2 is entry 10. The state changes only
        // when this was the last item offered.
        tradeSlots[8 + slot] = ItemSlot{};
        if (PartnerSlotsEmpty()) SetSideState(kPartnerState, kTradeEmpty);
        return;
    }
    default: return;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void CTradeMenu::ShowHovered() {
    if (!manager) return;
    ItemSlot* item = nullptr;
    // Nothing is described during a drag or over anything but an item cell; the box is then
    // closed, which also removes one left from the cell before.
    if (hovered < kControlCount && !manager->dragActive && controls && controls[hovered].kind == 2) {
        const uint16_t v = GetSlotValue(hovered);
        if (IsBagCopyControl(hovered)) item = EntryOfControl(hovered);
        else if (v >= 1 && v <= kEntries) item = &tradeSlots[v];
    }
    if (!item || item->itemId == 0) {
        itemMenus->infoBoxMenu.Close();
        return;
    }
    // The box keeps a fixed distance from the screen's right edge and takes its height from the
    // hovered cell, so it moves only up and down.
    const int32_t x = ScreenWidth - kInfoBoxInset, y = controls[hovered].rect.top;
    const ItemRecord* record = RecordOf(item->itemId);
    if (record && record->kind == kMartialSkillBook)
        itemMenus->infoBoxMenu.ShowMoogong(x, y, record->effectValues[0], 2);
    else itemMenus->infoBoxMenu.ShowItem(x, y, item, itemMenus->npcMenu.SellUnitPrice(item));
}

void CTradeMenu::Draw() {
    // Later drawing covers earlier: background, buttons and thumb, then for each cell the tints,
    // the icon and the count, and last the help text and the info box.
    if (const Rect* src = GetPieceRect(kBackground))
        if (Surface* sheet = GetPieceSheet(kBackground)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    if (!controls || !manager) return;
    for (uint8_t c : {uint8_t(0), kOwnState, kPartnerState, kConfirm, kCancel, kScrollUp, kScrollDown}) DrawControl(c);
    if (const Rect* src = GetPieceRect(kThumbLook))
        if (Surface* sheet = GetPieceSheet(kThumbLook))
            BltFastToBackBuffer(controls[kThumb].rect.left, controls[kThumb].rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t c = 3; c < kControlCount; ++c) {
        if (controls[c].kind != 2) continue;
        // The offer cells' numbers are set in Create and never scrolled, so they index tradeSlots
        // without a range check; the bag cells go through EntryOfControl, which has one.
        const ItemSlot* item = IsBagCopyControl(c) ? EntryOfControl(c) : &tradeSlots[GetSlotValue(c)];
        if (!item || item->itemId == 0) continue;
        const int32_t x = controls[c].rect.left, y = controls[c].rect.top;
        // The inventory's marks: a requirement the player fails, an item of the third option's top level.
        CUIWindow& inventory = itemMenus->inventoryMenu;
        for (uint8_t piece : {CInventoryMenu::kUnusableTint, CInventoryMenu::kGlowTint}) {
            if (piece == CInventoryMenu::kUnusableTint ? CanUseItem(item) == 0 : !ItemHasOption3Level20(*item)) continue;
            const Rect* src = inventory.GetPieceRect(piece);
            Surface* sheet = inventory.GetPieceSheet(piece);
            if (src && sheet) BltFastToBackBuffer(x, y, sheet, src, kBltFastKeyedWait);
        }
        manager->DrawItemIcon(item->itemId, x, y, BackBuffer);
        // The count strip is the control right after the cell. A single item shows no number.
        if (item->count > 1) DrawNumber(controls[c + 1].rect, item->count, kDigitPiece, 1);
    }
    if (tradeSlots[kMoneySlot].count) DrawNumber(controls[kOwnMoney].rect, tradeSlots[kMoneySlot].count, kMoneyDigitPiece, 1);
    if (tradeSlots[kPartnerMoneySlot].count)
        DrawNumber(controls[kPartnerMoney].rect, tradeSlots[kPartnerMoneySlot].count, kMoneyDigitPiece, 1);
    if (hovered < kControlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    ShowHovered();
}
