// The packet catalogue's rows and their look-up; the handlers the rows name are the game scene's,
// in CGameSceneDispatch.cpp.
#include "scenes/PacketCatalogue.h"

#include <algorithm>
#include <vector>

#include "net/PacketTypes.h"
#include "scenes/CGameScene.h"

namespace {

// Rows of the other kinds: a received body a window reads itself, a received packet handled outside
// the dispatcher, a packet the client builds.
constexpr PacketRow ToWindow(uint16_t type, uint8_t menu, bool ends = false) {
    // A minimum of 2 covers just the type, so CataloguedRow lets a bare two-byte payload through
    // and the window has to check the length of its own body. The null handler together with a
    // menu id is what marks the row as a window route. With ends left out, as for kRaiseStat, the
    // flag is false; the inventory rows pass true.
    return {type, 2, nullptr, ends, PacketWay::kReceived, menu, nullptr};
}
// Describes a received packet that neither a scene handler nor a window route takes. Unlike
// ToWindow it asks for a minimum length, because CataloguedRow applies that length to these rows
// too: the delete-check reply's 3 means the type and at least one byte after it.
constexpr PacketRow Elsewhere(uint16_t type, uint16_t minLength, const char* by) {
    // Handler and menu both stay empty, so the row gives a dispatcher nothing to call, and the
    // text alone tells who takes the packet. The pointer is stored as it is, without a copy, so
    // the text must live as long as the table; the string literals passed below do.
    return {type, minLength, nullptr, false, PacketWay::kReceived, kNoWindow, by};
}
// Describes the outgoing direction. A type that travels both ways needs a second row made here,
// because the look-up treats the two directions as different keys and the lengths may differ:
// kUseItem is received with a minimum of 2 but sent with a minimum of 27.
constexpr PacketRow Sent(uint16_t type, uint16_t minLength, const char* by) {
    // The way is the one field that sets this apart from an Elsewhere row with the same arguments.
    // If it said kReceived, a search for the sent packet would miss the row, and a search for the
    // received one could find it with the wrong length.
    return {type, minLength, nullptr, false, PacketWay::kSent, kNoWindow, by};
}

}  // namespace

// The catalogue's storage, a friend of the game scene: its rows name the scene's handlers.
struct PacketCatalogueRows {
    // The bound is left open here and comes from the initializer below, so a row can be added
    // without keeping a count. Until that definition the array's type is incomplete, which is why
    // code that needs its size has to come after it. Rows written there with four values leave the
    // rest to PacketRow's defaults: received, no window, no text.
    static const PacketRow kRows[];
};

