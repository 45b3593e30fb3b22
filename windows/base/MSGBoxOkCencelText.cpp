#include "windows/MSGBoxOkCencelText.h"

#include <string>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "windows/CGameSceneLink.h"
#include "windows/CMenuManager.h"

namespace {

struct TextKind {
    Rect message;
    int32_t x, y;
    Rect label2, label3;
};

// Kinds 0 to 19: the question on its sheet (kinds 15 and 16 on sheet 1), where it is shown, and
// the rectangles of the labels the kind fills.
const TextKind kKinds[MSGBoxOkCencelText::kLastKind + 1] = {
    {{}, 0, 0, {}, {}},
    {{208, 39, 458, 72}, 232, 148, {204, 151, 311, 163}, {363, 151, 415, 163}},
    {{174, 5, 458, 38}, 182, 148, {188, 151, 296, 163}, {}},
    {{208, 73, 458, 120}, 197, 141, {}, {}},
    {{90, 327, 263, 358}, 250, 149, {175, 167, 253, 179}, {}},
    {{90, 391, 263, 407}, 237, 149, {}, {}},
    {{90, 359, 263, 390}, 234, 149, {}, {}},
    {{90, 408, 263, 424}, 270, 149, {188, 151, 295, 163}, {}},
    {{90, 425, 263, 441}, 268, 149, {174, 151, 281, 163}, {}},
    {{90, 442, 263, 458}, 268, 149, {174, 151, 281, 163}, {}},
    {{90, 284, 274, 326}, 236, 145, {221, 150, 295, 162}, {}},
    {{363, 381, 585, 417}, 212, 148, {230, 153, 308, 165}, {}},
    {{385, 238, 600, 272}, 212, 148, {}, {}},
    {{363, 281, 608, 328}, 194, 138, {}, {}},
    {{363, 335, 536, 366}, 239, 149, {}, {}},
    {{122, 199, 406, 232}, 182, 148, {}, {}},
    {{122, 233, 406, 266}, 182, 148, {}, {}},
    {{33, 255, 301, 274}, 186, 151, {}, {}},
    {{33, 235, 301, 254}, 186, 151, {}, {}},
    {{90, 459, 263, 475}, 237, 149, {}, {}},
};

constexpr int kDisbandedNoticeLine = 382, kItemUsedNoticeLine = 568;
constexpr uint16_t kUseKindQuestioned = 14;   // the use kind that question 15 asks about

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

text::Font MSGBoxOkCencelText::Create() {
    text::Font f = CUIWindow::Create();
    TakeSheet(0, ResourceCache.GetGameMenuImage(kQuestionImage));
    TakeSheet(1, ResourceCache.GetGameMenuImage(kUseImage));
    LayOutControls();
    return f;
}

void MSGBoxOkCencelText::LayOutControls() {
    bodySrc = boxRect = {165, 130, 475, 222};
    messageSrc = shadeSrc = messagePos = shadeRect = {};
    ClearControls();
    SetButton(0, {260, 196, 317, 211}, {}, {503, 15, 560, 30}, {503, 46, 560, 61}, 0);
    SetButton(1, {323, 196, 380, 211}, {}, {566, 15, 623, 30}, {566, 46, 623, 61}, 0);
    SetLabel(2, {}, nullptr);
    SetLabel(3, {}, nullptr);
}

void MSGBoxOkCencelText::Layout(uint8_t boxKind, const char* textA, const char* textB) {
    kind = boxKind;
    ModalKind = kModalText;
    requestPending = 0;
    ClearLabel(2);
    ClearLabel(3);
    if (boxKind == 0 || boxKind > kLastKind) return;
    const TextKind& k = kKinds[boxKind];
    messageSrc = k.message;
    messagePos = {k.x, k.y, k.x, k.y};
    if (!Empty(k.label2)) SetLabel(2, k.label2, textA);
    if (!Empty(k.label3)) SetLabel(3, k.label3, textB);
    CSceneFlags* flags = manager && manager->scene ? manager->scene->SceneFlags() : nullptr;
    if (flags && boxKind == 15) flags->questionOpen = 1;
    if (flags && boxKind == 16) {
        flags->questionOpen = 1;
        flags->cursorHidden = 0;   // so that the box gets the mouse
    }
}

void MSGBoxOkCencelText::Open(uint8_t boxKind, const char* textA, const char* textB) {
    Layout(boxKind, textA, textB);
    CenterOnScreen();
}

void MSGBoxOkCencelText::Open(uint8_t boxKind, uint32_t slot, ItemSlot* item) {
    subjectSlot = slot;
    subjectItem = item;
    std::string label;
    if (boxKind == 10 && item && item->itemId)
        if (const ItemRecord* r = TableMgr.FindItem(item->itemId - 1)) label = r->name;
    if (boxKind == 11) {
        // The skill the book teaches is found first: its name is the label, and without one the
        // question is not asked.
        int32_t skill = manager ? manager->inventoryMenu.FindExtraMoogongForBook(item) : -2;
        const MoogongSkillRecord* r = skill >= 1 ? TableMgr.GetMoogongSkill(skill - 1) : nullptr;
        if (!r) {
            ModalKind = kModalNone;
            return;
        }
        label = r->name;
    }
    Layout(boxKind, label.c_str(), nullptr);
    CenterOnScreen();
}

void MSGBoxOkCencelText::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CMsgBoxBase::OnMouse(x, y, flags);
    RouteClick();
}

