// The in-game dispatcher: the game server's packets in arrival order, at most 50 a frame, each
// checked against its row's minimum length before any field is read.
#include <algorithm>
#include <cstring>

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
#include "windows/base/MSGBoxOkText.h"
#include "windows/items/GameOptions.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

// The replies that OnEnterGame knows by name. Any value other than these two takes the same path
// as a refusal with the message box, so an unexpected result never places the player.
constexpr uint8_t kEnterRefused = 0, kEntered = 1;
constexpr uint8_t kEnterRefusedBox = 9;   // message box kind: save the last player and quit
// The highest map number OnChangeMap accepts. 0 also passes, because ChangeMap takes it as a
// reload of the current map.
constexpr uint8_t kMaxMap = 4;
// Upper bound for the first two values of OnDerivedStats; exactly 10000 still passes, 10001 ends
// the program.
constexpr int32_t kMaxDerivedValue = 10000;
constexpr size_t kNoticeTextSize = 200;   // kinds 3 and 4: up to 199 bytes and the NUL
// The one target kind that ApplyHit looks up among the characters; every other kind is looked up
// among the monsters.
constexpr uint8_t kCharacterTarget = 3;
constexpr uint8_t kGuildDissolveWarning = 3, kGuildReorganiseWarning = 4;   // 0x78e kinds

}  // namespace

// The window rows: each type goes to its window, open or not, found by its menu id in the manager's
// table; the window reads the body itself.
CUIWindow* CGameScene::WindowForPacket(uint16_t type) {
    // Only received rows are searched, so a type that is merely sent gives null here. The row's
    // length minimum is not checked, since there is only a type to go by; AcceptedRow does that
    // for a real packet.
    const PacketRow* row = FindPacketRow(type, PacketWay::kReceived);
    return row ? menus.WindowById(row->menu) : nullptr;
}

const PacketRow* CGameScene::AcceptedRow(const CNetPacket& packet) {
    // No row, or a payload too short for its row: dropped whole.
    const PacketRow* row = CataloguedRow({packet.Payload(), packet.Length()}, PacketWay::kReceived);
    // A row with neither a handler nor a window is in the catalogue but is served elsewhere, so it
    // is treated like an unknown type.
    if (!row || (!row->handler && row->menu == kNoWindow)) return nullptr;   // not the dispatcher's
    return row;
}

// The return value steers the loop in ProcessPackets: false goes on with the next packet, true
// leaves the rest of the queue for a later frame. Either the row or its handler can ask for that
// stop.
bool CGameScene::DispatchPacket(const CNetPacket& packet) {
    const PacketRow* row = AcceptedRow(packet);
    if (!row) return false;   // dropped, it still counts
    // The window is tried first, so a row whose menu id finds a window never reaches its handler.
    // The window's OnPacket has no say in ending the loop; only the row's own flag counts there.
    if (CUIWindow* window = menus.WindowById(row->menu)) {
        std::span<const uint8_t> body = packet.Body();
        window->OnPacket(packet.Type(), body.data(), uint32_t(body.size()));
        return row->ends;
    }
    // The reader lives for this one call and starts at the beginning of the body. Handlers take
    // their fields from it in wire order and test Ok() before they use them.
    ByteReader in(packet.Body());
    const bool ends = (this->*row->handler)(in);
    return ends || row->ends;
}

// Drains the queue from the front. The limit keeps a burst from holding up the frame: with 120
// packets waiting and none ending the loop, three frames take 50, 50 and 20.
void CGameScene::ProcessPackets() {
    int count = 0;
    while (NetClient.PacketCount() > 0 && count < kMaxPacketsPerFrame) {
        const CNetPacket* packet = NetClient.FrontPacket();
        // Raising the count to the limit ends the loop without a break, so the packet that asked
        // for the stop is still popped below and is not handled again next frame.
        if (DispatchPacket(*packet)) count = kMaxPacketsPerFrame;
        // Popped only after the dispatch, because the handler reads straight from the packet at
        // the front of the queue.
        NetClient.PopPacket();
        ++count;
    }
}

// ---------------------------------------------------------------------------------------------
// Scene and entry.

