/*
 * Runs the conversation with an NPC and the shop views that grow out of it. dialogId steers the
 * window: ids from 1 to 0x7FFF are pages of text and choices, higher ones lead to actions such as
 * opening the warehouse or filling the shop lists. A click on a choice goes out through SendTalk,
 * OnTalkAnswer stores the dialog that comes back, and RunDialog, called on each mouse update,
 * turns it into a view for Draw. requestPending holds back further talk and input until OnPacket
 * clears it.
 */
#include "windows/items/CNpcMenu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/items/CItemMenus.h"
#include "windows/items/CSystemMenu.h"
#include "world/CMyCharacter.h"
#include "world/CSceneLink.h"
#include "world/ItemRules.h"

namespace {

constexpr uint16_t kFirstAction = 0x8000;
constexpr uint16_t kServiceB = 0xFFF2, kServiceA = 0xFFF3, kGuildDirectory = 0xFFF4, kGuildApply = 0xFFF5,
                   kGuildCreate = 0xFFF6, kDeposit = 0xFFF7, kWithdraw = 0xFFF8, kBack = 0xFFF9, kShopStoreIn = 0xFFFA,
                   kShopStoreOut = 0xFFFB, kShopRepair = 0xFFFC, kShopSell = 0xFFFD, kShopBuy = 0xFFFE;
constexpr uint16_t kServiceBMode = 0x104, kServiceAMode = 0x101;
constexpr uint8_t kApplyPurpose = 0xF8, kCreatePurpose = 0xF6;
constexpr uint8_t kDefaultRate = 100;
constexpr int kPkNoticeRecord = 236, kFineNoticeRecord = 238;   // the texts of dialog ids 237 and 239

// Text colours, 0x00BBGGRR.
constexpr uint32_t kNameColour = 0xA0D8C0;
constexpr uint32_t kChoiceNormal = 0x90B8D0, kChoiceHover = 0xAEE1FF, kChoicePressed = 0x6C8A9C;

constexpr uint8_t kBackground = 1;

}  // namespace

CNpcMenu::CNpcMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

void CNpcMenu::Release() {
    caption1.reset();
    caption2.reset();
    CUIWindow::Release();
}

// Does not reset dialogId, because OnTalkAnswer sets it before asking the manager to open the
// window.
void CNpcMenu::Open() {
    openId = kId;
    ClearLists();
}

void CNpcMenu::Close() {
    openId = 0;
    ResetLists();
    if (LocalPlayer) LocalPlayer->npcTargetId = 0;
}

void CNpcMenu::Notice(int textLine) const {
    if (manager && manager->scene) manager->scene->ShowNoticeLine(textLine);
}

CharacterRecord* CNpcMenu::Player() const {
    CCharacter* player = SceneLink().Player();
    return player ? &player->record : nullptr;
}

void CNpcMenu::ClearLists() {
    list1.fill(ItemSlot{});
    list2.fill(ItemSlot{});
    sourceSlot.fill(0);
    originRow.fill(0);
    choices.fill(0);
    // Release frees the captions, so either may be null here.
    if (caption1) caption1[0] = '\0';
    if (caption2) caption2[0] = '\0';
    total = 0;
    money = 0;
    scrollTop1 = scrollTop2 = 0;
}

void CNpcMenu::ResetLists() {
    // Scrolling is undone first, since ClearLists zeroes both scroll positions.
    UndoScroll(1);
    UndoScroll(2);
    dialogId = 0;
    ClearLists();
    view = kNoView;
    if (manager) itemMenus->infoBoxMenu.Close();
    if (ImeInput.mode != kNoTextField) ImeInput.SetActive(false, 0xFF, nullptr);
}

bool CNpcMenu::SendTalk(uint16_t choice) {
    if (requestPending) return false;
    prevDialogId = dialogId;
    // Zero marks a rate not yet received; RunDialog puts 100 in its place until the answer brings
    // one.
    priceRate = 0;
    npcList.fill(0);
    ByteWriter out;
    out.U16(packet::kNpcTalkRequest);
    out.U16(npcId);
    out.U16(dialogId);
    out.U16(choice);
    return SendRequestOnce(out);
}

