// The in-game dispatcher: the game server's packets in arrival order, at most 50 a frame, each
// checked against its row's minimum length before any field is read.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "data/MoogongSkillRecord.h"
#include "gfx/CCamera.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/MessageQueue.h"
#include "platform/System.h"
#include "scenes/CGameScene.h"
#include "sound/SoundEffects.h"
#include "windows/MSGBoxOkText.h"
#include "windows/items/GameOptions.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

constexpr uint8_t kEnterRefused = 0, kEntered = 1;
constexpr uint8_t kEnterRefusedBox = 9;   // message box kind: save the last player and quit
constexpr uint8_t kMaxMap = 4;
constexpr int32_t kMaxDerivedValue = 10000;
constexpr size_t kNoticeTextSize = 200;   // kinds 3 and 4: up to 199 bytes and the NUL
constexpr uint8_t kCharacterTarget = 3;
constexpr uint8_t kGuildDissolveWarning = 3, kGuildReorganiseWarning = 4;   // 0x78e kinds

// Rows of the other kinds: a received body a window reads itself, a received packet handled outside
// the dispatcher, a packet the client builds.
constexpr PacketRow ToWindow(uint16_t type, PacketWindow window, bool ends = false) {
    return {type, 2, nullptr, ends, PacketWay::kReceived, window, nullptr};
}
constexpr PacketRow Elsewhere(uint16_t type, uint16_t minLength, const char* by) {
    return {type, minLength, nullptr, false, PacketWay::kReceived, PacketWindow::kNone, by};
}
constexpr PacketRow Sent(uint16_t type, uint16_t minLength, const char* by) {
    return {type, minLength, nullptr, false, PacketWay::kSent, PacketWindow::kNone, by};
}

}  // namespace