// The catalogue. The dispatcher's own rows come first, then the window routes, then the login
// server's answers, then what the client sends.
const PacketRow PacketCatalogueRows::kRows[] = {
    {packet::kEnterGameReply, 19, &CGameScene::OnEnterGame, false},
    {packet::kPlacement, 7, &CGameScene::OnPlacement, false},
    {packet::kChangeMap, 3, &CGameScene::OnChangeMap, false},
    {packet::kSnowState, 3, &CGameScene::OnSnow, false},
    {packet::kServerNotice, 2, &CGameScene::OnServerNotice, false},
    {packet::kPickUpNotice, 2, &CGameScene::OnExpNotice, false},
    {packet::kRestrictedModeOn, 2, &CGameScene::OnRestrict, false},
    {packet::kRestrictedModeOff, 2, &CGameScene::OnUnrestrict, false},
    {packet::kReviveReset, 10, &CGameScene::OnReset, false},
    {packet::kSkillEffect, 6, &CGameScene::OnSkillEffect, false},
    {packet::kSkillHit, 7, &CGameScene::OnSkillHit, false},
    {packet::kAreaHits, 5, &CGameScene::OnAreaSkillHits, false},
    {packet::kEffectAim, 4, &CGameScene::OnEffectAim, false},
    {packet::kPotionAura, 5, &CGameScene::OnPotionAura, false},
    {packet::kLife, 10, &CGameScene::OnLife, false},
    {packet::kLifeAndPk, 15, &CGameScene::OnLifeAndPk, false},
    {packet::kLifeHit, 7, &CGameScene::OnLifeHit, true},
    {packet::kExperienceAndFame, 14, &CGameScene::OnExperienceAndFame, false},
    {packet::kExperience, 10, &CGameScene::OnExperience, true},
    {packet::kPkAndFame, 12, &CGameScene::OnPkAndFame, false},
    {packet::kSkillSlot, 5, &CGameScene::OnSkillSlot, false},
    {packet::kEnergy, 6, &CGameScene::OnEnergy, false},
    {packet::kStamina, 6, &CGameScene::OnStamina, false},
    {packet::kDerivedStats, 8, &CGameScene::OnDerivedStats, false},
    {packet::kLevel, 3, &CGameScene::OnLevel, false},
    {packet::kFameOf, 8, &CGameScene::OnFameOf, false},
    {packet::kPkValueOf, 8, &CGameScene::OnPkValueOf, false},
    {packet::kGuildNameOf, 19, &CGameScene::OnGuildName, false},
    {packet::kGuildLists, 4, &CGameScene::OnGuildLists, false},
    {packet::kGuildMemberLevel, 17, &CGameScene::OnGuildMemberLevel, false},
    {packet::kGuildMemberOnline, 18, &CGameScene::OnGuildMemberOnline, false},
    {packet::kGuildMemberOffline, 2, &CGameScene::OnGuildMemberOffline, false},
    {packet::kGuildWarning, 5, &CGameScene::OnGuildWarning, false},
    {packet::kSystemNotice, 3, &CGameScene::OnSystemNotice, false},
    {packet::kOptionsAndQuickSlots, 20, &CGameScene::OnOptions, false},
    {packet::kCharacterAppear, 206, &CGameScene::OnCharacterAppear, false},
    {packet::kCharacterLeave, 4, &CGameScene::OnCharacterLeave, false},
    {packet::kCharacterMove, 9, &CGameScene::OnCharacterMove, false},
    {packet::kCharacterStand, 4, &CGameScene::OnCharacterStand, false},
    {packet::kCharacterIdle, 4, &CGameScene::OnCharacterStand, false},
    {packet::kCharacterAttack, 5, &CGameScene::OnCharacterAttack, false},
    {packet::kCharacterDying, 4, &CGameScene::OnCharacterDying, false},
    {packet::kCharacterCombat, 5, &CGameScene::OnCharacterCombat, false},
    {packet::kCharacterGesture, 6, &CGameScene::OnCharacterGesture, false},
    {packet::kCharacterRestStart, 5, &CGameScene::OnCharacterRestStart, false},
    {packet::kCharacterRestEnd, 5, &CGameScene::OnCharacterRestEnd, false},
    {packet::kStance, 5, &CGameScene::OnStance, false},
    {packet::kPkMode, 5, &CGameScene::OnPkModeOf, false},
    {packet::kDirection, 5, &CGameScene::OnDirectionOf, false},
    {packet::kStanceFade, 4, &CGameScene::OnStanceFade, false},
    {packet::kNpcAppear, 30, &CGameScene::OnNpcAppear, false},
    {packet::kNpcLeave, 4, &CGameScene::OnNpcLeave, false},
    {packet::kNpcTalkAnswer, 6, &CGameScene::OnNpcTalk, false},
    {packet::kNpcPkNotice, 2, &CGameScene::OnNpcPkNotice, false},
    {packet::kNpcFineNotice, 10, &CGameScene::OnNpcFineNotice, false},
    {packet::kNpcIdle, 4, &CGameScene::OnNpcIdle, false},
    {packet::kNpcWalk, 12, &CGameScene::OnNpcWalk, false},
    {packet::kMonsterAppear, 14, &CGameScene::OnMonsterAppear, false},
    {packet::kMonsterLeave, 4, &CGameScene::OnMonsterLeave, false},
    {packet::kMonsterIdle, 4, &CGameScene::OnMonsterIdle, false},
    {packet::kMonsterStep, 13, &CGameScene::OnMonsterStep, false},
    {packet::kMonsterAttack, 7, &CGameScene::OnMonsterAttack, false},
    {packet::kMonsterDeath, 5, &CGameScene::OnMonsterDeath, false},    // END only for a listed monster
    {packet::kMonsterHit, 14, &CGameScene::OnMonsterHit, false},     // END only for a listed monster
    {packet::kGroundItemAppear, 32, &CGameScene::OnGroundItemAppear, false},
    {packet::kGroundItemLeave, 4, &CGameScene::OnGroundItemLeave, true},

    // The window routes: the inventory's answers end the frame's loop.
    ToWindow(packet::EquipSlotUpdate(0), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(1), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(2), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(3), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(4), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(5), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(6), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(7), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(8), CInventoryMenu::kId, true),
    ToWindow(packet::EquipSlotUpdate(9), CInventoryMenu::kId, true),
    ToWindow(packet::kBagUpdate, CInventoryMenu::kId, true), ToWindow(packet::kUseItem, CInventoryMenu::kId, true),
    ToWindow(packet::kEquipmentExchange, CInventoryMenu::kId, true),
    ToWindow(packet::kRaiseStat, CStatusMenu::kId),
    ToWindow(packet::kNpcTalkStart, CNpcMenu::kId), ToWindow(packet::kNpcTalkList, CNpcMenu::kId),
    ToWindow(packet::kShopSell, CNpcMenu::kId), ToWindow(packet::kShopRepair, CNpcMenu::kId),
    ToWindow(packet::kShopStoreIn, CNpcMenu::kId), ToWindow(packet::kShopStoreOut, CNpcMenu::kId),
    ToWindow(packet::kSecondStore, CNpcMenu::kId),
    ToWindow(packet::kItemUpgradeResult, CItemUpgradeMenu::kId),
    ToWindow(packet::kWarehouseDeposit, CWarehouseMenu::kId),
    ToWindow(packet::kWarehouseWithdraw, CWarehouseMenu::kId),
    ToWindow(packet::kWarehouseItems, CWarehouseMenu::kId), ToWindow(packet::kWarehouseClose, CWarehouseMenu::kId),
    ToWindow(packet::kServiceARequest, CNpcServiceDialog::kId),
    ToWindow(packet::kServiceBRequest, CNpcServiceDialog::kId),
    ToWindow(packet::kServiceAChoice, CNpcServiceDialog::kId),
    ToWindow(packet::kServiceBChoice, CNpcServiceDialog::kId),
    ToWindow(packet::kReturnToSelect, CSystemMenu::kId), ToWindow(packet::kQuit, CSystemMenu::kId),
    ToWindow(packet::kServerQuitNotice, CSystemMenu::kId), ToWindow(packet::kOptionChange, CSystemMenu::kId),
    ToWindow(packet::kTradeRequest, CTradeMenu::kId), ToWindow(packet::kTradeAnswer, CTradeMenu::kId),
    ToWindow(packet::kTradeReady, CTradeMenu::kId), ToWindow(packet::kTradeEnd, CTradeMenu::kId),
    ToWindow(packet::kTradeAddItem, CTradeMenu::kId), ToWindow(packet::kTradeRemoveItem, CTradeMenu::kId),
    ToWindow(packet::kPartyInvite, CPartyMenu::kId), ToWindow(packet::kPartyInviteResult, CPartyMenu::kId),
    ToWindow(packet::kPartyInviteAnswer, CPartyMenu::kId), ToWindow(packet::kPartyLeave, CPartyMenu::kId),
    ToWindow(packet::kPartyMembers, CPartyMenu::kId), ToWindow(packet::kPartyMemberLevel, CPartyMenu::kId),
    ToWindow(packet::kPartyMemberBar, CPartyMenu::kId), ToWindow(packet::kPartyDissolve, CPartyMenu::kId),
    ToWindow(packet::kPartyExpel, CPartyMenu::kId),
    ToWindow(packet::kGuildCreate, CGuildNameMenu::kId), ToWindow(packet::kGuildApply, CGuildNameMenu::kId),
    ToWindow(packet::kGuildLookUp, CGuildNameMenu::kId),
    ToWindow(packet::kGuildAdmission, CGuildApplicantsMenu::kId),
    ToWindow(packet::kGuildRefusal, CGuildApplicantsMenu::kId),
    ToWindow(packet::kGuildAcceptance, CGuildApplicantsMenu::kId),
    ToWindow(packet::kGuildSetRank, CGuildManageMenu::kId), ToWindow(packet::kGuildRemoveMember, CGuildManageMenu::kId),
    ToWindow(packet::kGuildDisband, CGuildManageMenu::kId), ToWindow(packet::kGuildRankCodes, CGuildManageMenu::kId),
    ToWindow(packet::kGuildCandidates, CGuildManageMenu::kId),
    ToWindow(packet::kGuildDirectory, CGuildDirectoryMenu::kId),
    ToWindow(packet::kSayLine, CChatWindow::kId), ToWindow(packet::kWhisperLine, CChatWindow::kId),
    ToWindow(packet::kShoutLine, CChatWindow::kId), ToWindow(packet::kAnnounceLine, CChatWindow::kId),
    ToWindow(packet::kChatBan, CChatWindow::kId), ToWindow(packet::kGmNameCommand, CChatWindow::kId),
    ToWindow(packet::kGmNotice, CChatWindow::kId), ToWindow(packet::kWorldLine, CChatWindow::kId),
    ToWindow(packet::kRegionLine, CChatWindow::kId), ToWindow(packet::kGmValueCommand, CChatWindow::kId),
    ToWindow(packet::kGmNamedValueCommand, CChatWindow::kId), ToWindow(packet::kWhisperRejectList, CChatWindow::kId),
    ToWindow(packet::kWhisperReject, CChatWindow::kId), ToWindow(packet::kNamedSayLine, CChatWindow::kId),
    ToWindow(packet::kGuildLine, CChatWindow::kId), ToWindow(packet::kPartyLine, CChatWindow::kId),

    // Received outside the dispatcher: the keep-alive probe and the login server's answers.
    Elsewhere(packet::kKeepAliveProbe, 2, "CNetClient: answered at once, never queued"),
    Elsewhere(packet::kCharacterListReply, 3, "CSelectScene: the character list"),
    Elsewhere(packet::kNameCheckReply, 4, "CCharCreateMenu: NameCheckReply"),
    Elsewhere(packet::kCreateCharacterReply, 4, "CSelectScene, CCharCreateMenu: CreateCharacterReply"),
    Elsewhere(packet::kDeleteCharacterReply, 4, "CSelectScene, CCharSelectMenu: DeleteCharacterReply"),
    Elsewhere(packet::kDeleteCheckReply, 3, "CSelectScene: the deletion-check result"),

    // What the client sends; "once" goes through the window's request-once mark.
    Sent(packet::kKeepAliveProbe, 2, "CNetClient: the keep-alive answer"),
    Sent(packet::kCharacterListRequest, 6, "CSelectScene::Init"),
    Sent(packet::kNameCheckRequest, 16, "CCharCreateMenu (once): NameCheckRequest"),
    Sent(packet::kCreateCharacterRequest, 82, "CCharCreateMenu (once): CreateCharacterRequest"),
    Sent(packet::kDeleteCharacterRequest, 22, "CConfirmDialog (once): DeleteCharacterRequest"),
    Sent(packet::kDeleteCheckRequest, 20, "MSGBoxOkCencelInput kind 2: DeleteCheckRequest"),
    Sent(packet::kOperatorText, 2, "CChatWindow::ParseChatLine: operator text"),
    Sent(packet::kEnterGameRequest, 24, "CGameScene::Init: EnterGameRequest"),
    Sent(packet::kReturnToSelect, 2, "CSystemMenu (once): return to character selection"),
    Sent(packet::kSayLine, 2, "CChatWindow::SendChatLine (once)"),
    Sent(packet::kWhisperLine, 2, "CChatWindow::SendChatLine (once)"),
    Sent(packet::kShoutLine, 2, "CChatWindow::SendChatLine (once)"),
    Sent(packet::kAnnounceLine, 2, "CChatWindow::SendChatLine (once)"),
    Sent(packet::kGmNotice, 2, "CChatWindow::SendChatLine (once)"),
    Sent(packet::kWorldLine, 2, "CChatWindow::SendChatLine (once)"),
    Sent(packet::kRegionLine, 2, "CChatWindow::SendChatLine (once)"),
    Sent(packet::kQuit, 2, "CSystemMenu (once): quit"),
    Sent(packet::kChatBan, 2, "CChatWindow::SendChatBan, CChatWindow::CheckFlood"),
    Sent(packet::kGmNameCommand, 2, "CChatWindow: operator command"),
    Sent(packet::kGmValueCommand, 2, "CChatWindow: operator command"),
    Sent(packet::kGmNamedValueCommand, 2, "CChatWindow: operator command"),
    Sent(packet::kWarpGateRequest, 4, "CCharacter::SetTilePosition: the warp gate's map"),
    Sent(packet::kChatCommand, 2, "CChatWindow::ParseChatLine (once): chat command"),
    Sent(packet::kMapReloaded, 4, "CGameScene::ChangeMap: map reloaded"),
    Sent(packet::kCharacterStand, 2, "CMyCharacter::StartAttack, the attack cycle"),
    Sent(packet::kMoveRequest, 11, "CCharacter::MoveTo, CCharacter::WalkTo"),
    Sent(packet::kCharacterAttack, 7, "CCharacter::SetAction: attack start"),
    Sent(packet::kCharacterDying, 2, "CCharacter::SetAction: dying"),
    Sent(packet::kPickUpRequest, 8, "CGameScene::PickUpItemsHere: PickUpRequest"),
    Sent(packet::kCharacterResting, 3, "CCharacter::SetAction: resting"),
    Sent(packet::kCharacterCombat, 3, "CCharacter::SetAction, CMyCharacter::ToggleCombatMode"),
    Sent(packet::kCharacterGesture, 4, "CCharacter::SetAction: gesture"),
    Sent(packet::kCharacterRestStart, 3, "CCharacter::SetAction: rest start"),
    Sent(packet::kCharacterRestEnd, 3, "CCharacter::SetAction: rest end"),
    Sent(packet::kMeleeHit, 5, "the attack cycle: melee hit"),
    Sent(packet::kCharacterDead, 2, "CCharacter::SetAction: dead"),
    Sent(packet::kStance, 3, "CCharacter::Update: stance condition"),
    Sent(packet::kSkillEffect, 4, "the attack cycle: type-14 hit"),
    Sent(packet::kEffectAim, 6, "the attack cycle: flying-effect aim"),
    Sent(packet::kAreaHits, 3, "CCharacter::SendAreaHits"),
    Sent(packet::kHSEffectHitReport, 5, "HSEffectMgr::Update: HSEffectHitReport"),
    Sent(packet::EquipSlotUpdate(0), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(1), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(2), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(3), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(4), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(5), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(6), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(7), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(8), 2, "CInventoryMenu (once): equip"),
    Sent(packet::EquipSlotUpdate(9), 2, "CInventoryMenu (once): equip"),
    Sent(packet::kReviveRequest, 2, "CDeathDialog: revive"),
    Sent(packet::kItemUpgradeRequest, 7, "CItemUpgradeMenu::SendUpgrade (once)"),
    Sent(packet::kNpcTalkRequest, 8, "CMyCharacter::TalkToNpc, CNpcMenu::SendTalk"),
    Sent(packet::kShopBuy, 2, "CNpcMenu::SendBuy"), Sent(packet::kShopSell, 5, "CNpcMenu::SendSell"),
    Sent(packet::kShopRepair, 2, "CNpcMenu::SendRepair"), Sent(packet::kShopStoreIn, 2, "CNpcMenu::SendStoreIn"),
    Sent(packet::kShopStoreOut, 2, "CNpcMenu::SendStoreOut"),
    Sent(packet::kTradeRequest, 4, "CTradeMenu::SendTradeRequest"),
    Sent(packet::kTradeAnswer, 2, "CTradeMenu: trade answer"),
    Sent(packet::kTradeReady, 2, "CTradeMenu::SendTradeStep"),
    Sent(packet::kTradeConfirm, 2, "CTradeMenu::SendTradeStep: confirm"),
    Sent(packet::kTradeEnd, 2, "CTradeMenu::SendTradeStep: cancel"),
    Sent(packet::kTradeAddItem, 2, "CTradeMenu::SendAddItem"),
    Sent(packet::kTradeRemoveItem, 2, "CTradeMenu::SendRemoveItem"),
    Sent(packet::kDiscardItem, 31, "CInventoryMenu::DiscardItem"),
    Sent(packet::kItemMove, 2, "CInventoryMenu (once): item move"),
    Sent(packet::kUseItem, 27, "SendUseItem, CInventoryMenu::UseItemRequiringMoogong"),
    Sent(packet::kRaiseStat, 2, "CStatusMenu (once): stat points"),
    Sent(packet::kActiveMoogong, 2, "SendActiveMoogong"),
    Sent(packet::kClearActiveMoogong, 2, "SendClearActiveMoogong"),
    Sent(packet::kPkMode, 3, "CMyCharacter::SetPkMode, CMyCharacter::Update"),
    Sent(packet::kDirection, 3, "CMyCharacter::TurnToward"),
    Sent(packet::kShowChat, 2, "CMenuBar"), Sent(packet::kHideChat, 2, "CChatWindow::OnControlClick"),
    Sent(packet::kOptionsAndQuickSlots, 2, "CMenuManager::RequestOptionsAndQuickSlots"),
    Sent(packet::kWhisperRejectList, 2, "CChatWindow::RequestWhisperRejectList"),
    Sent(packet::kWhisperReject, 2, "CChatWindow::SendWhisperReject"),
    Sent(packet::kQuickSlotEntry, 2, "CQuickSlotBar::SendEntry"),
    Sent(packet::kOptionChange, 2, "CSystemMenu::SendOption (once)"),
    Sent(packet::kRestrictedModeOff, 2, "MSGBoxOkCencelText kind 16: leave restricted mode"),
    Sent(packet::kGuildCreate, 16, "CGuildNameMenu (once)"),
    Sent(packet::kGuildApply, 16, "CGuildNameMenu::SendApply (once)"),
    Sent(packet::kGuildLookUp, 16, "CGuildNameMenu (once)"),
    Sent(packet::kGuildAdmission, 16, "CGuildApplicantsMenu::SendAccept (once)"),
    Sent(packet::kGuildRefusal, 16, "CGuildApplicantsMenu::SendRefuse (once)"),
    Sent(packet::kGuildSetRank, 17, "CGuildManageMenu::SendSetRank (once)"),
    Sent(packet::kGuildRemoveMember, 17, "CGuildManageMenu::SendRemoveMember (once)"),
    Sent(packet::kGuildDisband, 16, "CGuildManageMenu::SendDisband (once)"),
    Sent(packet::kGuildRankCodes, 2, "CGuildManageMenu"), Sent(packet::kGuildCandidates, 2, "CGuildManageMenu"),
    Sent(packet::kGuildLine, 2, "CChatWindow::SendChatLine (once): guild chat"),
    Sent(packet::kPartyLine, 2, "CChatWindow::SendChatLine (once): party chat"),
    Sent(packet::kWarehouseDeposit, 2, "CWarehouseMenu::SendDeposit"),
    Sent(packet::kWarehouseWithdraw, 2, "CWarehouseMenu::SendWithdraw (once)"),
    Sent(packet::kWarehouseClose, 2, "CWarehouseMenu::SendClose"),
    Sent(packet::kGuildDirectory, 2, "CNpcMenu::RunDialog: guild directory"),
    Sent(packet::kPartyInvite, 2, "CPartyMenu::Invite"), Sent(packet::kPartyInviteResult, 2, "CPartyMenu"),
    Sent(packet::kPartyInviteAnswer, 2, "CPartyMenu::AnswerInvitation, CPartyMenu::TickInvitation"),
    Sent(packet::kPartyLeave, 2, "CChatWindow::ParseChatLine"), Sent(packet::kPartyMembers, 2, "CPartyMenu"),
    Sent(packet::kPartyMemberLevel, 2, "CPartyMenu"), Sent(packet::kPartyMemberBar, 2, "CPartyMenu"),
    Sent(packet::kPartyDissolve, 2, "CChatWindow::ParseChatLine"),
    Sent(packet::kPartyExpel, 2, "CChatWindow::ParseChatLine"),
    Sent(packet::kWarehouseItems, 2, "CNpcMenu::RunDialog (once): warehouse opening"),
    Sent(packet::kServiceARequest, 2, "CNpcMenu::RunDialog"), Sent(packet::kServiceBRequest, 2, "CNpcMenu::RunDialog"),
    Sent(packet::kServiceAChoice, 2, "CNpcServiceDialog"), Sent(packet::kServiceBChoice, 2, "CNpcServiceDialog"),
    Sent(packet::kGuildLeave, 2, "CGuildManageMenu::SendLeave"),
    Sent(packet::kKeepAlive, 6, "the main loop: keep-alive with the tick count"),
};

