/*
 * Holds a small sample world as plain state and turns the client's requests and the passing of
 * time into packets. Populate has to run first: it sets the map, the spawn and the timers, and
 * until then Tick and ShowAgain return nothing. After that Answer changes the state on a request
 * and Tick changes it on the clock, and both return their packets in sending order. Kills and
 * pick-ups also write to the character record given to SetPlayer, which this class does not own.
 */
#include "tools/loopback/GameWorld.h"

#include <cstdlib>

#include "data/ItemRecord.h"
#include "data/ItemSlot.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/CodePage.h"
#include "tools/loopback/ItemAnswers.h"
#include "tools/loopback/WorldPackets.h"
#include "tools/samplebase/SampleCatalogue.h"
#include "tools/samplebase/SampleCodePage.h"
#include "tools/samplebase/SampleSpawn.h"

namespace {

constexpr uint16_t kStepRequest = 0x44D, kHitRequest = 0x45A, kPickUpRequest = 0x452, kWarpRequest = 0x3F6,
                   kMapReloaded = 0x3FC, kCharacterLeave = 0x3EC, kGroundItemLeave = 0x6A5;
constexpr uint16_t kExperience = 0x645, kLevelUp = 0x7D3;
constexpr uint8_t kMonsterTarget = 2, kWalkStep = 1, kFirstVariant = 1;
constexpr uint16_t kStatPointsPerLevel = 5;   // as the client counts them at a level-up
constexpr int kWander = 2;   // tiles a monster strays from its home on each axis
constexpr uint16_t kGlowingItem = kSampleSword;

// The circuit of the other player: a square of four tiles a side north-west of the spawn, in view
// of it, each corner farther than kOtherHoldTiles from it (it walks on while the player stands
// there) and no corner within reach of a wandering monster (a click on it is not taken by one).
constexpr int kCircuit[4][2] = {{-5, -4}, {-9, -4}, {-9, -8}, {-5, -8}};

std::vector<uint8_t> Ids(uint16_t type, std::initializer_list<uint16_t> words) {
    ByteWriter w;
    w.U16(type);
    for (uint16_t v : words) w.U16(v);
    return w.Data();
}

// The signed difference keeps the order when the counter wraps: with at = 0xFFFFFF00 and now =
// 0x10 it is 272, so the time has come. This holds while the two lie less than 2^31 ms apart,
// about 24 days.
bool Due(uint32_t now, uint32_t at) { return int32_t(now - at) >= 0; }   // across the tick wrap

// Money travels as an item whose count is the amount: kind 3 leaves 300, kind 5 leaves 500. Kinds
// 2 and 4 leave a potion, with its durability filled in when the item has a record.
ItemSlot DropOf(uint8_t kind) {
    ItemSlot drop;
    if (kind % 2) {
        drop.itemId = ItemSlot::kMoneyId;
        drop.count = GameWorld::kDropMoneyPerKind * kind;
        return drop;
    }
    drop.itemId = GameWorld::kDropPotion;
    drop.count = 1;
    if (const ItemRecord* r = ItemAnswers::Record(drop.itemId)) drop.durability = r->maxDurability;
    return drop;
}

}  // namespace

std::vector<uint8_t> GameWorld::MonsterAppear(const Monster& m) const {
    return MonsterAppearPacket(m.id, m.kind, uint16_t(m.x), uint16_t(m.z), m.hp, 1);
}

// The id counter runs on across maps, as Populate does not reset it. Ids from kFirstDropId up are
// what tells a drop from the two fixed items there.
std::vector<uint8_t> GameWorld::Drop(const Monster& m) {
    const GroundItem drop{m_nextDropId++, m.x, m.z, DropOf(m.kind)};
    m_items.push_back(drop);
    return GroundItemAppearPacket(drop.id, uint16_t(drop.x), uint16_t(drop.z), drop.item);
}

