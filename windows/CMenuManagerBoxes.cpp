// The confirmed actions of the question box and of the choice box: what their OK does reaches into
// the guild, inventory, item-upgrade and NPC windows, which the menu manager owns.
#include "windows/CMenuManager.h"

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/GuildRankText.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "world/ItemRules.h"

namespace {

constexpr int kDisbandedNoticeLine = 382, kItemUsedNoticeLine = 568;
constexpr uint8_t kExpelled = 1, kReleased = 0;   // how a member leaves the guild

}  // namespace

// Looks the item up afresh when OK is pressed, because the bag may have changed since the question
// appeared. An empty slot, an unknown item or one of another kind gives false, and nothing is
// used.
bool CMenuManager::UseAskedItem() {
    CSceneFlags* flags = scene ? scene->SceneFlags() : nullptr;
    if (!flags) return false;
    uint16_t slot = inventoryMenu.GetSlotValue(flags->itemQuestionSlot);
    ItemSlot* item = slot >= 1 && slot <= 0xFF ? inventoryMenu.GetSlot(uint8_t(slot - 1), CInventoryMenu::kBag) : nullptr;
    if (!item || item->itemId == 0) return false;
    // Item ids count from 1 and the table from 0, so id 1 is record 0. The zero test above keeps
    // this from going below the table.
    const ItemRecord* record = TableMgr.FindItem(item->itemId - 1);
    if (!record || record->attributes[0] != kQuestionedUseKind) return false;
    UseBagItem(&inventoryMenu, slot, item);
    return true;
}

// Runs the action behind the question's OK, chosen by box.kind. True means the action was carried
// out; false means that it was refused, or that a second question has been opened in its place.
bool CMenuManager::ConfirmQuestion(MSGBoxOkCencelText& box) {
    using Q = MSGBoxOkCencelText;
    // Zeroed, so that without a text script the notice is an empty string and not stray bytes.
    char notice[256] = {};
    const char* name = box.LabelText(2);
    CGuildManageMenu& guild = guildManageMenu;
    // The notice appears only if the request went out. The cases format their text first because
    // the send is evaluated as this lambda's argument, just before the notice is shown.
    auto noticeIf = [&](bool sent) {
        if (sent) box.ShowNotice(notice);
        return sent;
    };
    ItemSlot* subject = box.subjectItem;
    const uint8_t subjectSlot = uint8_t(box.subjectSlot);
    // The slot may have been emptied while the question was open, so the three book cases below
    // test this before they use the item.
    bool item = subject && subject->itemId != 0;
    switch (box.kind) {
    case Q::kDismissPost:
        if (TextScript) TextScript->FormatGuildRankRemoved(notice, sizeof notice, name);
        return noticeIf(guild.SendSetRank(name, kGuildMemberRank));
    case Q::kExpelMember:
        if (TextScript) TextScript->FormatGuildMemberExpelledByYou(notice, sizeof notice, name);
        return noticeIf(guild.SendRemoveMember(name, kExpelled));
    case Q::kApplyToGuild: return guildNameMenu.SendApply();
    case Q::kHandOverMastership:
        if (TextScript) TextScript->FormatGuildMasterHandedOver(notice, sizeof notice, name);
        return noticeIf(guild.SendSetRank(name, kGuildMaster));
    // Disbanding takes two confirmations: this OK only opens the second question, and the request
    // is sent from kConfirmDisband. Leaving the guild follows the same pattern further down.
    case Q::kDisbandGuild: box.Open(Q::kConfirmDisband); return false;
    case Q::kConfirmDisband:
        if (!guild.SendDisband()) return false;
        box.ShowNoticeLine(kDisbandedNoticeLine);
        return true;
    case Q::kReleaseMember:
        if (TextScript) TextScript->FormatGuildMemberDismissedByYou(notice, sizeof notice, name);
        return noticeIf(guild.SendRemoveMember(name, kReleased));
    case Q::kAcceptApplicant: return guildApplicantsMenu.SendAccept(name);
    case Q::kRefuseApplicant: return guildApplicantsMenu.SendRefuse(name);
    case Q::kUseSkillBook:
        if (!item) return false;
        inventoryMenu.UseItemRequiringMoogong(subjectSlot, subject);
        return true;
    case Q::kLearnFromExtraBook:
        if (!item) return false;
        SendUseItem(subjectSlot, subject);
        return true;
    case Q::kReadStatBook:
        if (!item) return false;
        SendUseItem(subjectSlot, subject);
        box.ShowNoticeLine(kItemUsedNoticeLine);
        return true;
    case Q::kLeaveGuild: box.Open(Q::kConfirmLeave); return false;
    case Q::kConfirmLeave: guild.SendLeave(); return true;
    case Q::kUseAskedItem: return UseAskedItem();
    case Q::kLeaveRestricted: {
        ByteWriter request;
        // The request is the 16-bit packet id alone, with no body.
        request.U16(packet::kRestrictedModeOff);
        NetClient.Send(request);
        return true;
    }
    case Q::kRaiseItemOption:
    case Q::kAddItemOption: return itemUpgradeMenu.SendUpgrade();
    case Q::kSellToNpc:
        npcMenu.SendSell();   // nothing listed: nothing sent, the window closes all the same
        // Closed through the manager and not directly on the window, so that currentMenu is
        // cleared too.
        CloseMenu(CNpcMenu::kId);
        return true;
    default: return false;
    }
}

// Cancelling any other kind of question needs no action here.
void CMenuManager::CancelQuestion(MSGBoxOkCencelText& box) {
    // The application's question gives the name field back to the player.
    if (box.kind == MSGBoxOkCencelText::kApplyToGuild) guildNameMenu.ClickControl(2);
}

bool CMenuManager::ConfirmChoice(MSGBoxOkCencelCombo& box) {
    CGuildData* guild = guildData.get();
    if (!guild) return false;
    if (box.kind == MSGBoxOkCencelCombo::kAppointRank) {
        // The choice is an index into the guild's rank codes, not a code itself; the code found
        // there is what gets sent and turned into text.
        const uint8_t* code = guild->GetRankCode(box.choice);
        if (!code) return false;   // no list to choose from: nothing is sent
        // The member's name is in label 4 for an appointment but in label 5 for a handover.
        const char* name = box.LabelText(4);
        // Sent before the texts are built, so a refused request leaves without any notice.
        if (!guildManageMenu.SendSetRank(name, *code)) return false;
        char rank[81] = {};
        GetGuildRankText(*code, rank, unsigned(sizeof rank));
        char notice[256] = {};
        if (TextScript) TextScript->FormatGuildRankAppointed(notice, sizeof notice, name, rank);
        box.ShowNotice(notice);
        return true;
    }
    if (box.kind == MSGBoxOkCencelCombo::kHandOver) {
        // A handover needs a listed member and a name that is not empty; otherwise no question is
        // opened.
        if (!guild->GetRow(box.choice) || !box.LabelText(5)[0]) return false;
        // Nothing is sent yet. The name goes to the question box, whose OK reaches
        // ConfirmQuestion, and there SendSetRank is called with kGuildMaster.
        if (msgBoxes && msgBoxes->text) msgBoxes->text->Open(MSGBoxOkCencelText::kHandOverMastership, box.LabelText(5));
    }
    return false;   // the question box takes over
}