// The span takes its length from the array's completed type, so this function must stay below the
// table. It is a view and not a copy: the rows have static storage, and a pointer to one of them
// stays good after the span itself is gone. FindPacketRow relies on that when it stores row
// addresses in its index.
std::span<const PacketRow> PacketCatalogue() { return PacketCatalogueRows::kRows; }

// Sorted once by type and way, table order kept among equals: a packet finds its row in a few steps
// whether its type comes first in the table, last or not at all.
const PacketRow* FindPacketRow(uint16_t type, PacketWay way) {
    // Sorting these small pairs instead of the rows leaves the table itself untouched, so
    // PacketCatalogue goes on giving the rows in their written order while the look-up has an
    // order of its own.
    struct Entry {
        // Type and direction packed by keyOf. Seventeen bits are in use, so a 16-bit field would
        // lose the top bit of types from 0x8000 up and make them collide with lower ones.
        uint32_t key;
        // Points into the static table and owns nothing. This is the pointer the callers get back,
        // so two look-ups of the same packet return the same address.
        const PacketRow* row;
    };
    // The type takes bits 1 to 16 and the way bit 0, where kReceived is 0 and kSent is 1. Type
    // 0x100 gives 0x200 received and 0x201 sent, and type 0x101 starts at 0x202, so no two pairs
    // share a key. This holds only while PacketWay has two values: a third, numbered 2, would set
    // bit 1 and run into the neighbouring type's keys.
    auto keyOf = [](uint16_t t, PacketWay w) { return uint32_t(t) << 1 | uint32_t(w); };
    // A function-local static is initialized on the first call, and the language makes other
    // threads wait until that is finished. Later calls go straight to the search. Building it in a
    // lambda that is called at once lets the vector be const afterwards. The lambda captures keyOf
    // by reference, which is sound because it runs and ends within this initialization and is not
    // kept.
    static const std::vector<Entry> index = [&] {
        std::vector<Entry> entries;
        // The loop variable has to be a reference: its address is stored, and with a copy the
        // pointers would refer to a loop variable that no longer exists. A type listed in both
        // directions, such as kSayLine, adds two entries with different keys. New table rows enter
        // the index here without further work.
        for (const PacketRow& row : PacketCatalogue()) entries.push_back({keyOf(row.type, row.way), &row});
        // Stability matters if two rows share both type and way: they keep their table order, the
        // search below lands on the first of them, and so the earlier row wins. A plain sort could
        // put either one first. The comparison must stay a strict less-than, since the standard
        // algorithms require that equal keys compare false both ways.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        // Handing over the vector does not disturb the row pointers, because they refer to the
        // table and not to the vector's own storage.
        return entries;
    }();
    // Built by the same keyOf as the index, so a change to the packing reaches the stored keys and
    // the searched key together. If the two differed, look-ups would fail or return another
    // packet's row.
    const uint32_t key = keyOf(type, way);
    // Finds the first entry whose key is not below the wanted one, halving the range at each step.
    // The comparison takes an entry on the left and a bare key on the right, as lower_bound calls
    // it, and must order by key just as the sort did. An absent key is not reported as such: among
    // 0x200, 0x202 and 0x203, a search for 0x201 stops at 0x202.
    const auto at = std::lower_bound(index.begin(), index.end(), key,
                                     [](const Entry& e, uint32_t k) { return e.key < k; });
    // The end test has to come first, since a key above all the stored ones yields end, which must
    // not be dereferenced. The equality test then turns away the next larger entry that an absent
    // key lands on. In the example above, 0x202 differs from 0x201, so the result is null.
    return at != index.end() && at->key == key ? at->row : nullptr;
}

