#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/CStandInSceneLink.h"
#include "windows/social/GuildRankText.h"
#include "world/CCharacter.h"

namespace {

// The characters' calls land on the scene's objects in the shape those objects take them.
TEST(StandInSceneLink, EffectsDrawThroughTheScenesObjects) {
    CStandInSceneLink scene;
    SetSceneLink(&scene);
    CCharacter c;
    c.record.school = 2;
    c.worldPos = {1000, 0, 2000};
    c.action = 1;
    c.bloodFrame = 3.5f;
    c.stance11Frame = 1.0f;
    c.restGlowFrame = 2.0f;
    c.DrawStanceEffects();
    SetSceneLink(nullptr);
    EXPECT_EQ(scene.shadow.calls, std::vector<std::string>{"draw 1 0"}) << "small: standing out of combat";
    EXPECT_EQ(scene.blood.calls, std::vector<std::string>{"draw 2 0"});
    EXPECT_FLOAT_EQ(scene.blood.position.y, 400.0f);
    EXPECT_FLOAT_EQ(scene.blood.position.z, -2000.0f) << "render z is mirrored";
    EXPECT_EQ(scene.hoSin.calls, std::vector<std::string>{"draw 0 1"});
    EXPECT_EQ(scene.mugong.calls, std::vector<std::string>{"draw 1 1"});
    EXPECT_FLOAT_EQ(scene.mugong.position.y, 550.0f);
    EXPECT_EQ(scene.EffectFrameCount(SceneEffect::kBlood, 0), 10);
    EXPECT_EQ(scene.EffectFrameCount(SceneEffect::kHSGs, 2), 20);
}

TEST(StandInSceneLink, PartyLifeComesFromTheMemberRecord) {
    CStandInSceneLink scene;
    int32_t hp = 0, hpMax = 0;
    EXPECT_FALSE(scene.PartyMemberLife(7, hp, hpMax)) << "no party";
    scene.party.members = {{5, 1, 2}, {7, 30, 40}};
    ASSERT_TRUE(scene.PartyMemberLife(7, hp, hpMax));
    EXPECT_EQ(hp, 30);
    EXPECT_EQ(hpMax, 40);
    EXPECT_FALSE(scene.PartyMemberLife(8, hp, hpMax));
}

TEST(StandInSceneLink, GuildRankColours) {
    struct Row { uint8_t rank; uint32_t colour; };
    const Row kRows[] = {{12, 0x58E4F8}, {13, 0x80C8F0}, {1, 0xFFFFFF}, {0, 0xFFFFFF}, {200, 0xFFFFFF}};
    for (const Row& r : kRows) EXPECT_EQ(GetGuildRankColour(r.rank), r.colour) << int(r.rank);
    char out[4] = {'x', 0, 0, 0};
    GetGuildRankText(14, out, sizeof out);
    EXPECT_STREQ(out, "x") << "a rank outside 1..13 leaves the text alone";
}

TEST(StandInSceneLink, DyingEndsATradeAndOpensTheDeathDialog) {
    CStandInSceneLink scene;
    scene.currentMenu = 20;
    SetSceneLink(&scene);
    CCharacter me;
    me.isLocal = 1;
    me.action = 1;
    me.SetAction(4);
    SetSceneLink(nullptr);
    EXPECT_EQ(scene.trade.steps, std::vector<uint8_t>{3});
    EXPECT_EQ(scene.openedMenus, std::vector<uint8_t>{21});
}

}  // namespace