// The catalogue. The dispatcher's own rows come first, then the window routes, then the login
// server's answers, then what the client sends.
const CGameScene::PacketRow CGameScene::kPacketTable[] = {
    {0x3E9, 19, &CGameScene::OnEnterGame, false},
    {0x3FC, 7, &CGameScene::OnPlacement, false},
    {0x3FD, 3, &CGameScene::OnChangeMap, false},
    {0x3FF, 3, &CGameScene::OnSnow, false},
    {0x3E8, 2, &CGameScene::OnServerNotice, false},
    {0x452, 2, &CGameScene::OnExpNotice, false},
    {0x746, 2, &CGameScene::OnRestrict, false},
    {0x747, 2, &CGameScene::OnUnrestrict, false},
    {0x5DC, 10, &CGameScene::OnReset, false},
    {0x45D, 6, &CGameScene::OnSkillEffect, false},
    {0x460, 7, &CGameScene::OnSkillHit, false},
    {0x45F, 5, &CGameScene::OnAreaSkillHits, false},
    {0x45E, 4, &CGameScene::OnEffectAim, false},
    {0x745, 5, &CGameScene::OnPotionAura, false},
    {0x640, 10, &CGameScene::OnLife, false},
    {0x646, 15, &CGameScene::OnLifeAndPk, false},
    {0x647, 7, &CGameScene::OnLifeHit, true},
    {0x644, 14, &CGameScene::OnExperienceAndFame, false},
    {0x645, 10, &CGameScene::OnExperience, true},
    {0x648, 12, &CGameScene::OnPkAndFame, false},
    {0x72C, 5, &CGameScene::OnSkillSlot, false},
    {0x7D0, 6, &CGameScene::OnEnergy, false},
    {0x7D1, 6, &CGameScene::OnStamina, false},
    {0x7D2, 8, &CGameScene::OnDerivedStats, false},
    {0x7D3, 3, &CGameScene::OnLevel, false},
    {0x7D5, 8, &CGameScene::OnFameOf, false},
    {0x7D6, 8, &CGameScene::OnPkValueOf, false},
    {0x7D7, 19, &CGameScene::OnGuildName, false},
    {0x76F, 4, &CGameScene::OnGuildLists, false},
    {0x77F, 17, &CGameScene::OnGuildMemberLevel, false},
    {0x78B, 18, &CGameScene::OnGuildMemberOnline, false},
    {0x78C, 2, &CGameScene::OnGuildMemberOffline, false},
    {0x78E, 5, &CGameScene::OnGuildWarning, false},
    {0x73B, 3, &CGameScene::OnSystemNotice, false},
    {0x740, 20, &CGameScene::OnOptions, false},
    {0x3EB, 206, &CGameScene::OnCharacterAppear, false},
    {0x3EC, 4, &CGameScene::OnCharacterLeave, false},
    {0x44E, 9, &CGameScene::OnCharacterMove, false},
    {0x44C, 4, &CGameScene::OnCharacterStand, false},
    {0x457, 4, &CGameScene::OnCharacterStand, false},
    {0x44F, 5, &CGameScene::OnCharacterAttack, false},
    {0x451, 4, &CGameScene::OnCharacterDying, false},
    {0x454, 5, &CGameScene::OnCharacterCombat, false},
    {0x455, 6, &CGameScene::OnCharacterGesture, false},
    {0x458, 5, &CGameScene::OnCharacterRestStart, false},
    {0x459, 5, &CGameScene::OnCharacterRestEnd, false},
    {0x45C, 5, &CGameScene::OnStance, false},
    {0x737, 5, &CGameScene::OnPkModeOf, false},
    {0x738, 5, &CGameScene::OnDirectionOf, false},
    {0x649, 4, &CGameScene::OnStanceFade, false},
    {0x514, 30, &CGameScene::OnNpcAppear, false},
    {0x515, 4, &CGameScene::OnNpcLeave, false},
    {0x70D, 6, &CGameScene::OnNpcTalk, false},
    {0x739, 2, &CGameScene::OnNpcPkNotice, false},
    {0x73A, 10, &CGameScene::OnNpcFineNotice, false},
    {0x516, 4, &CGameScene::OnNpcIdle, false},
    {0x517, 12, &CGameScene::OnNpcWalk, false},
    {0x578, 14, &CGameScene::OnMonsterAppear, false},
    {0x579, 4, &CGameScene::OnMonsterLeave, false},
    {0x57B, 4, &CGameScene::OnMonsterIdle, false},
    {0x57C, 13, &CGameScene::OnMonsterStep, false},
    {0x57D, 7, &CGameScene::OnMonsterAttack, false},
    {0x57F, 5, &CGameScene::OnMonsterDeath, false},    // END only for a listed monster
    {0x643, 14, &CGameScene::OnMonsterHit, false},     // END only for a listed monster
    {0x6A4, 32, &CGameScene::OnGroundItemAppear, false},
    {0x6A5, 4, &CGameScene::OnGroundItemLeave, true},

    // The window routes: the inventory's answers end the frame's loop.
    ToWindow(0x4B0, PacketWindow::kInventory, true), ToWindow(0x4B1, PacketWindow::kInventory, true),
    ToWindow(0x4B2, PacketWindow::kInventory, true), ToWindow(0x4B3, PacketWindow::kInventory, true),
    ToWindow(0x4B4, PacketWindow::kInventory, true), ToWindow(0x4B5, PacketWindow::kInventory, true),
    ToWindow(0x4B6, PacketWindow::kInventory, true), ToWindow(0x4B7, PacketWindow::kInventory, true),
    ToWindow(0x4B8, PacketWindow::kInventory, true), ToWindow(0x4B9, PacketWindow::kInventory, true),
    ToWindow(0x71F, PacketWindow::kInventory, true), ToWindow(0x722, PacketWindow::kInventory, true),
    ToWindow(0x723, PacketWindow::kInventory, true),
    ToWindow(0x724, PacketWindow::kStatus),
    ToWindow(0x710, PacketWindow::kNpc), ToWindow(0x714, PacketWindow::kNpc), ToWindow(0x715, PacketWindow::kNpc),
    ToWindow(0x727, PacketWindow::kNpc), ToWindow(0x729, PacketWindow::kNpc), ToWindow(0x72A, PacketWindow::kNpc),
    ToWindow(0x730, PacketWindow::kNpc),
    ToWindow(0x6A8, PacketWindow::kItemUpgrade),
    ToWindow(0x778, PacketWindow::kWarehouse), ToWindow(0x779, PacketWindow::kWarehouse),
    ToWindow(0x78F, PacketWindow::kWarehouse), ToWindow(0x790, PacketWindow::kWarehouse),
    ToWindow(0x791, PacketWindow::kNpcService), ToWindow(0x792, PacketWindow::kNpcService),
    ToWindow(0x793, PacketWindow::kNpcService), ToWindow(0x794, PacketWindow::kNpcService),
    ToWindow(0x3EA, PacketWindow::kSystem), ToWindow(0x3F0, PacketWindow::kSystem),
    ToWindow(0x3FE, PacketWindow::kSystem), ToWindow(0x743, PacketWindow::kSystem),
    ToWindow(0x717, PacketWindow::kTrade), ToWindow(0x718, PacketWindow::kTrade), ToWindow(0x719, PacketWindow::kTrade),
    ToWindow(0x71B, PacketWindow::kTrade), ToWindow(0x71D, PacketWindow::kTrade), ToWindow(0x71E, PacketWindow::kTrade),
    ToWindow(0x780, PacketWindow::kParty), ToWindow(0x781, PacketWindow::kParty), ToWindow(0x782, PacketWindow::kParty),
    ToWindow(0x783, PacketWindow::kParty), ToWindow(0x785, PacketWindow::kParty), ToWindow(0x786, PacketWindow::kParty),
    ToWindow(0x787, PacketWindow::kParty), ToWindow(0x788, PacketWindow::kParty), ToWindow(0x789, PacketWindow::kParty),
    ToWindow(0x770, PacketWindow::kGuildName), ToWindow(0x771, PacketWindow::kGuildName),
    ToWindow(0x77A, PacketWindow::kGuildName),
    ToWindow(0x772, PacketWindow::kGuildApplicants), ToWindow(0x773, PacketWindow::kGuildApplicants),
    ToWindow(0x77B, PacketWindow::kGuildApplicants),
    ToWindow(0x774, PacketWindow::kGuildManage), ToWindow(0x776, PacketWindow::kGuildManage),
    ToWindow(0x777, PacketWindow::kGuildManage), ToWindow(0x77C, PacketWindow::kGuildManage),
    ToWindow(0x77D, PacketWindow::kGuildManage),
    ToWindow(0x77E, PacketWindow::kGuildDirectory),
    ToWindow(0x3ED, PacketWindow::kChat), ToWindow(0x3EE, PacketWindow::kChat), ToWindow(0x3EF, PacketWindow::kChat),
    ToWindow(0x3F1, PacketWindow::kChat), ToWindow(0x3F2, PacketWindow::kChat), ToWindow(0x3F3, PacketWindow::kChat),
    ToWindow(0x3F4, PacketWindow::kChat), ToWindow(0x3F7, PacketWindow::kChat), ToWindow(0x3F8, PacketWindow::kChat),
    ToWindow(0x3FA, PacketWindow::kChat), ToWindow(0x3FB, PacketWindow::kChat), ToWindow(0x741, PacketWindow::kChat),
    ToWindow(0x744, PacketWindow::kChat), ToWindow(0x748, PacketWindow::kChat), ToWindow(0x775, PacketWindow::kChat),
    ToWindow(0x784, PacketWindow::kChat),

    // Received outside the dispatcher: the keep-alive probe and the login server's answers.
    Elsewhere(0x0000, 2, "CNetClient: answered at once, never queued"),
    Elsewhere(0x0008, 3, "CSelectScene: the character list"),
    Elsewhere(0x000B, 4, "CCharCreateMenu: NameCheckReply"),
    Elsewhere(0x000C, 4, "CSelectScene, CCharCreateMenu: CreateCharacterReply"),
    Elsewhere(0x000F, 4, "CSelectScene, CCharSelectMenu: DeleteCharacterReply"),
    Elsewhere(0x0010, 3, "CSelectScene: the deletion-check result"),

    // What the client sends; "once" goes through the window's request-once mark.
    Sent(0x0000, 2, "CNetClient: the keep-alive answer"),
    Sent(0x0008, 6, "CSelectScene::Init"),
    Sent(0x000B, 16, "CCharCreateMenu (once): NameCheckRequest"),
    Sent(0x000C, 82, "CCharCreateMenu (once): CreateCharacterRequest"),
    Sent(0x000F, 22, "CConfirmDialog (once): DeleteCharacterRequest"),
    Sent(0x0010, 20, "MSGBoxOkCencelInput kind 2: DeleteCheckRequest"),
    Sent(0x03E8, 2, "CChatWindow::ParseChatLine: operator text"),
    Sent(0x03E9, 24, "CGameScene::Init: EnterGameRequest"),
    Sent(0x03EA, 2, "CSystemMenu (once): return to character selection"),
    Sent(0x03ED, 2, "CChatWindow::SendChatLine (once)"), Sent(0x03EE, 2, "CChatWindow::SendChatLine (once)"),
    Sent(0x03EF, 2, "CChatWindow::SendChatLine (once)"), Sent(0x03F1, 2, "CChatWindow::SendChatLine (once)"),
    Sent(0x03F4, 2, "CChatWindow::SendChatLine (once)"), Sent(0x03F7, 2, "CChatWindow::SendChatLine (once)"),
    Sent(0x03F8, 2, "CChatWindow::SendChatLine (once)"),
    Sent(0x03F0, 2, "CSystemMenu (once): quit"),
    Sent(0x03F2, 2, "CChatWindow::SendChatBan, CChatWindow::CheckFlood"),
    Sent(0x03F3, 2, "CChatWindow: operator command"), Sent(0x03FA, 2, "CChatWindow: operator command"),
    Sent(0x03FB, 2, "CChatWindow: operator command"),
    Sent(0x03F6, 4, "CCharacter::SetTilePosition: the warp gate's map"),
    Sent(0x03F9, 2, "CChatWindow::ParseChatLine (once): chat command"),
    Sent(0x03FC, 4, "CGameScene::ChangeMap: map reloaded"),
    Sent(0x044C, 2, "CMyCharacter::StartAttack, the attack cycle"),
    Sent(0x044D, 11, "CCharacter::MoveTo, CCharacter::WalkTo"),
    Sent(0x044F, 7, "CCharacter::SetAction: attack start"),
    Sent(0x0451, 2, "CCharacter::SetAction: dying"),
    Sent(0x0452, 8, "CGameScene::PickUpItemsHere: PickUpRequest"),
    Sent(0x0453, 3, "CCharacter::SetAction: resting"),
    Sent(0x0454, 3, "CCharacter::SetAction, CMyCharacter::ToggleCombatMode"),
    Sent(0x0455, 4, "CCharacter::SetAction: gesture"),
    Sent(0x0458, 3, "CCharacter::SetAction: rest start"),
    Sent(0x0459, 3, "CCharacter::SetAction: rest end"),
    Sent(0x045A, 5, "the attack cycle: melee hit"),
    Sent(0x045B, 2, "CCharacter::SetAction: dead"),
    Sent(0x045C, 3, "CCharacter::Update: stance condition"),
    Sent(0x045D, 4, "the attack cycle: type-14 hit"),
    Sent(0x045E, 6, "the attack cycle: flying-effect aim"),
    Sent(0x045F, 3, "CCharacter::SendAreaHits"),
    Sent(0x0460, 5, "HSEffectMgr::Update: HSEffectHitReport"),
    Sent(0x04B0, 2, "CInventoryMenu (once): equip"), Sent(0x04B1, 2, "CInventoryMenu (once): equip"),
    Sent(0x04B2, 2, "CInventoryMenu (once): equip"), Sent(0x04B3, 2, "CInventoryMenu (once): equip"),
    Sent(0x04B4, 2, "CInventoryMenu (once): equip"), Sent(0x04B5, 2, "CInventoryMenu (once): equip"),
    Sent(0x04B6, 2, "CInventoryMenu (once): equip"), Sent(0x04B7, 2, "CInventoryMenu (once): equip"),
    Sent(0x04B8, 2, "CInventoryMenu (once): equip"), Sent(0x04B9, 2, "CInventoryMenu (once): equip"),
    Sent(0x05DD, 2, "CDeathDialog: revive"),
    Sent(0x06A7, 7, "CItemUpgradeMenu::SendUpgrade (once)"),
    Sent(0x070C, 8, "CMyCharacter::TalkToNpc, CNpcMenu::SendTalk"),
    Sent(0x0711, 2, "CNpcMenu::SendBuy"), Sent(0x0715, 5, "CNpcMenu::SendSell"),
    Sent(0x0727, 2, "CNpcMenu::SendRepair"), Sent(0x0729, 2, "CNpcMenu::SendStoreIn"),
    Sent(0x072A, 2, "CNpcMenu::SendStoreOut"),
    Sent(0x0717, 4, "CTradeMenu::SendTradeRequest"), Sent(0x0718, 2, "CTradeMenu: trade answer"),
    Sent(0x0719, 2, "CTradeMenu::SendTradeStep"), Sent(0x071A, 2, "CTradeMenu::SendTradeStep: confirm"),
    Sent(0x071B, 2, "CTradeMenu::SendTradeStep: cancel"), Sent(0x071D, 2, "CTradeMenu::SendAddItem"),
    Sent(0x071E, 2, "CTradeMenu::SendRemoveItem"),
    Sent(0x0720, 31, "CInventoryMenu::DiscardItem"),
    Sent(0x0721, 2, "CInventoryMenu (once): item move"),
    Sent(0x0722, 27, "SendUseItem, CInventoryMenu::UseItemRequiringMoogong"),
    Sent(0x0724, 2, "CStatusMenu (once): stat points"),
    Sent(0x0726, 2, "SendActiveMoogong"), Sent(0x0736, 2, "SendClearActiveMoogong"),
    Sent(0x0737, 3, "CMyCharacter::SetPkMode, CMyCharacter::Update"),
    Sent(0x0738, 3, "CMyCharacter::TurnToward"),
    Sent(0x073C, 2, "CMenuBar"), Sent(0x073D, 2, "CChatWindow::OnControlClick"),
    Sent(0x0740, 2, "CMenuManager::RequestOptionsAndQuickSlots"),
    Sent(0x0741, 2, "CChatWindow::RequestWhisperRejectList"), Sent(0x0744, 2, "CChatWindow::SendWhisperReject"),
    Sent(0x0742, 2, "CQuickSlotBar::SendEntry"),
    Sent(0x0743, 2, "CSystemMenu::SendOption (once)"),
    Sent(0x0747, 2, "MSGBoxOkCencelText kind 16: leave restricted mode"),
    Sent(0x0770, 16, "CGuildNameMenu (once)"), Sent(0x0771, 16, "CGuildNameMenu::SendApply (once)"),
    Sent(0x077A, 16, "CGuildNameMenu (once)"),
    Sent(0x0772, 16, "CGuildApplicantsMenu::SendAccept (once)"),
    Sent(0x0773, 16, "CGuildApplicantsMenu::SendRefuse (once)"),
    Sent(0x0774, 17, "CGuildManageMenu::SendSetRank (once)"),
    Sent(0x0776, 17, "CGuildManageMenu::SendRemoveMember (once)"),
    Sent(0x0777, 16, "CGuildManageMenu::SendDisband (once)"),
    Sent(0x077C, 2, "CGuildManageMenu"), Sent(0x077D, 2, "CGuildManageMenu"),
    Sent(0x0775, 2, "CChatWindow::SendChatLine (once): guild chat"),
    Sent(0x0784, 2, "CChatWindow::SendChatLine (once): party chat"),
    Sent(0x0778, 2, "CWarehouseMenu::SendDeposit"), Sent(0x0779, 2, "CWarehouseMenu::SendWithdraw (once)"),
    Sent(0x0790, 2, "CWarehouseMenu::SendClose"),
    Sent(0x077E, 2, "CNpcMenu::RunDialog: guild directory"),
    Sent(0x0780, 2, "CPartyMenu::Invite"), Sent(0x0781, 2, "CPartyMenu"),
    Sent(0x0782, 2, "CPartyMenu::AnswerInvitation, CPartyMenu::TickInvitation"),
    Sent(0x0783, 2, "CChatWindow::ParseChatLine"), Sent(0x0785, 2, "CPartyMenu"), Sent(0x0786, 2, "CPartyMenu"),
    Sent(0x0787, 2, "CPartyMenu"), Sent(0x0788, 2, "CChatWindow::ParseChatLine"),
    Sent(0x0789, 2, "CChatWindow::ParseChatLine"),
    Sent(0x078F, 2, "CNpcMenu::RunDialog (once): warehouse opening"),
    Sent(0x0791, 2, "CNpcMenu::RunDialog"), Sent(0x0792, 2, "CNpcMenu::RunDialog"),
    Sent(0x0793, 2, "CNpcServiceDialog"), Sent(0x0794, 2, "CNpcServiceDialog"),
    Sent(0x0795, 2, "CGuildManageMenu::SendLeave"),
    Sent(0x07D4, 6, "the main loop: keep-alive with the tick count"),
};
const size_t CGameScene::kPacketTableSize = std::size(CGameScene::kPacketTable);

