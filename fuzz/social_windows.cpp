// What a game server may send to the party and trade windows and the guild data, mixed with the
// player's own steps: the input is a list of records (u8 selector, u8 length, then the bytes). A
// selector below the packet count hands the bytes to that packet's handler; the others click a
// control, drop one control on another, type an amount or an answer, or let a frame pass.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "fuzz/FuzzWindowsSetup.h"
#include "gfx/CGameGraphicsDevice.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "platform/System.h"
#include "tools/lib/SampleTables.h"
#include "ui/CNoticeBox.h"
#include "windows/CGameSceneLink.h"
#include "windows/CMenuManager.h"
#include "world/CCharacter.h"
#include "world/CObjectManager.h"
#include "world/CharacterRecord.h"

namespace {

class FuzzScene : public CGameSceneLink {
public:
    CNoticeBox* Notices() override { return &notices; }
    CharacterRecord* PlayerRecord() override { return &record; }
    uint16_t PlayerId() override { return 1; }
    CObjectManager* Objects() override { return &objects; }

    CNoticeBox notices;
    CharacterRecord record;
    CObjectManager objects;
};

constexpr uint16_t kTradeTypes[] = {0x717, 0x718, 0x719, 0x71B, 0x71D, 0x71E};
constexpr uint16_t kPartyTypes[] = {0x780, 0x781, 0x783, 0x785, 0x786, 0x787, 0x788, 0x789};
constexpr size_t kTrade = std::size(kTradeTypes), kParty = std::size(kPartyTypes), kGuild = 4;

bool Setup() { return LoadFuzzTablesAndText() && MakeFuzzGraphicsDevice(); }

void Guild(CGuildData& guild, size_t which, const uint8_t* body, size_t n) {
    ByteReader in(body, n);
    switch (which) {
    case 0: guild.OnGuildLists(in); break;
    case 1: guild.OnMemberLevel(in); break;
    case 2: guild.OnMemberOnline(in); break;
    default: guild.OnMemberOffline({reinterpret_cast<const char*>(body), n}); break;
    }
}

void Act(CMenuManager& menus, uint8_t action, ByteReader& in) {
    CTradeMenu& trade = menus.tradeMenu;
    const uint8_t a = in.U8(), b = in.U8();
    switch (action % 6) {
    case 0:
        trade.controls[a % CTradeMenu::kControlCount].state = kControlClicked;
        trade.OnControlClick(a % CTradeMenu::kControlCount);
        break;
    case 1:
        menus.CancelDrag();
        menus.BeginDrag(CTradeMenu::kId, a % CTradeMenu::kControlCount);
        trade.controls[b % CTradeMenu::kControlCount].state = kControlClicked;
        trade.OnControlClick(b % CTradeMenu::kControlCount);
        break;
    case 2: trade.OnAmountTyped(uint32_t(a) | uint32_t(b) << 8 | uint32_t(in.U16()) << 16); break;
    case 3: trade.OnControlDoubleClick(a % CTradeMenu::kControlCount); break;
    case 4: {
        const char typed[2] = {char(a), 0};
        trade.OnTradeAnswerTyped(typed);
        menus.partyMenu.AnswerInvitation(typed);
        break;
    }
    default:
        FrameSeconds = float(a) / 8.0f;
        trade.TickRequestTimeout();
        menus.partyMenu.TickInvitation();
        trade.Draw();
        menus.partyMenu.Draw();
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
    // The windows are made once (their fonts are slow to make); each input starts from cleared lists.
    static FuzzScene scene;
    static CMenuManager& menus = [] () -> CMenuManager& {
        for (uint16_t id : {uint16_t(2), uint16_t(3)}) {
            auto c = std::make_unique<CCharacter>();
            c->id = id;
            c->record.SetName("Other" + std::to_string(id));
            scene.objects.AddCharacter(std::move(c));
        }
        static CMenuManager m;
        m.Init(&scene);
        return m;
    }();
    scene.record.bag[0].itemId = ItemSlot::kMoneyId;
    scene.record.bag[0].count = 5000;
    for (size_t i = 1; i < scene.record.bag.size(); ++i) {
        scene.record.bag[i].itemId = uint16_t(1 + i % 12);
        scene.record.bag[i].count = uint32_t(1 + i % 3);
    }
    menus.CloseMenu(menus.currentMenu);
    menus.CancelDrag();
    menus.ClearSavedDrag();
    menus.promptPurpose = kNoPrompt;
    menus.tradeMenu.Scroll(-int(menus.tradeMenu.scroll / CTradeMenu::kScrollStep));
    menus.tradeMenu.Clear();
    menus.tradeMenu.requestPending = 0;
    menus.partyMenu.ClearMembers();
    menus.partyMenu.invitationTimer = 0;
    menus.guildData = std::make_unique<CGuildData>();
    ByteReader records(data, size);
    while (records.Remaining() >= 2) {
        const uint8_t selector = records.U8(), n = records.U8();
        const std::span<const uint8_t> body = records.View(std::min<size_t>(n, records.Remaining()));
        if (selector < kTrade) {
            menus.tradeMenu.OnPacket(kTradeTypes[selector], body.data(), uint32_t(body.size()));
        } else if (selector < kTrade + kParty) {
            menus.partyMenu.OnPacket(kPartyTypes[selector - kTrade], body.data(), uint32_t(body.size()));
        } else if (selector < kTrade + kParty + kGuild) {
            Guild(*menus.guildData, selector - kTrade - kParty, body.data(), body.size());
        } else {
            ByteReader in(body.data(), body.size());
            Act(menus, selector, in);
        }
    }
    ImeInput.SetActive(false, 0xFF, nullptr);
    NetClient.SetOutgoingSink(nullptr);
    return 0;
}