GameWorld::Packets GameWorld::Populate(int mapNumber, uint32_t now) {
    m_map = mapNumber;
    const SampleCell spawn = SampleSpawnTile(mapNumber);
    m_spawnX = spawn.x;
    m_spawnZ = spawn.z;
    m_playerX = spawn.x;
    m_playerZ = spawn.z;
    Packets out;
    m_monsters.clear();
    const int kHomes[kMonsterCount][2] = {{4, 0}, {0, 4}, {-4, 0}, {0, -4}, {4, 4}};
    // Monster i gets kind i + 1 and id 1000 + i. The first steps are staggered by 200 ms, so
    // monster 2 is first due at now + 1900 and the five do not move in one burst.
    for (int i = 0; i < kMonsterCount; ++i) {
        Monster m{uint16_t(kFirstMonsterId + i), uint8_t(1 + i), spawn.x + kHomes[i][0], spawn.z + kHomes[i][1], 0, 0,
                  kMonsterHp, false, now + kStepMs + uint32_t(i) * 200, 0, 0, false};
        m.x = m.homeX;
        m.z = m.homeZ;
        m_monsters.push_back(m);
        out.push_back(MonsterAppear(m));
    }
    // NpcTile reads this flag, so it is cleared before the packet is built.
    m_npcOut = false;
    out.push_back(NpcAppear());
    m_nextNpcWalk = now + kNpcWalkMs;

    // The client keeps its ground items over a map change: drops of the last map are taken away.
    for (const GroundItem& g : m_items)
        if (g.id >= kFirstDropId) out.push_back(Ids(kGroundItemLeave, {g.id}));
    // Money one tile east of the spawn, a glowing weapon on the tile south-east.
    ItemSlot money;
    money.itemId = ItemSlot::kMoneyId;
    money.count = 1500;
    ItemSlot glowing;
    glowing.itemId = kGlowingItem;
    glowing.count = 1;
    glowing.durability = 10;
    glowing.optionType[0] = 3;
    glowing.optionLevel[0] = 20;
    // This assignment discards the old map's drops, so it must come after the loop that announces
    // their removal. The two fixed items return under ids 5000 and 5001 whether or not they were
    // picked up.
    m_items = {{kFirstGroundId, spawn.x + 1, spawn.z, money},
               {uint16_t(kFirstGroundId + 1), spawn.x + 1, spawn.z + 1, glowing}};
    for (const GroundItem& g : m_items)
        out.push_back(GroundItemAppearPacket(g.id, uint16_t(g.x), uint16_t(g.z), g.item));

    // Set before OtherAppear, which reads the corner, and set even while the other player is away,
    // so that a later return starts from this map's first corner.
    m_circuitStep = 0;
    m_nextCircuit = now + kCircuitStepMs;
    if (!m_otherAway) out.push_back(OtherAppear());
    return out;
}

SampleCell GameWorld::NpcTile() const { return {m_spawnX + (m_npcOut ? 3 : 2), m_spawnZ - 2}; }

std::vector<uint8_t> GameWorld::NpcAppear() const {
    const SampleCell at = NpcTile();
    // The converted name is a temporary that lives until the call returns, so its c_str() stays
    // valid while the packet is built.
    return NpcAppearPacket(kNpcId, 1, uint16_t(at.x), uint16_t(at.z), 1,
                           platform::codepage::FromUtf8(kNpcName, platform::codepage::kCp949).c_str());
}

GameWorld::Packets GameWorld::ShowAgain() const {
    Packets out;
    if (!m_map) return out;
    for (const Monster& m : m_monsters)
        if (!m.removed) out.push_back(MonsterAppear(m));   // the dead lie where they fell until taken away
    out.push_back(NpcAppear());
    if (!m_otherAway) out.push_back(OtherAppear());
    return out;
}

// Adds kind times 1200 to the record, so kind 3 earns 3600, and appends to the packets the caller
// has begun. The experience packet goes first, ahead of a possible level-up.
void GameWorld::Earn(uint8_t kind, Packets& out) {
    if (!m_player) return;
    CharacterRecord& p = *m_player;
    p.experience += kExperiencePerKind * kind;
    ByteWriter experience;
    experience.U16(kExperience);
    experience.U32(p.experience);
    experience.I32(p.fame);
    out.push_back(experience.Data());
    // The level table holds the experience each level starts at: level L ends at entry L.
    const uint8_t before = p.level;
    while (p.level < kSampleLevels && p.experience >= SampleLevelEntry(p.level)) ++p.level;
    if (p.level == before) return;
    // One kill may cross several levels: two levels at once give 10 points and a single level-up
    // packet with the final level.
    p.freeStatPoints = uint16_t(p.freeStatPoints + kStatPointsPerLevel * (p.level - before));
    p.nextLevelExperience = SampleLevelEntry(p.level);
    out.push_back({uint8_t(kLevelUp), uint8_t(kLevelUp >> 8), p.level});
}