void CNpcMenu::OnTalkAnswer(uint16_t npc, uint16_t dialog, std::string_view name) {
    // Dialog 0 keeps the current page, NPC and name. 0xFFFF is stored as 0, which makes RunDialog
    // close the window.
    if (dialog != 0) {
        dialogId = dialog == 0xFFFF ? 0 : dialog;
        npcId = npc;
        // Bounded and terminated whatever the NPC's name holds.
        const size_t n = name.size() < kNameSize - 1 ? name.size() : kNameSize - 1;
        std::memset(npcName, 0, sizeof npcName);
        std::memcpy(npcName, name.data(), n);
    }
    if (openId == 0 && manager) manager->OpenMenu(kId);
}

void CNpcMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared before the content is checked, so even a packet that is dropped as too short lets
    // the player act again.
    requestPending = 0;
    if (type != packet::kNpcTalkStart && type != packet::kNpcTalkList) {
        ApplyAnswer(type, body, length);
        return;
    }
    // The body is a 16-bit NPC id, an 8-bit count, an 8-bit rate and then count 16-bit values: a
    // count of 3 needs 6 more bytes. The list and rate change only after all values have been
    // read.
    ByteReader in(body, length);
    const uint16_t npc = in.U16();
    const uint8_t n = in.U8(), rate = in.U8();
    if (!in.Ok() || in.Remaining() < size_t(n) * 2) return;   // the whole list or nothing
    std::array<uint16_t, kRows> values{};
    for (uint8_t i = 0; i < n; ++i) {
        const uint16_t v = in.U16();
        if (i < kRows) values[i] = v;   // the list holds 64; the rest is read past
    }
    if (LocalPlayer) {
        LocalPlayer->npcTargetId = npc;
        LocalPlayer->npcTalkState = 1;
    }
    priceRate = rate;
    npcList = values;
}

// ---------------------------------------------------------------------------------------------
// The per-frame refresh.

void CNpcMenu::RunDialog() {
    // A page is rebuilt from the tables on each call, so a change made to choices elsewhere would
    // not last. A rate of 0 becomes 100.
    if (priceRate == 0) priceRate = kDefaultRate;
    if (dialogId >= 1 && dialogId < kFirstAction) {
        ClearLists();
        choices.fill(kNoChoice);
        // A missing record gives a page without buttons.
        if (const DialogRecord* d = TableMgr.GetDialog(int(dialogId) - 1)) {
            const uint8_t count = d->buttonCount < kChoices ? d->buttonCount : uint8_t(kChoices);
            // Labels count from 1 and button records from 0: label 5 becomes 4, and label 0 wraps
            // to 255.
            for (uint8_t i = 0; i < count; ++i) choices[i] = uint8_t(uint8_t(d->buttonLabels[i]) - 1);
        }
        view = kDialogView;
        return;
    }
    if (dialogId == 0) {
        if (manager) manager->CloseMenu(kId);
        return;
    }
    // 0x8000 itself names no action, so the view and lists stay as they are.
    if (dialogId == kFirstAction) return;
    ResetGridLayout();
    const uint8_t current = manager ? manager->currentMenu : 0;
    switch (dialogId) {
    case kServiceB:
    case kServiceA:
        if (manager && current != CNpcServiceDialog::kId) {
            itemMenus->npcServiceDialog.service = dialogId == kServiceB ? kServiceBMode : kServiceAMode;
            manager->CloseMenu(kId);
            SendBareRequest(&itemMenus->npcServiceDialog,
                            dialogId == kServiceB ? packet::kServiceBRequest : packet::kServiceARequest, nullptr);
        }
        view = kShopView;
        break;
    case kGuildDirectory:
        if (manager && current != kGuildDirectoryMenuId) {
            ByteWriter request;
            request.U16(packet::kGuildDirectory);
            NetClient.Send(request);
            manager->CloseMenu(kId);
        }
        break;
    case kGuildApply:
    case kGuildCreate:
        if (manager && current != kGuildNameMenuId)
            manager->AskGuildName(dialogId == kGuildApply ? kApplyPurpose : kCreatePurpose);
        view = kShopView;
        break;
    case kDeposit:
    case kWithdraw:
        if (manager && current != CWarehouseMenu::kId) {
            // The mode is taken from dialogId before the menu closes, because Close zeroes
            // dialogId.
            itemMenus->warehouseMenu.mode = dialogId == kDeposit ? 1 : 2;
            manager->CloseMenu(kId);
            SendBareRequest(&itemMenus->warehouseMenu, packet::kWarehouseItems, nullptr);
        }
        view = kShopView;
        break;
    case kBack:
        // Returns to the page SendTalk was called from: after a choice on page 12 this sets
        // dialogId to 12, and the next RunDialog builds it. A second back without a new talk gives
        // 0, which closes the window.
        dialogId = prevDialogId;
        prevDialogId = 0;
        view = kDialogView;
        break;
    case kShopStoreIn: FillLists(kStoreIn); break;
    case kShopStoreOut: FillLists(kStoreOut); break;
    case kShopRepair: FillLists(kRepair); break;
    case kShopSell: FillLists(kSell); break;
    case kShopBuy: FillLists(kBuy); break;
    default: view = kShopView; break;   // the lists as they are
    }
}

