// The chat window's received packets (log lines, balloons, notices, bans and the refusal list) and
// the typed answers it hands to the window whose prompt asked for them.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/CodePage.h"
#include "platform/System.h"
#include "ui/CNoticeBox.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/items/CItemMenus.h"
#include "windows/social/CChatWindow.h"
#include "windows/social/CSocialMenus.h"
#include "world/CMyCharacter.h"
#include "world/CSceneLink.h"

namespace {

constexpr size_t kNameBytes = 14;
// Nine names fill three rows of three in the log.
constexpr size_t kMaxListNames = 9;
constexpr size_t kFormatted = 256;
constexpr uint8_t kOptionSay = 7, kOptionShout = 8, kOptionRegion = 9, kOptionWorld = 10, kOptionWhisper = 11,
                  kOptionParty = 12, kOptionGuild = 13;
// Marks a line that no option can switch off.
constexpr int kNoOption = -1;
constexpr int kNoticeNobody = 0x38, kNoticeBanOther = 0x3C, kNoticeGmName = 0x3D, kNoticeGmValue = 0x3E,
              kNoticeGmValueOne = 0x3F, kNoticeGmValueTwo = 0x40, kNoticeFirstBan = 0x23E, kNoticeFirstBanMore = 0x23F;
// An entry limited to this length is taken for a yes/no prompt by AmountInputDone.
constexpr uint8_t kYesNoLength = 2;

// u8 n and n bytes; empty and the reader failed when the body is short.
std::string Text(ByteReader& in) {
    const uint8_t n = in.U8();
    std::span<const uint8_t> bytes = in.View(n);
    return in.Ok() ? std::string(bytes.begin(), bytes.end()) : std::string();
}

std::string Name(ByteReader& in) { return in.FixedString(kNameBytes); }

}  // namespace

void CChatWindow::LogPacketLine(uint8_t kind, uint8_t flag, const std::string& name, const std::string& text,
                                int option) {
    // A kind switched off is dropped before it reaches the log, so turning the option on later
    // does not bring old lines back. Other than kNoOption, the value must be a valid index into
    // GameOptions.
    if (option != kNoOption && GameOptions[size_t(option)] == 0) return;
    // Any non-zero flag stores the kind 15 higher, so a flagged whisper is kept as 17.
    AddLogLine(name.c_str(), flag ? uint8_t(kind + kChatFlagged) : kind, text.c_str());
}

