#pragma once
// The loopback server's world around the player: monsters of the sample kinds that wander by single
// steps near the spawn tile, an npc that walks to and fro and answers a talk, ground items (one of
// them glowing) and another player walking a circuit, who stands still while the player is near
// and may go away and come back. It answers hits, kills monsters, gives the player their experience
// and the levels it earns, leaves a drop where each dies, removes the dead and brings them back,
// puts picked-up items into the player's bag and carries the player through a warp gate.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ItemSlot.h"
#include "tools/loopback/NpcShopAnswers.h"
#include "tools/samplebase/SampleCatalogue.h"
#include "tools/samplebase/SampleSpawn.h"

class GameWorld {
public:
    using Packets = std::vector<std::vector<uint8_t>>;

    static constexpr uint16_t kFirstMonsterId = 1000, kNpcId = 3000, kOtherPlayerId = 200, kFirstGroundId = 5000;
    static constexpr const char* kOtherPlayerName = "방랑객";   // UTF-8; sent in the sample's code page
    static constexpr const char* kNpcName = "보부상 김씨";   // UTF-8; sent in the sample's code page
    static constexpr int kMonsterCount = 5;          // one of each sample kind
    static constexpr int32_t kMonsterHp = 90, kDamage = 30;
    static constexpr uint32_t kStepMs = 1500, kNpcWalkMs = 3000, kCircuitStepMs = 1000;
    static constexpr uint32_t kRemoveAfterMs = 3000, kRespawnAfterMs = 2000;
    // A dead monster's drop: money of this much a kind number for the odd kinds, one potion for the even.
    static constexpr uint16_t kFirstDropId = 5100, kDropPotion = kSamplePotion;
    static constexpr uint32_t kDropMoneyPerKind = 100;
    static constexpr uint32_t kExperiencePerKind = 1200;   // a kill's experience, a kind number's worth
    // The other player holds its corner while the player stands this near on both axes: the trade's reach.
    static constexpr int kOtherHoldTiles = 3;
    static constexpr uint8_t kSnowShown = 1;   // the placements' snow display: the snow is drawn

    // Everything shown on a map's spawn surroundings, and the schedule started at `now` (ms).
    Packets Populate(int mapNumber, uint32_t now);
    // The answers to a request: hits (0x45A), with the drop of a kill; pick-ups (0x452) of an item lying where
    // the player's last step (0x44D) ended, which go into the player's bag (none without a player or room);
    // the NPC's talks and trades, the warp (0x3F6) and the reloaded map (0x3FC); none for anything else.
    Packets Answer(const std::vector<uint8_t>& request, uint32_t now);
    // What happens by itself up to `now`: wandering steps, the npc's walk, the circuit, removals and
    // respawns.
    Packets Tick(uint32_t now);
    // Everything shown but the ground items, where it now stands: what the client clears at a reset.
    Packets ShowAgain() const;

    // The other player goes away (it leaves the view and stops walking) or comes back where its
    // circuit left it; the packet that shows it, none when nothing changes or nothing is shown yet.
    Packets SetOtherPresent(bool present, uint32_t now);
    bool OtherPresent() const { return !m_otherAway; }

    bool Populated() const { return m_map != 0; }
    // The placed character whose bag and second store the NPC trades with and pick-ups fill; none refuses them.
    void SetPlayer(CharacterRecord* player) { m_player = player; }
    int MapNumber() const { return m_map; }
    // The spawn, or where the player's last step ends.
    SampleCell PlayerTile() const { return {m_playerX, m_playerZ}; }

private:
    struct Monster {
        uint16_t id;
        uint8_t kind;
        int homeX, homeZ, x, z;
        int32_t hp;
        bool dead;
        uint32_t nextStep, removeAt, respawnAt;
        bool removed;
    };
    struct GroundItem {
        uint16_t id;
        int x, z;
        ItemSlot item;
    };

    std::vector<uint8_t> MonsterAppear(const Monster& m) const;
    // Lays the dead monster's drop on its tile; the packet that shows it.
    std::vector<uint8_t> Drop(const Monster& m);
    std::vector<uint8_t> OtherAppear() const;
    std::vector<uint8_t> NpcAppear() const;
    SampleCell NpcTile() const;   // two tiles north-east of the spawn, a tile farther east while out
    // The kill's experience into the player's record, with the levels it reaches; their packets.
    void Earn(uint8_t kind, Packets& out);
    bool PlayerNearOther() const;

    NpcShopAnswers m_shop;
    CharacterRecord* m_player = nullptr;
    int m_map = 0;
    int m_spawnX = 0, m_spawnZ = 0;
    int m_playerX = 0, m_playerZ = 0;   // the spawn, or where the player's last step ends
    std::vector<Monster> m_monsters;
    std::vector<GroundItem> m_items;
    uint16_t m_nextDropId = kFirstDropId;
    uint32_t m_nextNpcWalk = 0;
    bool m_npcOut = false;
    uint32_t m_nextCircuit = 0;
    int m_circuitStep = 0;
    bool m_otherAway = false;
    uint32_t m_random = 12345;   // the wandering's own sequence, the same every run
};
