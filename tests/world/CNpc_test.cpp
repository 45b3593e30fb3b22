/*
 * Checks npcs made from appear packets: walking with a change of target, the length of the name,
 * refusal of bad packets and the choice of idle motion. Frame time and random draws are set by the
 * tests, so each Update has an exact expected result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/System.h"
#include "world/CNpc.h"
#include "world/WorldObjects.h"

namespace {

class Npc : public WorldObjects {
protected:
    void TearDown() override {
        // A hook left in place would go on feeding its fixed number to later tests.
        platform::sys::SetRandHook({});
        WorldObjects::TearDown();
    }
    std::unique_ptr<CNpc> Make(uint8_t kind, uint16_t x, uint16_t z, const std::string& name = "Smith") {
        const std::vector<uint8_t> packet = NpcAppearPacket(4, kind, x, z, 1, name);
        ByteReader in = AfterId(packet);
        return CNpc::CreateFromPacket(in);
    }
};

TEST_F(Npc, SecondWalkOnlyRetargetsAndArrivesOneSecondAfterTheFirst) {
    auto n = Make(1, 5, 5);
    ASSERT_TRUE(n);
    FrameSeconds = 0.25f;
    n->StartWalk({6, 0, 5}, {});
    n->Update();
    n->Update();   // half way
    EXPECT_EQ(n->worldPos.x, 5 * 400.0f + 200.0f + 200.0f);
    // The new target does not restart the clock: 0.5 s have passed, and two more updates bring it
    // to 1.0 s. The position is then already at the new tile's centre, 6 * 400 + 200 = 2600, but
    // arrival needs the time to be past one second, so tilePos changes one update later.
    n->StartWalk({5, 0, 6}, {});
    n->Update();
    n->Update();   // 1.0 s: still under way, now toward (5, 6)
    EXPECT_EQ(n->tilePos.x, 5.0f);
    EXPECT_EQ(n->worldPos.z, 6 * 400.0f + 200.0f);
    n->Update();
    EXPECT_EQ(n->tilePos.z, 6.0f);
    EXPECT_EQ(n->action, CNpc::kIdle);
    EXPECT_EQ(Held(5, 5), 0);
    EXPECT_EQ(Held(5, 6), 1);
}

// The field holds 20 bytes and no terminator when full, so reading must stop at the field's end.
TEST_F(Npc, NameOfAllTwentyBytesIsKeptWhole) {
    auto n = Make(1, 2, 2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->name, "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(Npc, RefusedAppearsTakeNoTile) {
    EXPECT_FALSE(Make(0, 3, 3));
    EXPECT_FALSE(Make(5, 3, 3));   // the sample has four kinds
    std::vector<uint8_t> packet = NpcAppearPacket(4, 1, 3, 3, 1, "X");
    packet.pop_back();
    ByteReader in = AfterId(packet);
    EXPECT_FALSE(CNpc::CreateFromPacket(in));
    EXPECT_EQ(Held(3, 3), 0);
}

// A draw of 81 picks a gesture when the idle motion ends and 80 does not, so the limit is strictly
// above 80.
TEST_F(Npc, IdleLoopsPlayAGestureAboveEighty) {
    auto n = Make(1, 2, 2);
    const uint16_t idle = n->motion;
    platform::sys::SetRandHook([] { return 81; });
    FrameSeconds = 2.0f;   // past any sample motion in one update
    n->Update();
    EXPECT_EQ(n->motion, TableMgr.GetNpc(0)->motions[2]);   // odd: slot 3
    platform::sys::SetRandHook([] { return 80; });
    n->Update();
    EXPECT_EQ(n->motion, idle);
}

}  // namespace
