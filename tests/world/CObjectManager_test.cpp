/*
 * Checks how the object manager stores, finds and removes monsters and characters. Added objects
 * belong to the manager, while the player is only pointed to and must be taken out again by the
 * test. An update moves dead monsters to a separate dying list. The lookups by tile and by
 * distance are tested for their limits and for which object wins when several match.
 */
#include <gtest/gtest.h>

#include <memory>

#include "world/CMonster.h"
#include "world/CNpc.h"
#include "world/WorldObjects.h"

namespace {

class Objects : public WorldObjects {
protected:
    // Ownership moves to the manager; the raw pointer stays usable while the manager keeps the
    // monster.
    CMonster* AddMonster(uint16_t id, uint16_t x, uint16_t z) {
        const std::vector<uint8_t> packet = MonsterAppearPacket(id, 1, x, z, 30, 1);
        ByteReader in = AfterId(packet);
        auto m = CMonster::CreateFromPacket(in);
        if (!m) return nullptr;
        m->id = id;
        CMonster* raw = m.get();
        scene.objects.AddMonster(std::move(m));
        return raw;
    }
};

// Moving a out of the list during the pass must not skip b or c, hence two dead neighbours and a
// living one after them. Afterwards FindMonster no longer sees the dead, but RemoveMonster still
// reaches them on the dying list.
TEST_F(Objects, NeighboursDyingInOneFrameBothMoveToTheDyingList) {
    CMonster* a = AddMonster(1, 3, 3);
    CMonster* b = AddMonster(2, 4, 3);
    CMonster* c = AddMonster(3, 5, 3);
    a->SetAction(kMonsterDead);
    b->SetAction(kMonsterDead);
    const uint32_t before = c->updateCounter;
    scene.objects.UpdateAll();
    EXPECT_EQ(scene.objects.Monsters().size(), 1u);
    EXPECT_EQ(scene.objects.Dying().size(), 2u);
    EXPECT_EQ(c->updateCounter, before + 1);   // the one after them is still updated
    EXPECT_EQ(scene.objects.FindMonster(1), nullptr);
    EXPECT_TRUE(scene.objects.RemoveMonster(2));
    EXPECT_EQ(scene.objects.Dying().size(), 1u);
    EXPECT_FALSE(scene.objects.RemoveMonster(99));
}

struct NearCase {
    const char* name;
    float tileDx, worldDx, worldDz;
    bool found;
};
// Both tests must pass: at most one tile away, and at most 200 world units on each axis after the
// fraction is cut.
const NearCase kNear[] = {
    {"world distance 200 on both axes is near", 1, 200, 200, true},
    {"world distance 201 on x is not", 1, 201, 0, false},
    {"world distance 201 on z is not", 0, 0, 201, false},
    {"200.9 truncates to 200 and is near", 0, 200.9f, 0, true},
    {"two tiles away is not near whatever the world point", 2, 0, 0, false},
};

class ObjectsNear : public Objects, public ::testing::WithParamInterface<NearCase> {};

TEST_P(ObjectsNear, FindMonsterNear) {
    CMonster* m = AddMonster(5, 10, 10);
    const NearCase& c = GetParam();
    const Vector3 tile{10 + c.tileDx, 0, 10};
    // Built from the monster's own position, so the rows give pure distances whatever its place
    // within the tile.
    const Vector3 world{m->worldPos.x + c.worldDx, 0, m->worldPos.z + c.worldDz};
    // Only one monster exists, so a result other than m means that nothing was found.
    EXPECT_EQ(scene.objects.FindMonsterNear(tile, world) == m, c.found);
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectsNear, ::testing::ValuesIn(kNear));

// Three characters share one tile. FindCharacterAt passes over the player, FindAnyCharacterAt
// prefers it, and FindOtherCharacterAt leaves out the given id: without 9 the first added answers,
// without 20 the player does.
TEST_F(Objects, TileFindsAnswerTheFirstAddedAndThePlayerFirst) {
    CCharacter player;
    player.id = 9;
    player.isLocal = 1;
    player.PlaceAt({4, 0, 4});
    scene.objects.SetPlayer(&player);
    auto first = std::make_unique<CCharacter>();
    auto second = std::make_unique<CCharacter>();
    first->id = 20;
    second->id = 21;
    first->PlaceAt({4, 0, 4});
    second->PlaceAt({4, 0, 4});
    // Taken before the move below, which leaves first empty.
    CCharacter* firstRaw = first.get();
    scene.objects.AddCharacter(std::move(first));
    scene.objects.AddCharacter(std::move(second));
    EXPECT_EQ(scene.objects.FindCharacterAt({4, 0, 4}), firstRaw);
    EXPECT_EQ(scene.objects.FindAnyCharacterAt({4, 0, 4}), &player);
    EXPECT_EQ(scene.objects.FindOtherCharacterAt(9, {4, 0, 4}), firstRaw);
    EXPECT_EQ(scene.objects.FindOtherCharacterAt(20, {4, 0, 4}), &player);
    EXPECT_EQ(scene.objects.FindAnyCharacter(9), &player);
    EXPECT_TRUE(scene.objects.RemoveCharacter(20));
    EXPECT_FALSE(scene.objects.RemoveCharacter(20));
    // The player is a local, so the manager must forget it before the function returns.
    scene.objects.SetPlayer(nullptr);
}

}  // namespace