// Dialog and shop controls share one table, so the view selects which index range is tested. The
// lowest index wins where rectangles overlap, and right and bottom edges are outside. Mouse
// capture by another window hides this one.
uint8_t CNpcMenu::HitTestByMode(int32_t x, int32_t y) const {
    if (MouseCaptureId != 0 && MouseCaptureId != openId) return kNoControl;
    uint8_t first = 0, last = 0;
    if (view == kDialogView) last = kLastDialogControl;
    else if (view == kShopView) first = kShopClose, last = kDown2;
    else return kNoControl;
    for (uint8_t i = first; i <= last && controls; ++i) {
        const Rect& r = controls[i].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return kNoControl;
}

void CNpcMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    mouseX = x;
    mouseY = y;
    mouseFlags = flags;
    hovered = HitTestByMode(x, y);
    if (hovered != kNoControl) SetHoverState(hovered, flags);
    else ResetControlStates(kControlNormal);
    // RunDialog comes before the event handlers so that a click meets choices built from the
    // current dialog.
    RunDialog();
    // A modal box or an unanswered request blocks the handlers, and at most one runs, with a
    // double click taking precedence.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && controls) {
        if (flags & kMouseLeftDouble) OnControlDoubleClick(hovered);
        else if (flags & kMouseLeftUp) OnControlClick(hovered);
        else if (flags & kMouseLeftDown) OnControlDown(hovered);
        else if (flags & kMouseRightUp) OnControlRightClick(hovered);
    }
    // Comes last, so a release handler can still use the drag as a drop.
    if (manager && manager->dragActive && IsLeftReleasedInside()) manager->CancelDrag();
}