void MSGBoxOkCencelText::OnControlClick(uint8_t control) {
    if (control > 1 || !controls || controls[control].state != kControlClicked) return;
    if (control == 0) {
        if (OkAction()) ModalKind = kModalNone;
        return;
    }
    CancelAction();
    ShowCancelNotice();
    ModalKind = kModalNone;
}

bool MSGBoxOkCencelText::UseQuestionedItem() {
    CSceneFlags* flags = manager->scene ? manager->scene->SceneFlags() : nullptr;
    if (!flags) return false;
    CInventoryMenu& inventory = manager->inventoryMenu;
    uint16_t slot = inventory.GetSlotValue(flags->itemQuestionSlot);
    ItemSlot* item = slot >= 1 && slot <= 0xFF ? inventory.GetSlot(uint8_t(slot - 1), CInventoryMenu::kBag) : nullptr;
    if (!item || item->itemId == 0) return false;
    const ItemRecord* record = TableMgr.FindItem(item->itemId - 1);
    if (!record || record->attributes[0] != kUseKindQuestioned) return false;
    UseBagItem(&inventory, slot, item);
    return true;
}

bool MSGBoxOkCencelText::OkAction() {
    if (!manager) return false;
    char notice[256] = {};
    const char* name = LabelText(2);
    CGuildManageMenu& guild = manager->guildManageMenu;
    auto noticeIf = [&](bool sent) {
        if (sent) ShowNotice(notice);
        return sent;
    };
    bool item = subjectItem && subjectItem->itemId != 0;
    switch (kind) {
    case 1:
        if (TextScript) TextScript->FormatGuildRankRemoved(notice, sizeof notice, name);
        return noticeIf(guild.SendSetRank(name, 1));
    case 2:
        if (TextScript) TextScript->FormatGuildMemberExpelledByYou(notice, sizeof notice, name);
        return noticeIf(guild.SendRemoveMember(name, 1));
    case 3: return manager->guildNameMenu.SendApply();
    case 4:
        if (TextScript) TextScript->FormatGuildMasterHandedOver(notice, sizeof notice, name);
        return noticeIf(guild.SendSetRank(name, 13));
    case 5: Open(6); return false;
    case 6:
        if (!guild.SendDisband()) return false;
        ShowNoticeLine(kDisbandedNoticeLine);
        return true;
    case 7:
        if (TextScript) TextScript->FormatGuildMemberDismissedByYou(notice, sizeof notice, name);
        return noticeIf(guild.SendRemoveMember(name, 0));
    case 8: return manager->guildApplicantsMenu.SendAccept(name);
    case 9: return manager->guildApplicantsMenu.SendRefuse(name);
    case 10:
        if (!item) return false;
        manager->inventoryMenu.UseItemRequiringMoogong(uint8_t(subjectSlot), subjectItem);
        return true;
    case 11:
        if (!item) return false;
        SendUseItem(uint8_t(subjectSlot), subjectItem);
        return true;
    case 12:
        if (!item) return false;
        SendUseItem(uint8_t(subjectSlot), subjectItem);
        ShowNoticeLine(kItemUsedNoticeLine);
        return true;
    case 13: Open(14); return false;
    case 14: guild.SendLeave(); return true;
    case 15: return UseQuestionedItem();
    case 16: {
        ByteWriter request;
        request.U16(kLeaveRestrictedRequest);
        NetClient.Send(request.Data().data(), request.Size());
        return true;
    }
    case 17:
    case 18: return manager->itemUpgradeMenu.SendUpgrade();
    case 19:
        manager->npcMenu.SendSell();   // nothing listed: nothing sent, the window closes all the same
        manager->CloseMenu(CNpcMenu::kId);
        return true;
    default: return false;
    }
}

void MSGBoxOkCencelText::CancelAction() {
    CSceneFlags* flags = manager && manager->scene ? manager->scene->SceneFlags() : nullptr;
    if (kind == 3 && manager) manager->guildNameMenu.ClickControl(2);
    if (kind == 15 && flags) flags->questionOpen = 0;
    if (kind == 16 && flags) {
        flags->questionOpen = 0;
        flags->cursorHidden = 1;
    }
}

void MSGBoxOkCencelText::Draw() {
    Blit(0, bodySrc, boxRect.left, boxRect.top);
    DrawControls();
    Blit(kind == 15 || kind == 16 ? 1 : 0, messageSrc, messagePos.left, messagePos.top);
    DrawLabel(2);
    DrawLabel(3);
}