// Reads the type from the front of the payload, finds its row for the given direction and then
// applies that row's length. Null stands for three different cases: fewer than two bytes, no row
// in that direction, or a payload below the minimum. A caller cannot tell them apart from the
// result. The direction can decide the outcome: two bytes of kUseItem meet their row as received
// but not as sent, where 27 are needed.
const PacketRow* CataloguedRow(std::span<const uint8_t> payload, PacketWay way) {
    // This has to precede the reads below, because indexing a span past its size is undefined. An
    // empty payload ends here too.
    if (payload.size() < 2) return nullptr;
    // The type is stored low byte first: the bytes 0x34 0x12 give 0x1234. The shift binds tighter
    // than the or, and both work on ints, so the high byte is not cut off; the result is at most
    // 0xFFFF and the cast loses nothing.
    const PacketRow* row = FindPacketRow(uint16_t(payload[0] | payload[1] << 8), way);
    // The row is tested before its length is read, as the type may be unknown. The length is a
    // lower limit and not an exact size: kCharacterAppear is refused at 205 bytes and accepted at
    // 206 or more. Passing therefore promises a reader only the first minLength bytes, and
    // whatever it reads beyond them it must check against the payload itself. For a window route
    // that promise covers the type alone.
    return row && payload.size() >= row->minLength ? row : nullptr;
}