std::span<const CGameScene::PacketRow> CGameScene::PacketTable() { return {kPacketTable, kPacketTableSize}; }

std::span<const PacketRow> PacketCatalogue() { return CGameScene::PacketTable(); }

// Sorted once by type and way, table order kept among equals: a packet finds its row in a few steps
// whether its type comes first in the table, last or not at all.
const PacketRow* FindPacketRow(uint16_t type, PacketWay way) {
    struct Entry {
        uint32_t key;
        const PacketRow* row;
    };
    auto keyOf = [](uint16_t t, PacketWay w) { return uint32_t(t) << 1 | uint32_t(w); };
    static const std::vector<Entry> index = [&] {
        std::vector<Entry> entries;
        for (const PacketRow& row : PacketCatalogue()) entries.push_back({keyOf(row.type, row.way), &row});
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        return entries;
    }();
    const uint32_t key = keyOf(type, way);
    size_t low = 0, high = index.size();   // the first entry not below the key
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (index[mid].key < key) low = mid + 1;
        else high = mid;
    }
    return low < index.size() && index[low].key == key ? index[low].row : nullptr;
}

CUIWindow* CGameScene::WindowOf(PacketWindow window) {
    switch (window) {
    case PacketWindow::kNone: return nullptr;
    case PacketWindow::kInventory: return &menus.inventoryMenu;
    case PacketWindow::kStatus: return &menus.statusMenu;
    case PacketWindow::kNpc: return &menus.npcMenu;
    case PacketWindow::kItemUpgrade: return &menus.itemUpgradeMenu;
    case PacketWindow::kWarehouse: return &menus.warehouseMenu;
    case PacketWindow::kNpcService: return &menus.npcServiceDialog;
    case PacketWindow::kSystem: return &menus.systemMenu;
    case PacketWindow::kTrade: return &menus.tradeMenu;
    case PacketWindow::kParty: return &menus.partyMenu;
    case PacketWindow::kGuildName: return &menus.guildNameMenu;
    case PacketWindow::kGuildApplicants: return &menus.guildApplicantsMenu;
    case PacketWindow::kGuildManage: return &menus.guildManageMenu;
    case PacketWindow::kGuildDirectory: return &menus.guildDirectoryMenu;
    case PacketWindow::kChat: return &menus.chatWindow;
    }
    return nullptr;
}

