#pragma once
// Every packet type of the protocol, named once: the catalogue's rows, the windows' packet switches
// and the builders all use these. A type that means one thing both ways (a request and its answer,
// the player's action and another character's) has one name; where the two directions mean different
// things, each has its own name with the same number. The loopback server keeps its own numbers, so
// that a wrong one here fails against it instead of agreeing by construction.
#include <cstddef>
#include <cstdint>

namespace packet {

// The connection and the login server.
constexpr uint16_t kKeepAliveProbe = 0x0000;   // the server's probe and the client's bare answer
constexpr uint16_t kCharacterListRequest = 0x0008, kCharacterListReply = 0x0008;
constexpr uint16_t kNameCheckRequest = 0x000B, kNameCheckReply = 0x000B;
constexpr uint16_t kCreateCharacterRequest = 0x000C, kCreateCharacterReply = 0x000C;
constexpr uint16_t kDeleteCharacterRequest = 0x000F, kDeleteCharacterReply = 0x000F;
constexpr uint16_t kDeleteCheckRequest = 0x0010, kDeleteCheckReply = 0x0010;

// The scene, entering and leaving the world.
constexpr uint16_t kOperatorText = 0x03E8;   // to the server: a chat line starting with '#'
constexpr uint16_t kServerNotice = 0x03E8;   // to the client: a fixed notice line
constexpr uint16_t kEnterGameRequest = 0x03E9, kEnterGameReply = 0x03E9;
constexpr uint16_t kReturnToSelect = 0x03EA;
constexpr uint16_t kQuit = 0x03F0;
constexpr uint16_t kWarpGateRequest = 0x03F6;
constexpr uint16_t kMapReloaded = 0x03FC;    // to the server
constexpr uint16_t kPlacement = 0x03FC;      // to the client: the local player's tile
constexpr uint16_t kChangeMap = 0x03FD;
constexpr uint16_t kServerQuitNotice = 0x03FE;
constexpr uint16_t kSnowState = 0x03FF;
constexpr uint16_t kPickUpRequest = 0x0452;   // to the server
constexpr uint16_t kPickUpNotice = 0x0452;    // to the client: a fixed notice line
constexpr uint16_t kReviveReset = 0x05DC;
constexpr uint16_t kReviveRequest = 0x05DD;
constexpr uint16_t kSystemNotice = 0x073B;
constexpr uint16_t kRestrictedModeOn = 0x0746;
constexpr uint16_t kRestrictedModeOff = 0x0747;   // the client's request to leave it, the server's end of it
constexpr uint16_t kKeepAlive = 0x07D4;           // to the server, with the tick count

// Characters: the local player's actions to the server, other characters' from it.
constexpr uint16_t kCharacterAppear = 0x03EB;
constexpr uint16_t kCharacterLeave = 0x03EC;
constexpr uint16_t kCharacterStand = 0x044C;   // also the end of the player's attack
constexpr uint16_t kMoveRequest = 0x044D;
constexpr uint16_t kCharacterMove = 0x044E;
constexpr uint16_t kCharacterAttack = 0x044F;
constexpr uint16_t kCharacterDying = 0x0451;
constexpr uint16_t kCharacterResting = 0x0453;
constexpr uint16_t kCharacterCombat = 0x0454;
constexpr uint16_t kCharacterGesture = 0x0455;
constexpr uint16_t kCharacterIdle = 0x0457;    // to the client: stands, as 0x44C does
constexpr uint16_t kCharacterRestStart = 0x0458;
constexpr uint16_t kCharacterRestEnd = 0x0459;
constexpr uint16_t kCharacterDead = 0x045B;
constexpr uint16_t kStance = 0x045C;
constexpr uint16_t kStanceFade = 0x0649;
constexpr uint16_t kPkMode = 0x0737;
constexpr uint16_t kDirection = 0x0738;
constexpr uint16_t kFameOf = 0x07D5, kPkValueOf = 0x07D6, kGuildNameOf = 0x07D7;

// Attacks, hits and effects.
constexpr uint16_t kMeleeHit = 0x045A;
constexpr uint16_t kSkillEffect = 0x045D;   // a skill's hit on a character: the player's report, the effect shown
constexpr uint16_t kEffectAim = 0x045E;
constexpr uint16_t kAreaHits = 0x045F;
constexpr uint16_t kHSEffectHitReport = 0x0460;   // to the server
constexpr uint16_t kSkillHit = 0x0460;            // to the client: one hit
constexpr uint16_t kPotionAura = 0x0745;

// Non-player characters, monsters and ground items.
constexpr uint16_t kNpcAppear = 0x0514, kNpcLeave = 0x0515, kNpcIdle = 0x0516, kNpcWalk = 0x0517;
constexpr uint16_t kMonsterAppear = 0x0578, kMonsterLeave = 0x0579, kMonsterIdle = 0x057B, kMonsterStep = 0x057C,
                   kMonsterAttack = 0x057D, kMonsterDeath = 0x057F, kMonsterHit = 0x0643;
constexpr uint16_t kGroundItemAppear = 0x06A4, kGroundItemLeave = 0x06A5;

// The local player's values.
constexpr uint16_t kLife = 0x0640, kExperienceAndFame = 0x0644, kExperience = 0x0645, kLifeAndPk = 0x0646,
                   kLifeHit = 0x0647, kPkAndFame = 0x0648;
constexpr uint16_t kSkillSlot = 0x072C;
constexpr uint16_t kEnergy = 0x07D0, kStamina = 0x07D1, kDerivedStats = 0x07D2, kLevel = 0x07D3;

// Items, the status and the martial-skill windows, the HUD.
// 0x4B0 + the equipment index 0..9, both ways: the equip request of that slot and EquipSlotUpdate.
constexpr uint16_t kEquipSlotUpdate = 0x04B0, kLastEquipSlotUpdate = 0x04B9;
constexpr uint16_t EquipSlotUpdate(size_t index) { return uint16_t(kEquipSlotUpdate + index); }
constexpr uint16_t kItemUpgradeRequest = 0x06A7, kItemUpgradeResult = 0x06A8;
constexpr uint16_t kBagUpdate = 0x071F;
constexpr uint16_t kDiscardItem = 0x0720;
constexpr uint16_t kItemMove = 0x0721;
constexpr uint16_t kUseItem = 0x0722;            // the request and its answer
constexpr uint16_t kEquipmentExchange = 0x0723;
constexpr uint16_t kRaiseStat = 0x0724;          // the request and the stats in answer
constexpr uint16_t kActiveMoogong = 0x0726, kClearActiveMoogong = 0x0736;
constexpr uint16_t kShowChat = 0x073C;           // the menu bar shows the chat window
constexpr uint16_t kOptionsAndQuickSlots = 0x0740;
constexpr uint16_t kQuickSlotEntry = 0x0742;
constexpr uint16_t kOptionChange = 0x0743;

// The NPC window, its shop, the warehouse and the paid services.
constexpr uint16_t kNpcTalkRequest = 0x070C, kNpcTalkAnswer = 0x070D;
constexpr uint16_t kNpcTalkStart = 0x0710, kNpcTalkList = 0x0714;
constexpr uint16_t kShopBuy = 0x0711, kShopSell = 0x0715, kShopRepair = 0x0727, kShopStoreIn = 0x0729,
                   kShopStoreOut = 0x072A;
constexpr uint16_t kSecondStore = 0x0730;
constexpr uint16_t kNpcPkNotice = 0x0739, kNpcFineNotice = 0x073A;
constexpr uint16_t kWarehouseDeposit = 0x0778, kWarehouseWithdraw = 0x0779, kWarehouseItems = 0x078F,
                   kWarehouseClose = 0x0790;
constexpr uint16_t kServiceARequest = 0x0791, kServiceBRequest = 0x0792, kServiceAChoice = 0x0793,
                   kServiceBChoice = 0x0794;

// Chat.
constexpr uint16_t kSayLine = 0x03ED, kWhisperLine = 0x03EE, kShoutLine = 0x03EF, kAnnounceLine = 0x03F1;
constexpr uint16_t kChatBan = 0x03F2;
constexpr uint16_t kGmNameCommand = 0x03F3;
constexpr uint16_t kGmNotice = 0x03F4;
constexpr uint16_t kWorldLine = 0x03F7, kRegionLine = 0x03F8;
constexpr uint16_t kChatCommand = 0x03F9;
constexpr uint16_t kGmValueCommand = 0x03FA, kGmNamedValueCommand = 0x03FB;
constexpr uint16_t kHideChat = 0x073D;
constexpr uint16_t kWhisperRejectList = 0x0741, kWhisperReject = 0x0744;
constexpr uint16_t kNamedSayLine = 0x0748;
constexpr uint16_t kGuildLine = 0x0775, kPartyLine = 0x0784;

// Trade.
constexpr uint16_t kTradeRequest = 0x0717, kTradeAnswer = 0x0718, kTradeReady = 0x0719, kTradeConfirm = 0x071A,
                   kTradeEnd = 0x071B, kTradeAddItem = 0x071D, kTradeRemoveItem = 0x071E;

// Party.
constexpr uint16_t kPartyInvite = 0x0780, kPartyInviteResult = 0x0781, kPartyInviteAnswer = 0x0782,
                   kPartyLeave = 0x0783, kPartyMembers = 0x0785, kPartyMemberLevel = 0x0786,
                   kPartyMemberBar = 0x0787, kPartyDissolve = 0x0788, kPartyExpel = 0x0789;

// Guild.
constexpr uint16_t kGuildLists = 0x076F;
constexpr uint16_t kGuildCreate = 0x0770, kGuildApply = 0x0771, kGuildLookUp = 0x077A;
constexpr uint16_t kGuildAdmission = 0x0772, kGuildRefusal = 0x0773, kGuildAcceptance = 0x077B;
constexpr uint16_t kGuildSetRank = 0x0774, kGuildRemoveMember = 0x0776, kGuildDisband = 0x0777,
                   kGuildRankCodes = 0x077C, kGuildCandidates = 0x077D, kGuildLeave = 0x0795;
constexpr uint16_t kGuildDirectory = 0x077E;
constexpr uint16_t kGuildMemberLevel = 0x077F, kGuildMemberOnline = 0x078B, kGuildMemberOffline = 0x078C;
constexpr uint16_t kGuildWarning = 0x078E;

}  // namespace packet
