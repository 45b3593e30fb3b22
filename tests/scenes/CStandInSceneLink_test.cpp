/*
 * Drives a CCharacter, then a party query, against a CStandInSceneLink and checks what the scene
 * object recorded; the guild rank helpers are checked on their own. A character reaches the scene
 * through a global link, so the tests that use one install it with SetSceneLink before the call
 * and clear it before their local scene is destroyed. Outgoing packets are seen through a sink on
 * the global NetClient, which is removed the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/CNetClient.h"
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
    // The three frame counters are set so that one DrawStanceEffects call reaches the blood, hoSin
    // and mugong objects as well as the shadow.
    c.bloodFrame = 3.5f;
    c.stance11Frame = 1.0f;
    c.restGlowFrame = 2.0f;
    c.DrawStanceEffects();
    SetSceneLink(nullptr);
    EXPECT_FLOAT_EQ(scene.shadow.position.y, 1.0f) << "the shadow was placed";
    EXPECT_FLOAT_EQ(scene.blood.position.y, 400.0f);
    EXPECT_FLOAT_EQ(scene.blood.position.z, -2000.0f) << "render z is mirrored";
    EXPECT_FLOAT_EQ(scene.hoSin.position.y, 400.0f);
    EXPECT_FLOAT_EQ(scene.mugong.position.y, 550.0f);
    EXPECT_EQ(scene.EffectFrameCount(SceneEffect::kBlood, 0), 10);
    EXPECT_EQ(scene.EffectFrameCount(SceneEffect::kMugong, 1), 21);
    EXPECT_EQ(scene.EffectFrameCount(SceneEffect::kHSGs, 2), 0) << "no frame loaded";
}

TEST(StandInSceneLink, PartyLifeComesFromTheMemberRecord) {
    CStandInSceneLink scene;
    int32_t hp = 0, hpMax = 0;
    EXPECT_FALSE(scene.PartyMemberLife(7, hp, hpMax)) << "no party";
    PartyMember a, b;
    a.id = 5, a.barValue = 1, a.barMax = 2;
    b.id = 7, b.barValue = 30, b.barMax = 40;
    scene.party.AddMember(&a);
    scene.party.AddMember(&b);
    ASSERT_TRUE(scene.PartyMemberLife(7, hp, hpMax));
    EXPECT_EQ(hp, 30);
    EXPECT_EQ(hpMax, 40);
    EXPECT_FALSE(scene.PartyMemberLife(8, hp, hpMax));
}

TEST(StandInSceneLink, GuildRankColours) {
    struct Row { uint8_t rank; uint32_t colour; };
    // Ranks 12 and 13 have their own colours; rank 1, rank 0 and the out-of-range 200 all give
    // white.
    const Row kRows[] = {{12, 0x58E4F8}, {13, 0x80C8F0}, {1, 0xFFFFFF}, {0, 0xFFFFFF}, {200, 0xFFFFFF}};
    for (const Row& r : kRows) EXPECT_EQ(GetGuildRankColour(r.rank), r.colour) << int(r.rank);
    char out[4] = {'x', 0, 0, 0};
    GetGuildRankText(14, out, sizeof out);
    EXPECT_STREQ(out, "x") << "a rank outside 1..13 leaves the text alone";
}

TEST(StandInSceneLink, DyingEndsATradeAndOpensTheDeathDialog) {
    std::vector<std::vector<uint8_t>> sent;
    NetClient.SetOutgoingSink([&](const uint8_t* f, size_t n) {
        // A frame is a 2-byte start mark, a 2-byte length, the payload and a 2-byte end mark.
        // Cutting 4 bytes in front and 2 behind leaves the payload, so anything under 6 bytes is
        // skipped.
        if (n >= 6) sent.emplace_back(f + 4, f + n - 2);
    });
    CStandInSceneLink scene;
    scene.currentMenu = 20;
    SetSceneLink(&scene);
    CCharacter me;
    me.isLocal = 1;
    me.action = 1;
    // With menu 20 current, the change to action 4 must send 0x071B, low byte first, and open menu
    // 21.
    me.SetAction(4);
    SetSceneLink(nullptr);
    NetClient.SetOutgoingSink(nullptr);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0x1B, 0x07})) << "the trade's cancel step";
    EXPECT_EQ(scene.openedMenus, std::vector<uint8_t>{21});
}

}  // namespace