// The window rows: each type goes to its window, open or not; the window reads the body itself.
CUIWindow* CGameScene::WindowForPacket(uint16_t type) {
    const PacketRow* row = FindPacketRow(type);
    return row ? WindowOf(row->window) : nullptr;
}

const CGameScene::PacketRow* CGameScene::AcceptedRow(const CNetPacket& packet) {
    const PacketRow* row = FindPacketRow(packet.Type());
    if (!row || (!row->handler && row->window == PacketWindow::kNone)) return nullptr;   // not the dispatcher's
    if (packet.Length() < row->minLength) return nullptr;   // too short: dropped whole
    return row;
}

bool CGameScene::DispatchPacket(const CNetPacket& packet) {
    const PacketRow* row = AcceptedRow(packet);
    if (!row) return false;   // dropped, it still counts
    if (CUIWindow* window = WindowOf(row->window)) {
        std::span<const uint8_t> body = packet.Body();
        window->OnPacket(packet.Type(), body.data(), uint32_t(body.size()));
        return row->ends;
    }
    ByteReader in(packet.Body());
    const bool ends = (this->*row->handler)(in);
    return ends || row->ends;
}

void CGameScene::ProcessPackets() {
    int count = 0;
    while (NetClient.PacketCount() > 0 && count < kMaxPacketsPerFrame) {
        const CNetPacket* packet = NetClient.FrontPacket();
        if (DispatchPacket(*packet)) count = kMaxPacketsPerFrame;
        NetClient.PopPacket();
        ++count;
    }
}

