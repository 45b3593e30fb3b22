/*
 * Walks the monster, NPC and item tables of the sample world and asks the resource cache for each
 * mesh and motion they name. Those numbers count from 1, so 1 is subtracted before each lookup.
 * Monsters and NPCs share one motion check, which is handed the record and a function that fetches
 * from the right set of animations.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/AniRecord.h"
#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/MobRecord.h"
#include "data/NpcRecord.h"
#include "data/ResourcePaths.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "world/SampleArt.h"

namespace {

class SampleWorldObjects : public SampleArt {
protected:
    // The motion loads and plays at least as long as its record says.
    template <typename Get>
    static void ExpectMotion(uint16_t m, const AniRecord* ani, Get get) {
        // A failed assertion leaves only this helper, so the remaining motions are still checked.
        ASSERT_NE(m, 0);
        const CNxaAnim* anim = get(int(m) - 1);
        ASSERT_NE(anim, nullptr) << "motion " << m;
        ASSERT_NE(ani, nullptr) << "motion " << m;
        EXPECT_GE(anim->FrameCount(), ani->lastFrame) << "motion " << m;
    }
};

TEST_F(SampleWorldObjects, EveryMonsterKindHasItsMeshAndEveryMotion) {
    // Kinds are taken from index 0 until the table returns null, so the test needs no count of
    // them.
    for (int k = 0; TableMgr.GetMob(k); ++k) {
        const MobRecord* mob = TableMgr.GetMob(k);
        EXPECT_NE(ResourceCache.GetMobMesh(int(mob->meshNumber) - 1), nullptr) << "kind " << k + 1;
        for (int slot = 2; slot <= 11; ++slot)
            ExpectMotion(mob->Motion(slot), TableMgr.GetMobAni(int(mob->Motion(slot)) - 1),
                         [](int n) { return ResourceCache.GetMobAnim(n); });
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SampleWorldObjects, EveryNpcKindHasItsMeshAndEveryMotion) {
    for (int k = 0; TableMgr.GetNpc(k); ++k) {
        const NpcRecord* npc = TableMgr.GetNpc(k);
        EXPECT_NE(ResourceCache.GetNpcMesh(int(npc->meshNumber) - 1), nullptr) << "kind " << k + 1;
        for (uint16_t m : npc->motions)
            ExpectMotion(m, TableMgr.GetNpcAni(int(m) - 1), [](int n) { return ResourceCache.GetNpcAnim(n); });
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SampleWorldObjects, EverySampleItemHasAGroundModel) {
    const CItemTable* items = TableMgr.GetItemTable();
    ASSERT_NE(items, nullptr);
    std::set<uint16_t> models;
    // The counter is an int because a uint16_t would wrap from 65535 to 0 and the loop would not
    // end. Items sharing a model add it once.
    for (int id = 1; id <= 0xFFFF; ++id)
        if (const ItemRecord* r = items->FindItem(uint16_t(id))) models.insert(r->groundModel);
    ASSERT_FALSE(models.empty());
    for (uint16_t model : models) EXPECT_NE(ResourceCache.GetItemMesh(int(model) - 1), nullptr) << "model " << model;
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
