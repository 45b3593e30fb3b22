/*
 * Checks that a CCharacter's drawing calls reach the effect objects of a real CGameScene, that
 * party life is looked up by member id, and that guild ranks map to their colours and texts. The
 * scene comes from the GameScene fixture and is never initialised; no test here installs a link
 * itself, so the character has to find the fixture's scene on its own.
 */
#include <gtest/gtest.h>

#include "scenes/GameSceneFixture.h"
#include "windows/base/GuildRankText.h"
#include "world/CCharacter.h"

namespace {

// The characters' calls land on the scene's objects in the shape those objects take them.
TEST_F(GameScene, EffectsDrawThroughTheScenesObjects) {
    CCharacter c;
    c.record.school = 2;
    c.worldPos = {1000, 0, 2000};
    c.action = 1;
    c.bloodFrame = 3.5f;
    c.stance11Frame = 1.0f;
    c.restGlowFrame = 2.0f;
    c.DrawStanceEffects();
    const CSceneEffects& fx = scene.sceneEffects;
    EXPECT_FLOAT_EQ(fx.shadow.position.y, 1.0f) << "the shadow was placed";
    EXPECT_FLOAT_EQ(fx.blood.position.y, 400.0f);
    // World z 2000 becomes render z -2000; a missing sign change would place the effect on the
    // opposite side.
    EXPECT_FLOAT_EQ(fx.blood.position.z, -2000.0f) << "render z is mirrored";
    EXPECT_FLOAT_EQ(fx.hoSin.position.y, 400.0f);
    EXPECT_FLOAT_EQ(fx.mugong.position.y, 550.0f);
    EXPECT_EQ(scene.EffectFrameCount(SceneEffect::kBlood, 0), 10);
    EXPECT_EQ(scene.EffectFrameCount(SceneEffect::kMugong, 1), 21);
    EXPECT_EQ(scene.EffectFrameCount(SceneEffect::kHSGs, 2), 0) << "no frame loaded";
}

TEST_F(GameScene, PartyLifeComesFromTheMemberRecord) {
    int32_t hp = 0, hpMax = 0;
    // With no members the lookup must return false instead of reading a record.
    EXPECT_FALSE(scene.PartyMemberLife(7, hp, hpMax)) << "no party";
    PartyMember a, b;
    a.id = 5, a.barValue = 1, a.barMax = 2;
    b.id = 7, b.barValue = 30, b.barMax = 40;
    // The id searched for is added second, so a lookup that took the first member would return 1
    // of 2 instead of 30 of 40.
    scene.menus.partyMenu.AddMember(&a);
    scene.menus.partyMenu.AddMember(&b);
    ASSERT_TRUE(scene.PartyMemberLife(7, hp, hpMax));
    EXPECT_EQ(hp, 30);
    EXPECT_EQ(hpMax, 40);
    EXPECT_FALSE(scene.PartyMemberLife(8, hp, hpMax));
}

TEST(GameSceneLink, GuildRankColours) {
    struct Row { uint8_t rank; uint32_t colour; };
    const Row kRows[] = {{12, 0x58E4F8}, {13, 0x80C8F0}, {1, 0xFFFFFF}, {0, 0xFFFFFF}, {200, 0xFFFFFF}};
    for (const Row& r : kRows) EXPECT_EQ(GetGuildRankColour(r.rank), r.colour) << int(r.rank);
    char out[4] = {'x', 0, 0, 0};
    // Rank 14 is the first value past the range; the buffer starts with a text so that any write
    // to it shows.
    GetGuildRankText(14, out, sizeof out);
    EXPECT_STREQ(out, "x") << "a rank outside 1..13 leaves the text alone";
}

}  // namespace