// ---------------------------------------------------------------------------------------------
// Scene and entry.

bool CGameScene::OnEnterGame(ByteReader& in) {
    const uint8_t result = in.U8();
    const uint16_t id = in.U16(), x = in.U16(), z = in.U16(), year = in.U16();
    const uint8_t month = in.U8(), day = in.U8(), hour = in.U8(), minute = in.U8(), second = in.U8();
    const uint8_t stance = in.U8();
    const uint8_t snowState = in.U8(), snowDisplay = in.U8();
    if (!in.Ok()) return false;
    if (result == kEnterRefused) {
        // Shown once: the reply is deleted like any other, not met again in the next frame.
        sys::MessageBox(nullptr, "Different Version", "error");
        window::PostQuitMessage(0);
        return true;
    }
    if (result != kEntered) {
        // The server turned the character away: the box quits by itself after 10 s.
        if (menus.msgBoxes && menus.msgBoxes->okText) menus.msgBoxes->okText->Open(kEnterRefusedBox, nullptr);
        ready = 1;
        return false;
    }
    SetClock(year, month, day, hour, minute, second);   // a calendar out of range leaves the clock
    CMyCharacter* player = LocalPlayer.get();
    if (player) {
        player->PlaceAt(Vector3{float(x), 0, float(z)});
        player->id = id;
        player->isLocal = 1;
        player->SetDirection(1);
        player->stance = stance;
        player->stance9Active = player->stance11Active = player->stance12Active = player->stance13Active = 1;
        player->record.markedMap = 0;
        player->record.markedX = player->record.markedZ = 0;
    }
    objects.SetPlayer(player);   // the rows that look up any character find it from here on, this batch too
    snow.fillAtOnce = snowState;
    if (snowState) snow.snowing = snowState;
    if (snowDisplay != 3) snow.shown = 1;
    ready = 1;
    return false;
}