bool CGameScene::OnEnterGame(ByteReader& in) {
    const uint8_t result = in.U8();
    // Declarators in one statement are initialised from left to right, so their order is the wire
    // order. Moving one, or turning the reads into arguments of a single call, would mix up the
    // fields.
    const uint16_t id = in.U16(), x = in.U16(), z = in.U16(), year = in.U16();
    const uint8_t month = in.U8(), day = in.U8(), hour = in.U8(), minute = in.U8(), second = in.U8();
    const uint8_t stance = in.U8();
    const uint8_t snowState = in.U8(), snowDisplay = in.U8();
    if (!in.Ok()) return false;
    if (result == kEnterRefused) {
        // Shown once: the reply is deleted like any other, not met again in the next frame.
        platform::sys::MessageBox(nullptr, "Different Version", "error");
        platform::messagequeue::PostQuitMessage(0);
        // Ends this frame's loop, so no packet queued behind the refusal is handled after the quit
        // message has been posted.
        return true;
    }
    if (result != kEntered) {
        // The server turned the character away: the box quits by itself after 10 s.
        if (menus.msgBoxes && menus.msgBoxes->okText) menus.msgBoxes->okText->Open(kEnterRefusedBox, nullptr);
        // The scene is marked ready although no player was placed, and the clock and the snow stay
        // as they were.
        ready = 1;
        return false;
    }
    SetClock(year, month, day, hour, minute, second);   // a calendar out of range leaves the clock
    // The player may be absent. The snow and the ready flag are still set then, and the object
    // manager is given null.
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
    // The snow state can only switch the falling snow on here: 0 leaves the snowing flag as it
    // was. A display value of 3 likewise leaves the shown flag alone, while any other value, 0
    // included, sets it to 1. OnPlacement differs and stores its display value as sent.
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
    // A conversation belongs to the place the player is leaving, so the NPC window and input mode
    // 6 are closed before the move. OnReset does the same.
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
    // The two counters are reset only when snow begins; a stop leaves them as they are until the
    // next start.
    if (state) {
        snow.started = 0;
        snow.refill = 0;
    }
    return false;
}

bool CGameScene::OnServerNotice(ByteReader&) { Notice(410); return false; }
bool CGameScene::OnExpNotice(ByteReader&) { Notice(361); return false; }

bool CGameScene::OnRestrict(ByteReader&) {
    // The restriction is held twice, in the windows' flags and in the camera, so both copies must
    // change together here and in OnUnrestrict.
    flags.restrictedMode = 1;
    Camera.restrictedMode = true;
    flags.cursorHidden = 1;
    if (menus.inventoryMenu.openId != 0) menus.OpenMenu(CInventoryMenu::kId);
    return false;
}

bool CGameScene::OnUnrestrict(ByteReader&) {
    flags.restrictedMode = 0;
    Camera.restrictedMode = false;
    Camera.Zoom(0.02f);
    return false;
}

// Empties the object lists and puts the local player back on a tile with the given life. All
// fields are read and checked first, so a short body clears nothing. Without a local player the
// lists are still emptied and the rest is skipped.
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
    // The stance is taken over only when the type lies in 9..13; any other answer keeps the
    // present stance.
    if (stanceType >= 9 && stanceType <= 13) player->stance = stanceType;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Other characters' values, found among the object lists by id; the local player's own come elsewhere.

bool CGameScene::OnFameOf(ByteReader& in) {
    const uint16_t id = in.U16();
    const int32_t fame = in.I32();
    if (!in.Ok()) return false;
    // The local player is left out even when the id is its own, so this packet cannot overwrite
    // the fame that the player's own packets set. OnPkValueOf and OnGuildName follow the same
    // rule.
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
    // The reader is passed on unread: the guild data parses the body itself. Without guild data
    // the packet is consumed with no effect, as in the member handlers below.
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
    // The name is the whole rest of the body, with neither a length field nor a NUL to end it, so
    // its size is passed along with the pointer.
    const std::span<const uint8_t> name = in.View(in.Remaining());
    if (menus.guildData) menus.guildData->OnMemberOffline({reinterpret_cast<const char*>(name.data()), name.size()});
    return false;
}

bool CGameScene::OnGuildWarning(ByteReader& in) {
    const uint8_t kind = in.U8();
    const uint16_t hours = in.U16();
    // Everything is checked before the first notice, so an unknown kind or a missing text script
    // shows nothing at all rather than a heading without its text.
    if (!in.Ok() || !TextScript || (kind != kGuildDissolveWarning && kind != kGuildReorganiseWarning)) return false;
    char text[kNoticeTextSize] = {};
    if (kind == kGuildDissolveWarning) {
        Notice(364);
        TextScript->FormatGuildDissolveWarning(text, sizeof text, hours);
        notices.SetText(text, 0, nullptr);
        return false;
    }
    // The reorganise warning shows three lines: the fixed notice, then two texts formatted one
    // after the other in the same buffer from the same number of hours.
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
    // Effects are placed by whole tiles, so the fraction of the position is cut off: 12.75 becomes
    // 12.
    effects.StartEffect(skill.targetEffect, target.id, 0, int32_t(target.tilePos.x), int32_t(target.tilePos.z));
}

