// The dispatcher's rows for the world's objects: other players, npcs, monsters and ground items
// appear, move, act and leave.
#include "data/ItemSlot.h"
#include "effects/CHSEffectInstance.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "scenes/CGameScene.h"
#include "world/CDropItem.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"
#include "world/CNpc.h"
#include "world/COtherCharacter.h"

namespace {
// Applies packets to the lists in objects and groundItems and answers lookups on them. A handler
// reads its fixed fields, checks Ok() once after the last of them and only then finds the object
// by id, so a packet cut short in those fields changes nothing. For players, npcs and monsters the
// rest of an appear packet goes to Refresh when the id is listed, or to CreateFromPacket when it
// is new. Handlers return false except for the hit or death of a listed monster and the leave of a
// ground item. The other methods serve effects, with serial 0 for none, and steer the local player
// by targetId and npcTargetId.
constexpr uint32_t kStanding = 1;
constexpr uint8_t kGlowEffect = 34;

// Whole tile numbers become a position with y = 0, the form the lists' finds by tile take.
Vector3 Tile(int x, int z) { return Vector3{float(x), 0.0f, float(z)}; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The link's object queries: the local player first where the find names it.

CCharacter* CGameScene::FindAnyCharacter(uint16_t id) { return objects.FindAnyCharacter(id); }

CCharacter* CGameScene::FindAnyCharacterAt(int tileX, int tileZ) { return objects.FindAnyCharacterAt(Tile(tileX, tileZ)); }

CCharacter* CGameScene::FindCharacterAt(int tileX, int tileZ) { return objects.FindCharacterAt(Tile(tileX, tileZ)); }
bool CGameScene::MonsterAt(int tileX, int tileZ) { return objects.FindMonsterAt(Tile(tileX, tileZ)) != nullptr; }
bool CGameScene::CharacterAt(int tileX, int tileZ) { return objects.FindCharacterAt(Tile(tileX, tileZ)) != nullptr; }
bool CGameScene::ItemAt(int tileX, int tileZ) { return groundItems.FindAt(Tile(tileX, tileZ)) != nullptr; }

// The caller keeps the returned serial and gives it back to StopGlow. A result of 0 means no
// effect was started, so there is nothing to stop later.
EffectHandle CGameScene::StartGlow(uint16_t owner, int32_t tileX, int32_t tileZ, float offsetX, float offsetZ) {
    CHSEffectInstance* glow = effects.StartEffect(kGlowEffect, owner, 0, tileX, tileZ);
    if (!glow) return 0;
    glow->offsetX = offsetX;   // the glow sits on the item, not on the tile's centre
    glow->offsetZ = offsetZ;
    return glow->serial;
}

// By instance, not by owner: two items of one item number each keep their own glow.
void CGameScene::StopGlow(EffectHandle glow) { effects.StopInstance(effects.FindInstance(glow)); }

// Only the serial leaves this method, not the pointer. AimEffect and SetEffectTargetOf look the
// instance up again by that serial.
EffectHandle CGameScene::StartEffect(uint8_t number, uint16_t owner, int32_t tileX, int32_t tileZ) {
    const CHSEffectInstance* i = effects.StartEffect(number, owner, 0, tileX, tileZ);
    return i ? i->serial : 0;
}

void CGameScene::AimEffect(EffectHandle effect, int32_t tileX, int32_t tileZ) {
    // An effect may be gone by the time it is aimed, in which case the lookup gives null and the
    // call does nothing.
    if (CHSEffectInstance* i = effects.FindInstance(effect)) i->SetTarget(tileX, tileZ);
}

void CGameScene::SetEffectTargetOf(EffectHandle effect, uint16_t target, uint8_t kind) {
    CHSEffectInstance* i = effects.FindInstance(effect);
    if (!i) return;
    // A kind other than these two leaves the effect's target as it was.
    if (kind == kTargetMonster) i->SetTargetMonster(target);
    else if (kind == kTargetCharacter) i->SetTargetCharacter(target);
}

// Without a local player the answer is 0, so a caller cannot tell that case from an id of 0.
uint16_t CGameScene::LocalPlayerId() { return LocalPlayer ? LocalPlayer->id : 0; }

bool CGameScene::LocalPlayerPosition(Vector3& world) {
    if (!LocalPlayer) return false;
    world = LocalPlayer->worldPos;
    return true;
}

// Fills out for any character, the local player included, and leaves it untouched when the id is
// unknown. The last argument of At is true for action 4, the one OnCharacterDying sets.
bool CGameScene::FindCharacter(uint16_t id, EffectActor& out) {
    const CCharacter* c = FindAnyCharacter(id);
    if (!c) return false;
    out = EffectActor::At(c->worldPos, c->tilePos, c->action == 4);
    // The local player is never hostile to himself, and nobody is hostile while there is no local
    // player to compare with.
    out.hostile = LocalPlayer && c != LocalPlayer.get() && IsCharacterHostile(*LocalPlayer, *c);
    return true;
}

bool CGameScene::FindMonster(uint16_t id, EffectActor& out) {
    const CMonster* m = objects.FindMonster(id);
    if (!m) return false;
    // A monster killed by OnMonsterDeath stays in the list until OnMonsterLeave, so it can still
    // be found here and its action has to tell that it is dead.
    out = EffectActor::At(m->worldPos, m->tilePos, m->action == kMonsterDead);
    return true;
}

Surface* CGameScene::ObjectTexture(ObjectTextures set, uint16_t number) {
    const CTexArchive& archive = set == ObjectTextures::kMob ? mobTextures : set == ObjectTextures::kNpc ? npcTextures : itemTextures;
    // Texture numbers count from 1 and 0 means no texture: number 5 reads archive entry 4. Without
    // the test, 0 would wrap to a huge index.
    return number ? archive.TextureAt(size_t(number) - 1) : nullptr;
}

bool CGameScene::OnCharacterAppear(ByteReader& in) {
    const uint16_t id = in.U16();
    // The local player lives outside the list of other players, so a packet with his own id is
    // dropped here rather than listing him a second time.
    if (!in.Ok() || (LocalPlayer && id == LocalPlayer->id)) return false;
    if (CCharacter* listed = objects.FindCharacter(id)) {
        // The cast holds because OnCharacterAppear adds only COtherCharacter objects to this list.
        // Adding another CCharacter type would break it here and in OnCharacterMove.
        static_cast<COtherCharacter*>(listed)->Refresh(in);
        return false;
    }
    std::unique_ptr<COtherCharacter> c = COtherCharacter::CreateFromPacket(in);
    if (!c) return false;   // short, or a kind without a record
    // The packet's id was read before CreateFromPacket got the reader, so the new object has to be
    // given it here, before the list takes ownership and later packets search for it.
    c->id = id;
    // A party member who comes into view is marked at once, since the party list may have known
    // him before he appeared.
    if (menus.partyMenu.HasParty() && menus.partyMenu.FindMember(&id)) c->partyMember = 1;
    objects.AddCharacter(std::move(c));
    return false;
}

bool CGameScene::OnCharacterLeave(ByteReader& in) {
    const uint16_t id = in.U16();
    if (in.Ok()) objects.RemoveCharacter(id);
    return false;
}

bool CGameScene::OnCharacterMove(ByteReader& in) {
    // Separate declarators are initialised from left to right, which keeps the reads in packet
    // order. As arguments of one call their order would not be fixed.
    const uint16_t id = in.U16(), x = in.U16(), z = in.U16();
    const uint8_t mode = in.U8();
    if (!in.Ok()) return false;
    if (auto* c = static_cast<COtherCharacter*>(objects.FindCharacter(id))) c->MoveByPacket(x, z, mode);
    return false;
}

bool CGameScene::OnNpcAppear(ByteReader& in) {
    const uint16_t id = in.U16();
    if (!in.Ok()) return false;
    if (CNpc* listed = objects.FindNpc(id)) {
        listed->Refresh(in);
        return false;
    }
    std::unique_ptr<CNpc> npc = CNpc::CreateFromPacket(in);
    if (!npc) return false;
    npc->id = id;
    objects.AddNpc(std::move(npc));
    return false;
}

bool CGameScene::OnNpcLeave(ByteReader& in) {
    const uint16_t id = in.U16();
    if (in.Ok()) objects.RemoveNpc(id);
    return false;
}

// The NPC's answer to a talk: the page or action it names, for an NPC the client knows.
bool CGameScene::OnNpcTalk(ByteReader& in) {
    const uint16_t id = in.U16(), dialog = in.U16();
    if (!in.Ok()) return false;
    // Cleared before the npc is looked up, so an answer about an npc that has already left still
    // ends the wait.
    menus.npcMenu.requestPending = 0;
    const CNpc* npc = objects.FindNpc(id);
    if (!npc) return false;
    // Dialog 0 leaves the player's npc state alone, though the menu still gets the answer.
    if (dialog != 0 && LocalPlayer) {
        LocalPlayer->npcTargetId = id;
        LocalPlayer->npcTalkState = 1;
        // Values 1 to 4094 are kept as the player's dialogId. From 4095 up the old dialogId stays
        // and the number goes only to OnTalkAnswer.
        if (dialog < 0x0FFF) LocalPlayer->dialogId = dialog;
    }
    menus.npcMenu.OnTalkAnswer(id, dialog, npc->name);
    return false;
}

bool CGameScene::OnNpcPkNotice(ByteReader&) {
    menus.npcMenu.ShowNpcNotice(packet::kNpcPkNotice, nullptr, nullptr);
    return false;
}

bool CGameScene::OnNpcFineNotice(ByteReader& in) {
    const uint32_t a = in.U32(), b = in.U32();
    if (!in.Ok()) return false;
    // The two numbers are passed by address and live only until this handler returns, so the
    // pointers must not be kept.
    menus.npcMenu.ShowNpcNotice(packet::kNpcFineNotice, &a, &b);
    return false;
}

bool CGameScene::OnNpcIdle(ByteReader& in) {
    const uint16_t id = in.U16();
    if (!in.Ok()) return false;
    if (CNpc* npc = objects.FindNpc(id)) npc->SetAction(CNpc::kIdle);
    return false;
}

bool CGameScene::OnNpcWalk(ByteReader& in) {
    const uint16_t id = in.U16(), x = in.U16(), z = in.U16(), x2 = in.U16(), z2 = in.U16();
    if (!in.Ok()) return false;
    if (CNpc* npc = objects.FindNpc(id)) npc->StartWalk({float(x), 0, float(z)}, {float(x2), 0, float(z2)});
    return false;
}

bool CGameScene::OnMonsterAppear(ByteReader& in) {
    const uint16_t id = in.U16();
    if (!in.Ok()) return false;
    if (CMonster* listed = objects.FindMonster(id)) {
        listed->Refresh(in);
        return false;
    }
    std::unique_ptr<CMonster> m = CMonster::CreateFromPacket(in);
    if (!m) return false;
    m->id = id;
    objects.AddMonster(std::move(m));
    return false;
}

bool CGameScene::OnMonsterLeave(ByteReader& in) {
    const uint16_t id = in.U16();
    if (in.Ok()) objects.RemoveMonster(id);
    return false;
}

bool CGameScene::OnMonsterIdle(ByteReader& in) {
    const uint16_t id = in.U16();
    if (!in.Ok()) return false;
    if (CMonster* m = objects.FindMonster(id)) m->SetAction(kMonsterIdle2);
    return false;
}

bool CGameScene::OnMonsterStep(ByteReader& in) {
    const uint16_t id = in.U16(), x = in.U16(), z = in.U16(), x2 = in.U16(), z2 = in.U16();
    const uint8_t kind = in.U8();
    if (!in.Ok()) return false;
    if (CMonster* m = objects.FindMonster(id)) m->QueueStep({float(x), 0, float(z)}, {float(x2), 0, float(z2)}, kind);
    return false;
}

bool CGameScene::OnMonsterAttack(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t variant = in.U8();
    const uint16_t target = in.U16();
    if (!in.Ok()) return false;
    CMonster* m = objects.FindMonster(id);
    if (!m) return false;
    // Variant and target are stored first, so they are already in place when AttackCharacter runs.
    m->motionVariant = variant;
    m->attackTarget = target;
    m->AttackCharacter(target);
    return false;
}

bool CGameScene::OnMonsterDeath(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t variant = in.U8();
    if (!in.Ok()) return false;
    CMonster* m = objects.FindMonster(id);
    if (!m) return false;   // not listed: the frame's loop goes on
    m->motionVariant = variant;
    // The monster is marked dead but not removed, which is why TargetAfterStep checks the action
    // as well as the id.
    m->SetAction(kMonsterDead);
    return true;
}

bool CGameScene::OnMonsterHit(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint32_t damage = in.U32(), remaining = in.U32();
    const uint8_t slot = in.U8(), hitKind = in.U8();
    if (!in.Ok()) return false;
    CMonster* m = objects.FindMonster(id);
    if (!m) return false;   // not listed: the frame's loop goes on
    m->ApplyHit(int32_t(damage), int32_t(remaining), hitKind);
    // The reader now stands just past hitKind, and UpdateDurability goes on from there with the
    // slot.
    UpdateDurability(slot, in);
    return true;
}

bool CGameScene::OnGroundItemAppear(ByteReader& in) {
    const uint16_t groundId = in.U16();
    // Unlike the other appear handlers, a ground id already listed is ignored and the item keeps
    // its present state.
    if (!in.Ok() || groundItems.FindById(groundId)) return false;
    std::unique_ptr<CDropItem> item = CDropItem::CreateFromPacket(in);
    if (!item) return false;
    item->groundId = groundId;
    groundItems.Add(std::move(item));
    return false;
}

bool CGameScene::OnGroundItemLeave(ByteReader& in) {
    const uint16_t groundId = in.U16();
    if (in.Ok()) groundItems.RemoveById(groundId);
    // The result is true whether or not an item was removed.
    return true;
}

// ---------------------------------------------------------------------------------------------
// What the local player aims at again after a step, and the npc it walks up to.

StepTarget CGameScene::TargetAfterStep() {
    const CMyCharacter* player = LocalPlayer.get();
    // targetId is signed so that a negative value can mean no target. HandleClick sets it to -1,
    // and the sign must be tested before the cast to uint16_t.
    if (!player || player->targetId < 0) return StepTarget::kNone;
    const uint16_t id = uint16_t(player->targetId);
    // Monsters are tried first, so a living monster wins if a character has the same id.
    if (const CMonster* m = objects.FindMonster(id); m && m->action != kMonsterDead) return StepTarget::kMonster;
    const CCharacter* c = objects.FindCharacter(id);
    // A character counts only after a right click, which sets clickMode 2, and not in action 4 or
    // 7. With clickMode 1, targetId 12 and no living monster 12, the result is kNone even if
    // character 12 stands there.
    if (player->clickMode == 2 && c && c->action != 4 && c->action != 7) return StepTarget::kCharacter;
    return StepTarget::kNone;
}

void CGameScene::ClickTargetMonster() {
    CMyCharacter* player = LocalPlayer.get();
    if (player && player->targetId >= 0) player->ClickMonster(objects.FindMonster(uint16_t(player->targetId)));
}

void CGameScene::UseSkillOnTargetCharacter() {
    CMyCharacter* player = LocalPlayer.get();
    if (!player || player->targetId < 0) return;
    // The skill is aimed at the tile where the character is now, so a target that moved since the
    // click is followed.
    if (const CCharacter* c = objects.FindCharacter(uint16_t(player->targetId))) player->UseSkillOnCharacter(c->tilePos);
}

bool CGameScene::NpcTargetTile(Vector3& tile) {
    const CMyCharacter* player = LocalPlayer.get();
    // npcTargetId 0 means no npc is being walked up to. When the result is false, tile keeps the
    // caller's value.
    const CNpc* npc = player && player->npcTargetId ? objects.FindNpc(player->npcTargetId) : nullptr;
    if (!npc) return false;
    tile = npc->tilePos;
    return true;
}

void CGameScene::BeforeNpcTalk() {
    if (menus.currentMenu == CNpcMenu::kId && menus.npcMenu.view == CNpcMenu::kShopView) menus.npcMenu.ResetLists();
}

void CGameScene::TalkToNpc() {
    CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    // The id is used before it is cleared. Clearing it makes NpcTargetTile return false, and
    // OnNpcTalk sets it again when an answer with a nonzero dialog arrives.
    player->TalkToNpc(player->npcTargetId);
    player->npcTargetId = 0;
    player->npcTalkState = 0;
}

// ---------------------------------------------------------------------------------------------
// Other players' actions; "any character" rows include the local player.

bool CGameScene::OnCharacterStand(ByteReader& in) {
    const uint16_t id = in.U16();
    if (!in.Ok()) return false;
    if (CCharacter* c = objects.FindCharacter(id)) c->SetAction(kStanding);
    return false;
}

bool CGameScene::OnCharacterAttack(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t mode = in.U8(), slot = in.U8();
    // The packet has 4 bytes with slot 0 and 6 with any other slot. Reading the skill regardless
    // would make the short form fail the Ok() check.
    const uint16_t skill = slot ? in.U16() : 0;   // present only with a slot
    if (!in.Ok()) return false;
    CCharacter* c = objects.FindCharacter(id);
    if (!c) return false;
    // The slot comes from the packet and indexes record.moogong, so this range test must stay in
    // front of the write. A slot outside it still plays the attack.
    if (slot >= CharacterRecord::kFirstMoogongSlot && slot <= CharacterRecord::kLastMoogongSlot) {
        c->record.activeMoogongSlot = slot;
        c->record.moogong[slot] = skill;
    }
    c->SetMoveMode(mode);
    c->SetAction(16);
    return false;
}

bool CGameScene::OnCharacterDying(ByteReader& in) {
    const uint16_t id = in.U16();
    if (!in.Ok()) return false;
    if (CCharacter* c = objects.FindCharacter(id)) c->SetAction(4);
    return false;
}

bool CGameScene::OnCharacterCombat(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t combat = in.U8();
    if (!in.Ok()) return false;
    CCharacter* c = objects.FindCharacter(id);
    if (!c) return false;
    // Only the value 1 turns combat on; 0, 2 or anything else turns it off and picks motion 1.
    c->combatMode = combat == 1 ? 1 : 0;
    c->SetMotion(combat == 1 ? 12 : 1);
    c->SetAction(9);
    return false;
}

bool CGameScene::OnCharacterGesture(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t mode = in.U8(), direction = in.U8();
    if (!in.Ok()) return false;
    // FindAnyCharacter lets the packet move the local player too, whereas the attack and rest
    // handlers reach only other players.
    CCharacter* c = objects.FindAnyCharacter(id);
    if (!c) return false;
    c->SetMoveMode(mode);
    c->SetDirection(direction);
    c->SetAction(10);
    return false;
}

bool CGameScene::OnCharacterRestStart(ByteReader& in) { return RestAction(in, 13); }
bool CGameScene::OnCharacterRestEnd(ByteReader& in) { return RestAction(in, 14); }

// Start and end of a rest share one packet layout and differ only in the action, 13 or 14.
// HandleClick refuses npc clicks while the local player is in either.
bool CGameScene::RestAction(ByteReader& in, uint32_t action) {
    const uint16_t id = in.U16();
    const uint8_t mode = in.U8();
    if (!in.Ok()) return false;
    CCharacter* c = objects.FindCharacter(id);
    if (!c) return false;
    c->SetMoveMode(mode);
    c->SetAction(action);
    return false;
}

bool CGameScene::OnStance(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t stance = in.U8();
    if (!in.Ok()) return false;
    if (CCharacter* c = objects.FindAnyCharacter(id)) c->stance = stance;
    return false;
}

bool CGameScene::OnPkModeOf(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t mode = in.U8();
    if (!in.Ok()) return false;
    // HandleClick reads this value and asks for a trade only if both sides have pkMode 0.
    if (CCharacter* c = objects.FindCharacter(id)) c->pkMode = mode;
    return false;
}

bool CGameScene::OnDirectionOf(ByteReader& in) {
    const uint16_t id = in.U16();
    const uint8_t d = in.U8();
    if (!in.Ok()) return false;
    if (CCharacter* c = objects.FindCharacter(id)) c->SetDirection(d);
    return false;
}

bool CGameScene::OnStanceFade(ByteReader& in) {
    const uint16_t id = in.U16();
    if (!in.Ok()) return false;
    // FindCharacter covers only the other players, so the local player is matched by id in the
    // second branch.
    if (CCharacter* c = objects.FindCharacter(id)) c->ResetStanceFade();
    else if (LocalPlayer && LocalPlayer->id == id) LocalPlayer->ResetStanceFade();
    return false;
}