bool CGameScene::OnPlacement(ByteReader& in) {
    const uint16_t x = in.U16(), z = in.U16();
    const uint8_t snowDisplay = in.U8();
    if (!in.Ok()) return false;
    if (menus.currentMenu == CNpcMenu::kId) menus.CloseMenu(CNpcMenu::kId);
    if (ImeInput.mode == 6) ImeInput.SetActive(false, 0, nullptr);
    if (LocalPlayer) LocalPlayer->PlaceAt(Vector3{float(x), 0, float(z)});
    snow.shown = snowDisplay;
    ready = 1;
    return false;
}

bool CGameScene::OnChangeMap(ByteReader& in) {
    const uint8_t mapNumber = in.U8();
    if (!in.Ok() || mapNumber > kMaxMap) return false;   // no region above 4
    ChangeMap(mapNumber);
    return false;
}

bool CGameScene::OnSnow(ByteReader& in) {
    const uint8_t state = in.U8();
    if (!in.Ok()) return false;
    snow.snowing = state;
    if (state) {
        snow.started = 0;
        snow.refill = 0;
    }
    return false;
}

bool CGameScene::OnServerNotice(ByteReader&) { Notice(410); return false; }
bool CGameScene::OnExpNotice(ByteReader&) { Notice(361); return false; }

bool CGameScene::OnRestrict(ByteReader&) {
    flags.restrictedMode = 1;
    flags.cursorHidden = 1;
    if (menus.inventoryMenu.openId != 0) menus.OpenMenu(CInventoryMenu::kId);
    return false;
}

bool CGameScene::OnUnrestrict(ByteReader&) {
    flags.restrictedMode = 0;
    Camera.Zoom(0.02f);
    return false;
}