// Each case that reads a body takes its fields in wire order and checks the reader before acting
// on them, so a short body adds no line and shows no notice.
void CChatWindow::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    requestPending = 0;   // any chat packet answers the request sent once
    ByteReader in(body, length);
    // Zeroed so that it reads as an empty string when no script is loaded to format a message.
    char formatted[kFormatted] = {};
    switch (type) {
    case packet::kSayLine: {
        const uint8_t flag = in.U8();
        const uint16_t speakerId = in.U16();
        const std::string text = Text(in);
        if (!in.Ok()) return;
        std::string name;
        if (CCharacter* speaker = SceneLink().FindAnyCharacter(speakerId)) {
            // The balloon shows even while the say channel is off.
            speaker->balloonText = std::string(text, 0, platform::codepage::WholeCharPrefix(text.data(), text.size(), kMaxText,
                                                                                 platform::codepage::GameCodePage()));
            speaker->balloonTick = platform::sys::GetTickCount();
            name = speaker->record.Name();
        }
        LogPacketLine(kChatSay, flag, name, text, kOptionSay);
        break;
    }
    case packet::kWhisperLine: {
        const std::string name = Name(in);
        const std::string text = Text(in);
        const uint8_t direction = in.U8();
        const uint8_t flag = in.U8();
        if (!in.Ok()) return;
        // Even directions from 2 up report that the whisper found nobody. Directions 0 and 1 are
        // logged as a plain whisper, and 3, 5 and other odd ones as the odd kind.
        if (direction >= 2 && direction % 2 == 0) {
            Notice(kNoticeNobody);   // nobody of that name is on
            return;
        }
        LogPacketLine(direction <= 1 ? kChatWhisper : kChatWhisperOdd, flag, name, text, kOptionWhisper);
        break;
    }
    // These five share one layout, flag, name and text, and differ only in the line kind and the
    // option that can silence them.
    case packet::kShoutLine: case packet::kWorldLine: case packet::kRegionLine: case packet::kGuildLine:
    case packet::kPartyLine: {
        const uint8_t flag = in.U8();
        const std::string name = Name(in);
        const std::string text = Text(in);
        if (!in.Ok()) return;
        const uint8_t kind = type == packet::kShoutLine ? kChatShout : type == packet::kWorldLine ? kChatWorld
                             : type == packet::kRegionLine ? kChatRegion : type == packet::kGuildLine ? kChatGuild
                             : kChatParty;
        const int option = type == packet::kShoutLine ? kOptionShout : type == packet::kWorldLine ? kOptionWorld
                           : type == packet::kRegionLine ? kOptionRegion : type == packet::kGuildLine ? kOptionGuild
                           : kOptionParty;
        LogPacketLine(kind, flag, name, text, option);
        break;
    }
    case packet::kAnnounceLine: {
        const std::string name = Name(in);
        const std::string text = Text(in);
        if (!in.Ok()) return;
        // An announcement has no flag byte and no option, so it is logged whatever the player has
        // switched off.
        LogPacketLine(kChatAnnounce, 0, name, text, kNoOption);
        break;
    }
    case packet::kChatBan: {
        const std::string name = Name(in);
        const uint16_t minutes = in.U16();
        const uint8_t who = in.U8();
        if (!in.Ok()) return;
        // The player's own ban changes only when who is 1. Zero minutes passes through here as
        // well and so lifts it.
        if (who == 1 && LocalPlayer) LocalPlayer->record.chatBan = int16_t(minutes);
        if (minutes == 0) {
            if (TextScript) TextScript->FormatChatBanLifted(formatted, sizeof formatted, name);
            ClearFloodList();
        } else if (FirstEntryFlag == 1) {
            // The first ban of a run is only a warning: the long notice, and the player stays free.
            FirstEntryFlag = 0;
            CNoticeBox* notices = manager && manager->scene ? manager->scene->Notices() : nullptr;
            // Set before the two notices are shown so that it is in place for them.
            if (notices) notices->longDisplay = 1;
            Notice(kNoticeFirstBan);
            Notice(kNoticeFirstBanMore);
            ClearFloodList();
            // Undoes the ban stored above from this same packet; the return then skips the
            // ordinary ban notice.
            if (LocalPlayer) LocalPlayer->record.chatBan = 0;
            return;
        } else if (TextScript) {
            TextScript->FormatChatBanned(formatted, sizeof formatted, name, minutes);
        }
        // Odd values show the formatted text and even ones from 2 up the fixed notice: 3 gives the
        // text, 2 the notice and 0 nothing.
        if (who == 1 || who % 2 == 1) NoticeText(formatted);
        else if (who >= 2) Notice(kNoticeBanOther);
        break;
    }
    case packet::kGmNameCommand: {
        // The name is not used, but reading it moves the reader on to the result byte.
        Name(in);
        const uint8_t result = in.U8();
        if (!in.Ok()) return;
        // Results 0 and 3 pass without a notice.
        if (result != 0 && result != 3) Notice(kNoticeGmName);
        break;
    }
    case packet::kGmNotice: {
        const std::string text = Text(in);
        if (!in.Ok()) return;
        // An empty notice is set too: it moves the last one down and clears the first line.
        if (manager && manager->scene && manager->scene->Notices()) manager->scene->Notices()->SetText(text.c_str(), 1, nullptr);
        break;
    }
    // The packet's arrival is the whole message; its body is not read.
    case packet::kGmValueCommand: Notice(kNoticeGmValue); break;
    case packet::kGmNamedValueCommand: {
        const uint8_t result = in.U8();
        if (!in.Ok()) return;
        if (result == 1) Notice(kNoticeGmValueOne);
        else if (result == 2) Notice(kNoticeGmValueTwo);
        break;
    }
    case packet::kWhisperRejectList: {
        const uint8_t n = in.U8();
        // The count is checked against the bytes left before the loop: 9 names need 126.
        if (!in.Ok() || size_t(n) * kNameBytes > in.Remaining()) return;
        std::vector<std::string> names;
        for (uint8_t i = 0; i < n; ++i) {
            std::string name = Name(in);
            // Every name is read, but only the first nine are kept, which is all the pointer array
            // below can hold.
            if (names.size() < kMaxListNames) names.push_back(std::move(name));
        }
        if (!in.Ok()) return;
        const char* list[kMaxListNames] = {};
        // The pointers refer into `names`, which must not change until AddNameList has copied the
        // text.
        for (size_t i = 0; i < names.size(); ++i) list[i] = names[i].c_str();
        AddNameList(3, list, int(names.size()));
        break;
    }
    case packet::kWhisperReject: {
        const uint8_t result = in.U8();
        const uint8_t mode = in.U8();
        const std::string name = Name(in);
        if (!in.Ok()) return;
        // The mode byte tells adding (1) from removing (0). Result 0 is the success that fills
        // `formatted`; the other results choose a fixed notice, some of them only for one mode.
        if (result == 0 && mode == 1 && TextScript) TextScript->FormatWhisperRejectAdded(formatted, sizeof formatted, name);
        else if (result == 0 && mode == 0 && TextScript)
            TextScript->FormatWhisperRejectRemoved(formatted, sizeof formatted, name);
        else if (result == 1 && mode == 1) Notice(0x4E);
        else if (result == 2) Notice(0x225);
        else if (result == 3 && mode == 0) Notice(0x4F);
        else if (result == 4) Notice(0x224);
        NoticeText(formatted);
        break;
    }
    case packet::kNamedSayLine: {
        const uint8_t flag = in.U8();
        // The name travels in this packet, so no character is looked up and no balloon is set,
        // unlike kSayLine.
        in.Skip(2);
        const std::string text = Text(in);
        const std::string name = Name(in);
        if (!in.Ok()) return;
        LogPacketLine(kChatSay, flag, name, text, kOptionSay);
        break;
    }
    default: break;
    }
}