void CNpcMenu::OnControlClick(uint8_t control) {
    if (control >= controlCount || !controls || controls[control].state != kControlClicked) return;
    if (control == kClose || control == kShopClose) {
        if (manager) manager->CloseMenu(kId);
        return;
    }
    if (control >= kFirstChoice && control <= kLastDialogControl) {
        // Choices are numbered from 1 for the server: the first button sends 1. A button marked
        // kNoChoice is ignored.
        if (view == kDialogView && choices[control - kFirstChoice] != kNoChoice)
            SendTalk(uint16_t(control - kFirstChoice + 1));
        return;
    }
    if (view == kShopView) OnShopClick(control);
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void CNpcMenu::Draw() {
    if (view == kShopView) {
        DrawShop();
        return;
    }
    if (view != kDialogView) return;
    if (const Rect* r = GetPieceRect(kBackground); r && GetPieceSheet(kBackground))
        BltFastToBackBuffer(rect.left, rect.top, GetPieceSheet(kBackground), r, kBltFastKeyedWait);
    for (uint8_t i = 0; i <= kLastDialogControl; ++i) DrawControl(i);
    DrawDialogText();
}

void CNpcMenu::DrawDialogText() {
    if (!controls) return;
    DrawTextGdi(npcName, &controls[kNameArea].rect, kNameColour, 1, nullptr);
    // Text records count from 0 and dialog ids from 1, while choices already hold record indexes.
    if (const DialogTextRecord* t = dialogId ? TableMgr.GetDialogText(int(dialogId) - 1) : nullptr)
        DrawWrappedText(t->text.c_str(), &controls[kTextArea].rect);
    for (int i = 0; i < kChoices; ++i) {
        if (choices[size_t(i)] == kNoChoice) continue;
        const DialogButtonRecord* b = TableMgr.GetDialogButton(choices[size_t(i)]);
        if (!b) continue;   // no record: no button
        const UIControl& c = controls[kFirstChoice + i];
        uint32_t colour = kChoiceNormal;
        if (c.state == kControlHovered) colour = kChoiceHover;
        else if (c.state >= kControlPressed && c.state <= kControlClicked) colour = kChoicePressed;
        DrawTextGdi(b->label.c_str(), &c.rect, colour, 1, nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// The notices of 0x739 and 0x73A: page texts with markers that take the player's values.

void CNpcMenu::ShowNpcNotice(uint16_t type, const uint32_t* a, const uint32_t* b) {
    CharacterRecord* player = LocalPlayer ? &LocalPlayer->record : nullptr;
    // The fine notice reads both values, so it is dropped if either pointer is null; the PK notice
    // uses the player's stored value.
    if (type == packet::kNpcFineNotice && (!a || !b)) return;
    if (type != packet::kNpcPkNotice && type != packet::kNpcFineNotice) return;
    // Stored before the text lookup, so the player's value is updated even when the record is
    // missing.
    if (type == packet::kNpcFineNotice && player) player->pkValue = int32_t(*a);
    const int recordIndex = type == packet::kNpcPkNotice ? kPkNoticeRecord : kFineNoticeRecord;
    const DialogTextRecord* record = TableMgr.GetDialogText(recordIndex);
    if (!record) return;
    const std::string& text = record->text;
    char notice[512] = {};
    if (type == packet::kNpcPkNotice) {
        const size_t mark = text.find("****");
        if (mark == std::string::npos) {
            // Passing the text through %s keeps percent signs in it from being read as formats;
            // anything past 511 bytes is cut.
            std::snprintf(notice, sizeof notice, "%s", text.c_str());   // no marker: the text as it stands
        } else {
            // The four asterisks are replaced by the number: "A****B" with a value of 12 becomes
            // "A12B".
            const std::string before = text.substr(0, mark), after = text.substr(mark + 4);
            std::snprintf(notice, sizeof notice, "%s%d%s", before.c_str(), player ? player->pkValue : 0, after.c_str());
        }
    } else {
        // The three-star marker takes *b and the four-star one after it takes *a, with a space
        // added before the first number and after the second. "A***B****C" with *b = 500 and *a =
        // 3 becomes "A 500B3 C". Unless both markers are found, the text is shown unfilled.
        const size_t first = text.find("***");
        const size_t second = first == std::string::npos ? first : text.find("****", first + 3);
        if (second == std::string::npos) {
            std::snprintf(notice, sizeof notice, "%s", text.c_str());
        } else {
            const std::string before = text.substr(0, first), middle = text.substr(first + 3, second - first - 3),
                              after = text.substr(second + 4);
            std::snprintf(notice, sizeof notice, "%s %d%s%d %s", before.c_str(), int32_t(*b), middle.c_str(),
                          int32_t(*a), after.c_str());
        }
    }
    if (manager && manager->scene) manager->scene->ShowNotice(notice);
}