bool CGameScene::OnReset(ByteReader& in) {
    const uint16_t x = in.U16(), z = in.U16();
    const int32_t hp = in.I32();
    if (!in.Ok()) return false;
    objects.ClearMonsters();
    objects.ClearNpcs();
    objects.ClearCharacters();
    if (menus.currentMenu == CNpcMenu::kId) menus.CloseMenu(CNpcMenu::kId);
    if (ImeInput.mode == 6) ImeInput.SetActive(false, 0, nullptr);
    CMyCharacter* player = LocalPlayer.get();
    if (!player) return false;
    player->ForwardSetTilePosition(Vector3{float(x), 0, float(z)});
    player->record.hp = hp;
    player->action = 1;   // set directly: no action change runs
    player->combatMode = 0;
    player->SetMotion(1);
    player->bloodFrame = player->restGlowFrame = player->levelUpFrame = 0;
    const uint8_t stanceType = player->GetStanceMoogongType();
    if (stanceType >= 9 && stanceType <= 13) player->stance = stanceType;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Other characters' values, found among the object lists by id; the local player's own come elsewhere.

bool CGameScene::OnFameOf(ByteReader& in) {
    const uint16_t id = in.U16();
    const int32_t fame = in.I32();
    if (!in.Ok()) return false;
    if (CCharacter* c = FindAnyCharacter(id); c && c != LocalPlayer.get()) c->record.fame = fame;
    return false;
}

bool CGameScene::OnPkValueOf(ByteReader& in) {
    const uint16_t id = in.U16();
    const int32_t value = in.I32();
    if (!in.Ok()) return false;
    if (CCharacter* c = FindAnyCharacter(id); c && c != LocalPlayer.get()) c->record.pkValue = value;
    return false;
}

bool CGameScene::OnGuildName(ByteReader& in) {
    const uint16_t id = in.U16();
    // Bounded: a name of all 14 bytes without its NUL is cut at the field's end.
    const std::string name = in.FixedString(CharacterRecord::kGuildNameSize);
    const uint8_t rank = in.U8();
    if (!in.Ok()) return false;
    if (CCharacter* c = FindAnyCharacter(id); c && c != LocalPlayer.get()) {
        c->record.SetGuildName(name);
        c->record.guildRank = rank;
    }
    return false;
}

// The guild packets that only touch the guild data.
bool CGameScene::OnGuildLists(ByteReader& in) {
    if (menus.guildData) menus.guildData->OnGuildLists(in);
    return false;
}

bool CGameScene::OnGuildMemberLevel(ByteReader& in) {
    if (menus.guildData) menus.guildData->OnMemberLevel(in);
    return false;
}

bool CGameScene::OnGuildMemberOnline(ByteReader& in) {
    if (menus.guildData) menus.guildData->OnMemberOnline(in);
    return false;
}

bool CGameScene::OnGuildMemberOffline(ByteReader& in) {
    const std::span<const uint8_t> name = in.View(in.Remaining());
    if (menus.guildData) menus.guildData->OnMemberOffline({reinterpret_cast<const char*>(name.data()), name.size()});
    return false;
}

bool CGameScene::OnGuildWarning(ByteReader& in) {
    const uint8_t kind = in.U8();
    const uint16_t hours = in.U16();
    if (!in.Ok() || !TextScript || (kind != kGuildDissolveWarning && kind != kGuildReorganiseWarning)) return false;
    char text[kNoticeTextSize] = {};
    if (kind == kGuildDissolveWarning) {
        Notice(364);
        TextScript->FormatGuildDissolveWarning(text, sizeof text, hours);
        notices.SetText(text, 0, nullptr);
        return false;
    }
    Notice(366);
    TextScript->FormatGuildReorganiseWarning(text, sizeof text, hours);
    notices.SetText(text, 0, nullptr);
    TextScript->FormatGuildAutoReorganiseWarning(text, sizeof text, hours);
    notices.SetText(text, 0, nullptr);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Skill hits.

void CGameScene::StartHitEffect(const MoogongSkillRecord& skill, const CCharacter& target) {
    effects.StartEffect(skill.targetEffect, target.id, 0, int32_t(target.tilePos.x), int32_t(target.tilePos.z));
}

void CGameScene::ApplyHit(uint16_t skill, uint8_t targetKind, uint16_t targetId) {
    // The skill number comes from the wire: a number with no record hits nothing.
    const MoogongSkillRecord* record = skill ? TableMgr.GetMoogongSkill(int(skill) - 1) : nullptr;
    if (!record) return;
    if (targetKind != kCharacterTarget) {
        CMonster* m = objects.FindMonster(targetId);
        if (!m) return;
        effects.StartEffect(record->targetEffect, m->id, 0, int32_t(m->tilePos.x), int32_t(m->tilePos.z));
        if (m->action != kMonsterAttacking) m->SetAction(kMonsterHit);
        m->bloodFrame = 1.0f;
        return;
    }
    CCharacter* target = FindAnyCharacter(targetId);
    if (!target) return;
    StartHitEffect(*record, *target);
    target->SetAction(5);
    target->bloodFrame = 1.0f;
}

// The type decides the layout, not the length: a longer 0x45D is still a skill and a character.
bool CGameScene::OnSkillEffect(ByteReader& in) {
    const uint16_t skill = in.U16(), target = in.U16();
    if (!in.Ok()) return false;
    const MoogongSkillRecord* record = skill ? TableMgr.GetMoogongSkill(int(skill) - 1) : nullptr;
    CCharacter* c = FindAnyCharacter(target);
    if (!record || !c) return false;
    StartHitEffect(*record, *c);
    if (skill == 88) PlaySoundEffect(407);
    else if (skill == 89) PlaySoundEffect(408);
    else if (skill == 90) PlaySoundEffect(409);
    return false;
}

bool CGameScene::OnSkillHit(ByteReader& in) {
    const uint16_t skill = in.U16();
    const uint8_t kind = in.U8();
    const uint16_t target = in.U16();
    if (!in.Ok()) return false;
    ApplyHit(skill, kind, target);
    return false;
}

bool CGameScene::OnAreaSkillHits(ByteReader& in) {
    const uint16_t skill = in.U16();
    const uint8_t n = in.U8();
    if (!in.Ok() || in.Remaining() < size_t(n) * 3) return false;   // a count beyond the body: dropped
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t kind = in.U8();
        const uint16_t id = in.U16();
        ApplyHit(skill, kind, id);
    }
    return false;
}

bool CGameScene::OnEffectAim(ByteReader& in) {
    const uint16_t id = in.U16();
    if (!in.Ok()) return false;
    const CCharacter* c = FindAnyCharacter(id);
    if (!c) return false;
    Vector3 front;
    c->GetFrontCell(&front);
    effects.SetEffectTarget(id, int32_t(front.x), int32_t(front.z));
    return false;
}

bool CGameScene::OnPotionAura(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t kind = in.U8();
    if (!in.Ok()) return false;
    const CCharacter* c = FindAnyCharacter(id);
    if (!c) return false;
    effects.StartPotionAura(id, kind, int32_t(c->tilePos.x), int32_t(c->tilePos.z));
    return false;
}

// ---------------------------------------------------------------------------------------------
// The local player's values.

void CGameScene::UpdateDurability(uint8_t slot, ByteReader& in) {
    if (slot < 1 || slot > CharacterRecord::kEquipmentSlots || !LocalPlayer) return;   // 0: no update
    ItemSlot& item = LocalPlayer->record.equipment[slot - 1];
    if (item.durability == 0) return;   // the u16 is not read
    const uint16_t durability = in.U16();
    if (in.Ok()) item.durability = durability;
}

bool CGameScene::OnLife(ByteReader& in) {
    const int32_t hp = in.I32(), hpMax = in.I32();
    if (!in.Ok() || !LocalPlayer) return false;
    LocalPlayer->record.hp = hp;
    LocalPlayer->record.hpMax = hpMax;
    if (hp == 0) LocalPlayer->SetAction(4);
    return false;
}

bool CGameScene::OnLifeAndPk(ByteReader& in) {
    const uint8_t slot = in.U8();
    const int32_t hp = in.I32(), hpMax = in.I32(), pk = in.I32();
    if (!in.Ok() || !LocalPlayer) return false;
    LocalPlayer->record.hp = hp;
    LocalPlayer->record.hpMax = hpMax;
    LocalPlayer->record.pkValue = pk;
    UpdateDurability(slot, in);
    return false;
}

bool CGameScene::OnLifeHit(ByteReader& in) {
    const uint8_t slot = in.U8();
    const int32_t hp = in.I32();
    if (!in.Ok() || !LocalPlayer) return false;
    LocalPlayer->record.hp = hp;
    UpdateDurability(slot, in);
    if (hp == 0) LocalPlayer->SetAction(4);
    return false;
}

bool CGameScene::OnExperienceAndFame(ByteReader& in) {
    const uint32_t experience = in.U32();
    const int32_t fame = in.I32(), pk = in.I32();
    if (!in.Ok() || !LocalPlayer) return false;
    LocalPlayer->record.experience = experience;
    LocalPlayer->SetFame(fame);
    LocalPlayer->record.pkValue = pk;
    return false;
}

bool CGameScene::OnExperience(ByteReader& in) {
    const uint32_t experience = in.U32();
    const int32_t fame = in.I32();
    if (!in.Ok() || !LocalPlayer) return false;
    LocalPlayer->record.experience = experience;
    LocalPlayer->record.fame = fame;
    return false;
}

bool CGameScene::OnPkAndFame(ByteReader& in) {
    const uint16_t id = in.U16();
    const int32_t pk = in.I32(), fame = in.I32();
    if (!in.Ok()) return false;
    CCharacter* c = FindAnyCharacter(id);
    if (!c) return false;
    if (c == LocalPlayer.get()) {
        if (c->record.pkValue > pk) Notice(362);
        else if (c->record.pkValue < pk) Notice(363);
    }
    c->record.pkValue = pk;
    c->record.fame = fame;
    return false;
}

bool CGameScene::OnSkillSlot(ByteReader& in) {
    const uint8_t slot = in.U8();
    const uint16_t skill = in.U16();
    if (!in.Ok() || !LocalPlayer) return false;
    if (slot < CharacterRecord::kFirstMoogongSlot || slot > CharacterRecord::kLastMoogongSlot) return false;
    CharacterRecord& r = LocalPlayer->record;
    r.moogong[slot] = skill;
    if (skill != 0) return false;
    if (r.activeMoogongSlot == slot) r.activeMoogongSlot = 0;
    if (r.stanceMoogongSlot == slot) r.stanceMoogongSlot = 0;
    if (slot >= 14) LocalPlayer->stance = LocalPlayer->GetStanceMoogongType();   // the stance slots
    return false;
}

bool CGameScene::OnEnergy(ByteReader& in) {
    const int16_t energy = in.I16(), energyMax = in.I16();
    if (!in.Ok() || !LocalPlayer) return false;
    LocalPlayer->record.energy = energy;
    LocalPlayer->record.energyMax = energyMax;
    return false;
}

bool CGameScene::OnStamina(ByteReader& in) {
    const int16_t stamina = in.I16(), staminaMax = in.I16();
    if (!in.Ok() || !LocalPlayer) return false;
    LocalPlayer->record.stamina = stamina;
    LocalPlayer->record.staminaMax = staminaMax;
    return false;
}

bool CGameScene::OnDerivedStats(ByteReader& in) {
    const uint16_t a = in.U16(), b = in.U16(), c = in.U16();
    if (!in.Ok() || !LocalPlayer) return false;
    auto& d = LocalPlayer->derivedStats;
    d[5] = a;
    d[6] = b;
    d[7] = c;
    if (d[5] > d[6]) std::swap(d[5], d[6]);
    if (d[5] > kMaxDerivedValue || d[6] > kMaxDerivedValue) {
        sys::MessageBox(nullptr, "Character information error.", "error");
        sys::Exit(-1);
    }
    return false;
}

bool CGameScene::OnLevel(ByteReader& in) {
    const uint8_t level = in.U8();
    if (!in.Ok() || !LocalPlayer) return false;
    PlaySoundEffect(347);
    CharacterRecord& r = LocalPlayer->record;
    LocalPlayer->levelUpFrame = 1.0f;
    if (level != r.level) {
        r.freeStatPoints = uint16_t(r.freeStatPoints + 5 * (int(level) - int(r.level)));
        r.level = level;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// System notices and options.

bool CGameScene::OnSystemNotice(ByteReader& in) {
    const uint8_t kind = in.U8();
    if (!in.Ok()) return false;
    if (kind == 1) {
        Notice(151);
        Notice(152);
    } else if (kind == 2) {
        const std::string name = in.FixedString(CharacterRecord::kNameSize);
        if (!in.Ok()) return false;
        menus.chatWindow.requestPending = 0;   // the server's answer to a line it refused
        if (!TextScript) return false;
        char text[256] = {};
        TextScript->FormatChatBannedNotice(text, sizeof text, name);
        if (text[0]) notices.SetText(text, 0, nullptr);
    } else if (kind == 3 || kind == 4) {
        const uint8_t n = in.U8();
        if (!in.Ok()) return false;
        // Up to what was sent and what the buffer holds.
        const size_t take = std::min({size_t(n), in.Remaining(), kNoticeTextSize - 1});
        char text[kNoticeTextSize] = {};
        in.Bytes(text, take);
        notices.SetText(text, kind == 3 ? 1 : 0, nullptr);
    }
    return false;
}

bool CGameScene::OnOptions(ByteReader& in) {
    // The options and the quick-slot list are taken together or not at all.
    std::span<const uint8_t> body = in.View(in.Remaining());
    const std::array<uint8_t, kGameOptionCount> before = GameOptions;
    uint32_t offset = 0;
    if (!menus.systemMenu.LoadOptionsFromPacket(body.data(), uint32_t(body.size()), &offset)) return false;
    if (!menus.quickSlotBar.LoadEntriesFromPacket(body.data(), uint32_t(body.size()), &offset)) GameOptions = before;
    return false;
}