void CChatWindow::AmountInputDone(const char* text) {
    if (!manager) return;
    CMenuBase& m = *manager;
    // SetMenus must have been given both window groups before a prompt is answered, as they are
    // used here without a check.
    CItemMenus& items = *itemMenus;
    CSocialMenus& social = *socialMenus;
    if (!text) text = "";
    // A short entry is a yes/no answer, and promptPurpose tells which window asked. An answer in
    // letters then gives number 0 and skips the amounts below.
    if (ImeInput.maxLength == kYesNoLength) {
        if (m.promptPurpose == CTradeMenu::kQuestionPrompt) social.tradeMenu.OnTradeAnswerTyped(text);
        else if (m.promptPurpose == CPartyMenu::kPrompt) social.partyMenu.AnswerInvitation(text);
    }
    // Text that does not start with a number gives 0, which does nothing more than clear the
    // purpose.
    const uint32_t number = uint32_t(int32_t(std::strtol(text, nullptr, 10)));
    if (number != 0) {
        // The drag source is tested before the open menu, so an amount typed for an item dragged
        // from the inventory means discarding, whichever menu is current.
        if (m.dragSourceWindow == CInventoryMenu::kId) {
            // A dragged slot outside the bag, or one whose item has no record, discards nothing.
            const uint16_t slot = items.inventoryMenu.GetSlotValue(m.dragSourceControl);
            // Slot values count from 1 and GetSlot from 0, so value 1 is index 0 and value 32 is
            // index 31.
            ItemSlot* item = slot >= 1 && slot <= 32 ? items.inventoryMenu.GetSlot(uint8_t(slot - 1), CInventoryMenu::kBag)
                                                         : nullptr;
            // Item ids count from 1, with 0 for an empty slot, while the table is looked up from
            // 0.
            const ItemRecord* record = item && item->itemId ? TableMgr.FindItem(item->itemId - 1) : nullptr;
            if (record) {
                if (record->stackLimit >= 2 && item->count > 1) Notice(0x48);
                // Asking for more than the slot holds discards nothing and shows a notice; it is
                // not cut down to what is there.
                if (item->count >= number) items.inventoryMenu.DiscardItem(slot, number);
                else Notice(0x49);
            }
        } else if (m.currentMenu == CNpcMenu::kId) {
            // Selling and storing both take from the bag and share one handler; taking out of the
            // store has its own.
            const uint8_t mode = items.npcMenu.ShopMode();
            if (mode == CNpcMenu::kSell || mode == CNpcMenu::kStoreIn) items.npcMenu.OnBagAmountTyped(&number);
            else if (mode == CNpcMenu::kStoreOut) items.npcMenu.OnStoreAmountTyped(&number);
        } else if (m.currentMenu == CTradeMenu::kId) {
            social.tradeMenu.OnAmountTyped(number);
        } else if (m.currentMenu == CWarehouseMenu::kId) {
            if (m.promptPurpose == CWarehouseMenu::kDepositPurpose) items.warehouseMenu.DepositTypedAmount(number);
            else if (m.promptPurpose == CWarehouseMenu::kWithdrawPurpose) items.warehouseMenu.WithdrawTypedAmount(number);
        }
    }
    // Cleared whichever branch ran, so the next prompt does not inherit this one's purpose.
    m.promptPurpose = kNoPrompt;
}
