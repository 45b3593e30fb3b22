/*
 * Draws npc names into a real back buffer and looks for lit pixels to tell which npcs were
 * labelled. Distances are measured from the player at tile (2, 2), and each npc gets its own label
 * column, so one drawing pass can answer for several npcs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gfx/GraphicsFixture.h"
#include "world/CNpc.h"
#include "world/WorldObjects.h"

namespace {

// npcs at some tiles from the player, each with its label anchor in a column of its own.
class ObjectLabels : public WorldGround<GraphicsFixture> {
protected:
    void SetUp() override {
        WorldGround<GraphicsFixture>::SetUp();
        scene.font = platform::text::CreateFont(12, 6, 100, "돋움");
        scene.options[3] = 1;   // npc names on
        Fill(BackBuffer, 0);
        player.PlaceAt({2, 0, 2});
        scene.objects.SetPlayer(&player);
    }
    void TearDown() override {
        // The player is a member of this class and is destroyed before the base's scene, so the
        // manager must drop its pointer first.
        scene.objects.SetPlayer(nullptr);
        WorldGround<GraphicsFixture>::TearDown();
    }
    void AddNpc(uint16_t id, uint16_t x, uint16_t z, int32_t labelX) {
        const std::vector<uint8_t> packet = NpcAppearPacket(id, 1, x, z, 1, "WWWW");
        ByteReader in = AfterId(packet);
        auto npc = CNpc::CreateFromPacket(in);
        ASSERT_TRUE(npc);
        npc->id = id;
        // The anchor is set by hand, so the label's place on screen does not depend on the npc's
        // tile.
        npc->labelX = labelX;
        npc->labelY = 100;
        scene.objects.AddNpc(std::move(npc));
    }
    // The buffer was filled with 0, so any other value was drawn. Rows 60 to 109 surround the
    // anchor at y 100.
    int Lit(int left, int right) const {
        int n = 0;
        for (int y = 60; y < 110; ++y)
            for (int x = left; x < right; ++x) n += Px(BackBuffer, x, y) != 0;
        return n;
    }
    CCharacter player;
};

// Each counted column reaches 60 pixels to either side of its anchor at 100, 300 or 500, so the
// columns do not overlap.
TEST_F(ObjectLabels, LabelsReachTwelveTilesAndNotThirteen) {
    AddNpc(1, 2 + 12, 2, 100);   // 12 tiles on x: labelled
    AddNpc(2, 2 + 13, 2, 300);   // 13: not
    AddNpc(3, 2, 2 + 13, 500);   // 13 on z: not
    scene.objects.DrawLabels();
    EXPECT_GT(Lit(40, 160), 0);
    EXPECT_EQ(Lit(240, 360), 0);
    EXPECT_EQ(Lit(440, 560), 0);
}

TEST_F(ObjectLabels, NoNamesWithTheOptionOff) {
    // One tile away is well within reach, so only the option can keep the name from being drawn.
    AddNpc(1, 3, 2, 100);
    scene.options[3] = 0;
    scene.objects.DrawLabels();
    EXPECT_EQ(Lit(40, 160), 0);
}

}  // namespace