// Measures each axis on its own from the corner the other player stands on. At corner 0 a player
// at the spawn is 5 and 4 tiles off, not near; two tiles west and one north of the spawn it is 3
// and 3, near.
bool GameWorld::PlayerNearOther() const {
    const int x = m_spawnX + kCircuit[m_circuitStep][0], z = m_spawnZ + kCircuit[m_circuitStep][1];
    return std::abs(m_playerX - x) <= kOtherHoldTiles && std::abs(m_playerZ - z) <= kOtherHoldTiles;
}

std::vector<uint8_t> GameWorld::OtherAppear() const {
    CharacterAppearFields other;
    other.id = kOtherPlayerId;
    other.kind = 2;
    other.x = uint16_t(m_spawnX + kCircuit[m_circuitStep][0]);
    other.z = uint16_t(m_spawnZ + kCircuit[m_circuitStep][1]);
    other.name = InSampleCodePage(kOtherPlayerName);
    return CharacterAppearPacket(other);
}

GameWorld::Packets GameWorld::SetOtherPresent(bool present, uint32_t now) {
    // The two flags have opposite senses, so being unequal means that nothing changes.
    if (present != m_otherAway) return {};
    m_otherAway = !present;
    // Before the first Populate only the flag is kept; Populate then leaves the other player out
    // if it is away.
    if (!m_map) return {};
    if (!present) return {Ids(kCharacterLeave, {kOtherPlayerId})};
    // The old time may be long past, so without a new one the other player would walk on at the
    // next Tick instead of standing a full interval.
    m_nextCircuit = now + kCircuitStepMs;
    return {OtherAppear()};
}

GameWorld::Packets GameWorld::Answer(const std::vector<uint8_t>& request, uint32_t now) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    if (type == kStepRequest) {
        in.Skip(4);   // where the step starts
        const uint16_t x = in.U16(), z = in.U16();
        // The tile is taken over only when both coordinates could be read. Pick-ups and the other
        // player's hold are judged by it.
        if (in.Ok()) {
            m_playerX = x;
            m_playerZ = z;
        }
        return {};
    }
    if (type == kHitRequest) {
        const uint8_t kind = in.U8();
        const uint16_t id = in.U16();
        if (!in.Ok() || kind != kMonsterTarget) return {};
        for (Monster& m : m_monsters) {
            if (m.id != id || m.dead || m.removed) continue;
            // Three hits take 90 to 60, 30 and 0. The clamp keeps hp from going negative, which
            // would become a huge number in the unsigned field and miss the test for a kill.
            m.hp = m.hp > kDamage ? m.hp - kDamage : 0;
            ByteWriter hit;
            hit.U16(0x643);
            hit.U16(m.id);
            hit.U32(uint32_t(kDamage));
            hit.U32(uint32_t(m.hp));
            hit.U8(0);   // no equipment slot: no durability follows
            hit.U8(0);
            Packets out{hit.Data()};
            if (m.hp == 0) {
                // Marked at once, so that a further hit on the body finds no target and cannot
                // earn a second drop or more experience.
                m.dead = true;
                m.removeAt = now + kRemoveAfterMs;
                ByteWriter death;
                death.U16(0x57F);
                death.U16(m.id);
                death.U8(kFirstVariant);
                out.push_back(death.Data());
                out.push_back(Drop(m));
                Earn(m.kind, out);
            }
            return out;
        }
        return {};
    }
    if (type == kPickUpRequest) {
        const uint16_t x = in.U16(), z = in.U16(), id = in.U16();
        if (!in.Ok() || !m_player || x != m_playerX || z != m_playerZ) return {};   // only from under the feet
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].id != id || m_items[i].x != x || m_items[i].z != z) continue;
            // The item is copied into the bag before it is erased from the ground, because the
            // erase shifts the list. Slot 0 means no room, so a real slot is nonzero.
            const uint8_t slot = ItemAnswers::PutInBag(m_player->bag, m_items[i].item);
            if (!slot) return {};   // no room: it stays where it lies
            m_items.erase(m_items.begin() + long(i));
            return {Ids(kGroundItemLeave, {id}), ItemAnswers::BagSlots(*m_player, {slot})};
        }
        return {};
    }
    if (NpcShopAnswers::Handles(type)) return m_shop.Answer(request, kNpcId, m_player);
    if (type == kWarpRequest) {
        const uint16_t map = in.U16();
        if (!in.Ok() || map < 1 || map > 4) return {};
        ByteWriter w;
        w.U16(0x3FD);
        w.U8(0);   // the client has taken the new map number itself: it reloads and tells us
        return {w.Data()};
    }
    if (type == kMapReloaded) {
        const uint16_t map = in.U16();
        if (!in.Ok() || map < 1 || map > 4) return {};
        const SampleCell spawn = SampleSpawnTile(map);
        ByteWriter place;
        place.U16(0x3FC);
        place.U16(uint16_t(spawn.x));
        place.U16(uint16_t(spawn.z));
        place.U8(kSnowShown);
        Packets out{place.Data()};
        // Populate uses the same spawn tile as the placement above, so the recorded player tile
        // agrees with what the client was told.
        for (auto& p : Populate(map, now)) out.push_back(std::move(p));
        return out;
    }
    return {};
}

