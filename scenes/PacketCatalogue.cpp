// The packet catalogue's rows and their look-up; the handlers the rows name are the game scene's,
// in CGameSceneDispatch.cpp.
#include "scenes/PacketCatalogue.h"

#include <algorithm>
#include <vector>

#include "scenes/CGameScene.h"

namespace {

// Rows of the other kinds: a received body a window reads itself, a received packet handled outside
// the dispatcher, a packet the client builds.
constexpr PacketRow ToWindow(uint16_t type, uint8_t menu, bool ends = false) {
    return {type, 2, nullptr, ends, PacketWay::kReceived, menu, nullptr};
}
constexpr PacketRow Elsewhere(uint16_t type, uint16_t minLength, const char* by) {
    return {type, minLength, nullptr, false, PacketWay::kReceived, kNoWindow, by};
}
constexpr PacketRow Sent(uint16_t type, uint16_t minLength, const char* by) {
    return {type, minLength, nullptr, false, PacketWay::kSent, kNoWindow, by};
}

}  // namespace

// The catalogue's storage, a friend of the game scene: its rows name the scene's handlers.
struct PacketCatalogueRows {
    static const PacketRow kRows[];
};

// The catalogue. The dispatcher's own rows come first, then the window routes, then the login
// server's answers, then what the client sends.
const PacketRow PacketCatalogueRows::kRows[] = {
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
    ToWindow(0x4B0, CInventoryMenu::kId, true), ToWindow(0x4B1, CInventoryMenu::kId, true),
    ToWindow(0x4B2, CInventoryMenu::kId, true), ToWindow(0x4B3, CInventoryMenu::kId, true),
    ToWindow(0x4B4, CInventoryMenu::kId, true), ToWindow(0x4B5, CInventoryMenu::kId, true),
    ToWindow(0x4B6, CInventoryMenu::kId, true), ToWindow(0x4B7, CInventoryMenu::kId, true),
    ToWindow(0x4B8, CInventoryMenu::kId, true), ToWindow(0x4B9, CInventoryMenu::kId, true),
    ToWindow(0x71F, CInventoryMenu::kId, true), ToWindow(0x722, CInventoryMenu::kId, true),
    ToWindow(0x723, CInventoryMenu::kId, true),
    ToWindow(0x724, CStatusMenu::kId),
    ToWindow(0x710, CNpcMenu::kId), ToWindow(0x714, CNpcMenu::kId), ToWindow(0x715, CNpcMenu::kId),
    ToWindow(0x727, CNpcMenu::kId), ToWindow(0x729, CNpcMenu::kId), ToWindow(0x72A, CNpcMenu::kId),
    ToWindow(0x730, CNpcMenu::kId),
    ToWindow(0x6A8, CItemUpgradeMenu::kId),
    ToWindow(0x778, CWarehouseMenu::kId), ToWindow(0x779, CWarehouseMenu::kId),
    ToWindow(0x78F, CWarehouseMenu::kId), ToWindow(0x790, CWarehouseMenu::kId),
    ToWindow(0x791, CNpcServiceDialog::kId), ToWindow(0x792, CNpcServiceDialog::kId),
    ToWindow(0x793, CNpcServiceDialog::kId), ToWindow(0x794, CNpcServiceDialog::kId),
    ToWindow(0x3EA, CSystemMenu::kId), ToWindow(0x3F0, CSystemMenu::kId),
    ToWindow(0x3FE, CSystemMenu::kId), ToWindow(0x743, CSystemMenu::kId),
    ToWindow(0x717, CTradeMenu::kId), ToWindow(0x718, CTradeMenu::kId), ToWindow(0x719, CTradeMenu::kId),
    ToWindow(0x71B, CTradeMenu::kId), ToWindow(0x71D, CTradeMenu::kId), ToWindow(0x71E, CTradeMenu::kId),
    ToWindow(0x780, CPartyMenu::kId), ToWindow(0x781, CPartyMenu::kId), ToWindow(0x782, CPartyMenu::kId),
    ToWindow(0x783, CPartyMenu::kId), ToWindow(0x785, CPartyMenu::kId), ToWindow(0x786, CPartyMenu::kId),
    ToWindow(0x787, CPartyMenu::kId), ToWindow(0x788, CPartyMenu::kId), ToWindow(0x789, CPartyMenu::kId),
    ToWindow(0x770, CGuildNameMenu::kId), ToWindow(0x771, CGuildNameMenu::kId),
    ToWindow(0x77A, CGuildNameMenu::kId),
    ToWindow(0x772, CGuildApplicantsMenu::kId), ToWindow(0x773, CGuildApplicantsMenu::kId),
    ToWindow(0x77B, CGuildApplicantsMenu::kId),
    ToWindow(0x774, CGuildManageMenu::kId), ToWindow(0x776, CGuildManageMenu::kId),
    ToWindow(0x777, CGuildManageMenu::kId), ToWindow(0x77C, CGuildManageMenu::kId),
    ToWindow(0x77D, CGuildManageMenu::kId),
    ToWindow(0x77E, CGuildDirectoryMenu::kId),
    ToWindow(0x3ED, CChatWindow::kId), ToWindow(0x3EE, CChatWindow::kId), ToWindow(0x3EF, CChatWindow::kId),
    ToWindow(0x3F1, CChatWindow::kId), ToWindow(0x3F2, CChatWindow::kId), ToWindow(0x3F3, CChatWindow::kId),
    ToWindow(0x3F4, CChatWindow::kId), ToWindow(0x3F7, CChatWindow::kId), ToWindow(0x3F8, CChatWindow::kId),
    ToWindow(0x3FA, CChatWindow::kId), ToWindow(0x3FB, CChatWindow::kId), ToWindow(0x741, CChatWindow::kId),
    ToWindow(0x744, CChatWindow::kId), ToWindow(0x748, CChatWindow::kId), ToWindow(0x775, CChatWindow::kId),
    ToWindow(0x784, CChatWindow::kId),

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

std::span<const PacketRow> PacketCatalogue() { return PacketCatalogueRows::kRows; }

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
    const auto at = std::lower_bound(index.begin(), index.end(), key,
                                     [](const Entry& e, uint32_t k) { return e.key < k; });
    return at != index.end() && at->key == key ? at->row : nullptr;
}

const PacketRow* CataloguedRow(std::span<const uint8_t> payload, PacketWay way) {
    if (payload.size() < 2) return nullptr;
    const PacketRow* row = FindPacketRow(uint16_t(payload[0] | payload[1] << 8), way);
    return row && payload.size() >= row->minLength ? row : nullptr;
}
