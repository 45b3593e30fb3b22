// The game scene's effect packets over the sample scripts and tables: skill hits start the skill's
// hit effect, a character aims its effect at its front cell, and potion auras follow their drinker,
// each new aura ending exactly the previous one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "effects/CHSEffectEngine.h"
#include "effects/CHSEffectInstance.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "scenes/CGameScene.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/lib/SampleEffects.h"
#include "tools/lib/SampleTables.h"
#include "world/CMyCharacter.h"

namespace {

// Must stay below 256: the tests write the id as this one byte followed by a zero high byte.
constexpr uint16_t kPlayer = 7;

// Puts the packet type in front of the body, low byte first, so 0x45D becomes 5D 04.
std::vector<uint8_t> Payload(uint16_t type, std::vector<uint8_t> body) {
    std::vector<uint8_t> p{uint8_t(type), uint8_t(type >> 8)};
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

class GameSceneEffects : public ::testing::Test {
protected:
    void SetUp() override {
        const auto contents = SampleTableContents(MakeSampleTables());
        // The loader reads each table from the in-memory map; a path that is not there returns
        // nullopt, which tells it that the file is missing.
        ASSERT_TRUE(TableMgr.LoadAll([&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
            auto it = contents.find(path);
            if (it == contents.end()) return std::nullopt;
            return it->second;
        }));
        TextScript = std::make_unique<CTextScript>();
        for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
        for (const auto& [path, bytes] : SampleEffectScripts()) dir.Write(path, bytes);
        LocalPlayer = std::make_unique<CMyCharacter>();
        LocalPlayer->isLocal = 1;
        LocalPlayer->id = kPlayer;
        // Tile 12, 34 is where the hit effect is later expected to start.
        LocalPlayer->PlaceAt({12, 0, 34});
        scene = std::make_unique<CGameScene>();
        ASSERT_EQ(scene->effects.Init(), 1);
        NetClient.Close();
    }
    // The scene goes first, while the player, texts and tables it worked with still exist.
    void TearDown() override {
        scene.reset();
        NetClient.Close();
        LocalPlayer.reset();
        TextScript.reset();
        TableMgr.FreeAll();
    }
    // Wraps a payload as a whole frame, feeds it to the connection and lets the scene process it
    // at once. The length field counts the frame itself: a 4-byte payload gives 4 + 6 = 10, for
    // the start mark, the length and the end mark.
    void Dispatch(const std::vector<uint8_t>& payload) {
        ByteWriter f;
        f.U16(kFrameStart);
        f.U16(uint16_t(payload.size() + 6));
        f.Bytes(payload.data(), payload.size());
        f.U16(kFrameEnd);
        NetClient.ReceiveBytesForTests(f.Data().data(), f.Size());
        scene->ProcessPackets();
    }
    CHSEffectEngine& Engine() { return *scene->effects.Engine(); }

    ScratchDir dir;
    MessageBoxes boxes;
    std::unique_ptr<CGameScene> scene;
};

TEST_F(GameSceneEffects, ASkillHitOnTheCharacterStartsTheSkillsHitEffectOnItsTile) {
    const MoogongSkillRecord* skill = TableMgr.GetMoogongSkill(0);
    ASSERT_TRUE(skill);
    // The body holds two 16-bit values, 1 and the character id 7. Skill record 0 is the one
    // expected to answer.
    Dispatch(Payload(0x45D, {1, 0, kPlayer, 0}));
    CHSEffectInstance* hit = Engine().GetInstance(0);
    ASSERT_TRUE(hit);
    // targetEffect counts from 1 and scriptIndex from 0, so a record with effect 5 starts script
    // 4.
    EXPECT_EQ(hit->scriptIndex, skill->targetEffect - 1);
    EXPECT_EQ(hit->ownerId, kPlayer);
    EXPECT_EQ(hit->startTileX, 12);
    EXPECT_EQ(hit->startTileZ, 34);
    Dispatch(Payload(0x45D, {1, 0, 99, 0}));
    EXPECT_EQ(Engine().GetInstance(1), nullptr) << "no such character: nothing starts";
}

TEST_F(GameSceneEffects, AnAimTurnsTheCharactersFirstEffectToItsFrontCell) {
    // The effect starts on the player's own tile, so a changed target tile can only come from the
    // aim packet.
    CHSEffectInstance* cast = scene->effects.StartEffect(16, kPlayer, 0, 12, 34);
    ASSERT_TRUE(cast);
    Vector3 front;
    LocalPlayer->GetFrontCell(&front);
    Dispatch(Payload(0x45E, {kPlayer, 0}));
    EXPECT_EQ(cast->targetTileX, int32_t(front.x));
    EXPECT_EQ(cast->targetTileZ, int32_t(front.z));
}

TEST_F(GameSceneEffects, ASecondPotionEndsTheFirstAuraAndNotTheSkillEffectBeforeIt) {
    // Takes instance slot 0, which puts the first aura in slot 1. An aura change that ended the
    // player's first effect, whatever it was, would remove this one and fail below.
    CHSEffectInstance* skill = scene->effects.StartEffect(7, kPlayer, 0, 12, 34);
    Dispatch(Payload(0x745, {kPlayer, 0, 0}));
    CHSEffectInstance* life = Engine().GetInstance(1);
    ASSERT_TRUE(life);
    // The third body byte picks the aura: 0 gives script 34 and 2 gives script 36.
    EXPECT_EQ(life->scriptIndex, 34);
    // The aura is not tied to the tile it started on, which lets it follow the drinker.
    EXPECT_EQ(life->tileAnchored, 0);
    Dispatch(Payload(0x745, {kPlayer, 0, 2}));
    EXPECT_EQ(Engine().GetInstance(0), skill);
    ASSERT_TRUE(Engine().GetInstance(1));
    EXPECT_EQ(Engine().GetInstance(1)->scriptIndex, 36);
    EXPECT_EQ(Engine().GetInstance(2), nullptr);
    // Two effects are alive, yet the owner list holds one entry: the replaced aura must not leave
    // its own behind.
    EXPECT_EQ(Engine().OwnerList().Count(), 1u);
    Dispatch(Payload(0x745, {99, 0, 0}));
    EXPECT_EQ(Engine().GetInstance(2), nullptr) << "no such character: no aura";
}

}  // namespace