// Timers restart from now, not from the time they were due, so a call that comes ten seconds late
// moves a monster one step instead of sending a burst.
GameWorld::Packets GameWorld::Tick(uint32_t now) {
    Packets out;
    if (!m_map) return out;
    for (Monster& m : m_monsters) {
        // Tested before dead, because a removed monster keeps dead set until it returns. One
        // killed at t is taken away by the first Tick from t + 3000 on, and comes back 2000 ms or
        // more after that.
        if (m.removed) {
            if (!Due(now, m.respawnAt)) continue;
            m.removed = m.dead = false;
            m.hp = kMonsterHp;
            m.x = m.homeX;
            m.z = m.homeZ;
            m.nextStep = now + kStepMs;
            out.push_back(MonsterAppear(m));
            continue;
        }
        if (m.dead) {
            if (!Due(now, m.removeAt)) continue;
            m.removed = true;
            m.respawnAt = now + kRespawnAfterMs;
            out.push_back(Ids(0x579, {m.id}));
            continue;
        }
        if (!Due(now, m.nextStep)) continue;
        m.nextStep = now + kStepMs;
        // The higher bits are used because the low bits of such a generator repeat quickly. From
        // 12345 the first draw is 3554416254, which gives dx = 1 and dz = 1.
        m_random = m_random * 1103515245u + 12345u;
        const int dx = int((m_random >> 16) % 3) - 1, dz = int((m_random >> 20) % 3) - 1;
        const int x = m.x + dx, z = m.z + dz;
        // With its home at x = 100 a monster stays within 98 to 102. A refused or zero step sends
        // nothing, and as nextStep is already set, the monster waits another full interval.
        if ((dx == 0 && dz == 0) || x < m.homeX - kWander || x > m.homeX + kWander || z < m.homeZ - kWander ||
            z > m.homeZ + kWander)
            continue;
        m.x = x;
        m.z = z;
        out.push_back(MonsterStepPacket(m.id, uint16_t(x), uint16_t(z), kWalkStep));
    }
    if (Due(now, m_nextNpcWalk)) {
        m_nextNpcWalk = now + kNpcWalkMs;
        // Flipped before NpcTile is asked, so the packet carries the tile the walk ends on.
        m_npcOut = !m_npcOut;
        const SampleCell at = NpcTile();
        const uint16_t x = uint16_t(at.x), z = uint16_t(at.z);
        out.push_back(Ids(0x517, {kNpcId, x, z, x, z}));
    }
    // Near the player it holds its corner (it may be double-clicked for a trade), and walks on when
    // the player has gone.
    if (!m_otherAway && Due(now, m_nextCircuit) && !PlayerNearOther()) {
        // The timer is not renewed while the player is near, so it stays overdue and the other
        // player leaves on the first Tick after the player has gone.
        m_nextCircuit = now + kCircuitStepMs;
        m_circuitStep = (m_circuitStep + 1) % 4;
        out.push_back(CharacterMovePacket(kOtherPlayerId, uint16_t(m_spawnX + kCircuit[m_circuitStep][0]),
                                          uint16_t(m_spawnZ + kCircuit[m_circuitStep][1]), 1));
    }
    return out;
}