// Shared by the single hit and the area hit. It looks up the skill, then the target, and returns
// quietly when either is unknown, so one stale id in an area hit does not stop the hits after it.
// Skill numbers on the wire start at 1 and table indices at 0: skill 1 reads record 0, and 0 means
// no skill.
void CGameScene::ApplyHit(uint16_t skill, uint8_t targetKind, uint16_t targetId) {
    // The skill number comes from the wire: a number with no record hits nothing.
    const MoogongSkillRecord* record = skill ? TableMgr.GetMoogongSkill(int(skill) - 1) : nullptr;
    if (!record) return;
    if (targetKind != kCharacterTarget) {
        CMonster* m = objects.FindMonster(targetId);
        if (!m) return;
        effects.StartEffect(record->targetEffect, m->id, 0, int32_t(m->tilePos.x), int32_t(m->tilePos.z));
        // A monster in the middle of its attack keeps that action and shows only the effect and
        // the blood; a character target is always switched to action 5.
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
    // Only these three skills add a sound here, and only after both the skill record and the
    // character were found.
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
    // Each hit takes 3 bytes, a u8 kind and a u16 id, so a count of 4 needs 12 more bytes.
    // Checking the total first means the loop needs no test of its own and an area hit is never
    // half applied.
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
    // The effects owned by this character are aimed at the cell in front of it, worked out from
    // its state on this client; the packet carries no tile.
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
    // Slots count from 1 on the wire and from 0 in the record, so slot 3 is equipment[2]. The
    // check must come before the index is formed.
    if (slot < 1 || slot > CharacterRecord::kEquipmentSlots || !LocalPlayer) return;   // 0: no update
    ItemSlot& item = LocalPlayer->record.equipment[slot - 1];
    if (item.durability == 0) return;   // the u16 is not read
    const uint16_t durability = in.U16();
    // The durability is an optional tail that the callers' own Ok() check does not cover. When it
    // is cut short the old value stays, and the life already stored by the caller stands.
    if (in.Ok()) item.durability = durability;
}

bool CGameScene::OnLife(ByteReader& in) {
    const int32_t hp = in.I32(), hpMax = in.I32();
    if (!in.Ok() || !LocalPlayer) return false;
    LocalPlayer->record.hp = hp;
    LocalPlayer->record.hpMax = hpMax;
    // Action 4 starts when life reaches zero, here and in OnLifeHit. OnLifeAndPk stores the life
    // without starting an action.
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
    // Fame goes through SetFame here, while OnExperience writes the record field directly.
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
        // Compared before the new value is stored, since the notice depends on the direction of
        // the change: 362 for a drop, 363 for a rise, none when equal. Other characters' values
        // change without a notice.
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
    // The slot comes from the wire and indexes the array below, so it has to be within range
    // first.
    if (slot < CharacterRecord::kFirstMoogongSlot || slot > CharacterRecord::kLastMoogongSlot) return false;
    CharacterRecord& r = LocalPlayer->record;
    r.moogong[slot] = skill;
    // A new skill only fills the slot. The rest runs for an emptied slot: the active and stance
    // choices that pointed at it are reset to 0, so neither refers to a skill that is gone.
    if (skill != 0) return false;
    if (r.activeMoogongSlot == slot) r.activeMoogongSlot = 0;
    if (r.stanceMoogongSlot == slot) r.stanceMoogongSlot = 0;
    // Must follow the reset above, because the stance is worked out again from the record.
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
    // Puts the first two values in ascending order: 120 and 90 are kept as 90 and 120. The third
    // is stored as sent and is not checked against the limit.
    if (d[5] > d[6]) std::swap(d[5], d[6]);
    if (d[5] > kMaxDerivedValue || d[6] > kMaxDerivedValue) {
        platform::sys::MessageBox(nullptr, "Character information error.", "error");
        platform::sys::Exit(-1);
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
        // Five points for each level of difference, so going from 10 to 12 adds 10 and going from
        // 12 to 11 takes 5 back. It has to run before the level is overwritten; a repeated packet
        // with the same level changes no points but still plays the sound and the animation.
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
        // Cleared before the text script is tested, so the chat window stops waiting even when no
        // notice can be shown.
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
    // A copy of the values, taken before the first loader can change them, so that a bad
    // quick-slot list can undo the options.
    const std::array<uint8_t, kGameOptionCount> before = GameOptions;
    uint32_t offset = 0;
    // Both loaders share one offset, so the quick-slot list is read from where the options ended;
    // the order of the two calls is the order in the body.
    if (!menus.systemMenu.LoadOptionsFromPacket(body.data(), uint32_t(body.size()), &offset)) return false;
    if (!menus.quickSlotBar.LoadEntriesFromPacket(body.data(), uint32_t(body.size()), &offset)) GameOptions = before;
    return false;
}
