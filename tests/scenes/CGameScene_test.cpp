/*
 * Drives a game scene without a server: tests queue raw packet payloads, call ProcessPackets, and
 * read the outcome from the scene and from globals such as LocalPlayer, NetClient and Camera.
 * Parameterized tests pair an input with the state it must leave, while single tests follow a
 * longer exchange. The effect tests depend on order: tables loaded, player placed and given to
 * scene.objects, effects.Init called, and then the packet. Tests that load tables, change the
 * frame time or create an input device undo that at their end, because those globals outlive the
 * scene.
 */
#include "scenes/CGameScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "effects/CHSEffectEngine.h"
#include "effects/CHSEffectInstance.h"
#include "gfx/CCamera.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "platform/Window.h"
#include "scenes/GameSceneFixture.h"
#include "support/ClientChecks.h"
#include "support/MessageBoxes.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleEffects.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CMyCharacter.h"

namespace {

// An enter-game reply: result, id 7, tile (12, 34), 2026-01-31 23:59:50, stance 0, snow off.
std::vector<uint8_t> EnterReply(uint8_t result, uint8_t month = 1, uint8_t day = 31) {
    ByteWriter b;
    b.U16(0x3E9);
    b.U8(result);
    b.U16(7);
    b.U16(12);
    b.U16(34);
    b.U16(2026);
    // The last eight fields are one byte each. Month and day come from the caller so that Calendar
    // can send impossible dates. The casts give the braced list a single element type, without
    // which the loop's list could not be deduced.
    for (uint8_t v : {month, day, uint8_t(23), uint8_t(59), uint8_t(50), uint8_t(0), uint8_t(0), uint8_t(0)}) b.U8(v);
    return b.Data();
}

// ---------------------------------------------------------------------------------------------
// The frame rule.

struct FrameRuleCase {
    const char* name;
    std::vector<std::vector<uint8_t>> queue;
    // One entry for each ProcessPackets call, holding the packets still queued after it, so the
    // number of entries also decides how many frames the test runs.
    std::vector<size_t> leftAfterEachFrame;
};

std::vector<std::vector<uint8_t>> Repeat(const std::vector<uint8_t>& p, int n) { return std::vector<std::vector<uint8_t>>(size_t(n), p); }

// Takes a by value, so the append works on a private copy and calls can be nested.
std::vector<std::vector<uint8_t>> Cat(std::vector<std::vector<uint8_t>> a, const std::vector<std::vector<uint8_t>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// These payloads stand above the case table because globals in one source file are initialized in
// order, and the rows copy them when they are built.
const std::vector<uint8_t> kLevel = Payload(0x7D0, {10, 0, 20, 0});   // ordinary: energy
const std::vector<uint8_t> kEnd = Payload(0x645, {1, 0, 0, 0, 2, 0, 0, 0});   // END: experience

// An END packet counts as handled before it stops the frame: with two ordinary packets, one END
// and four more, the first call takes 3 of 7 and leaves 4. The short END row leaves 0 because a
// dropped packet does not trigger the stop, so all four go in one frame.
const FrameRuleCase kFrameRules[] = {
    {"60 ordinary packets: 50, then 10", Repeat(kLevel, 60), {10, 0}},
    {"an END type first: that one alone", Cat({kEnd}, Repeat(kLevel, 5)), {5, 0}},
    {"an END type as the third: three", Cat(Cat(Repeat(kLevel, 2), {kEnd}), Repeat(kLevel, 4)), {4, 0}},
    {"unknown types count toward the 50", Repeat(Payload(0x1234, {1, 2}), 55), {5, 0}},
    {"a short END packet is dropped and does not end the frame", Cat({Payload(0x645, {1})}, Repeat(kLevel, 3)), {0}},
};

class FrameRule : public GameScene, public ::testing::WithParamInterface<FrameRuleCase> {};

// Everything is queued before the first frame, so the count left after each call measures the
// frame rule alone.
TEST_P(FrameRule, HandlesAtMostFiftyAndStopsAfterAnEndType) {
    for (const auto& p : GetParam().queue) Queue(p);
    for (size_t left : GetParam().leftAfterEachFrame) {
        scene.ProcessPackets();
        EXPECT_EQ(NetClient.PacketCount(), left);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FrameRule, ::testing::ValuesIn(kFrameRules),
                         [](const auto& info) { return RowName(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The enter-game exchange.

TEST_F(GameScene, EnterRequestIsTwentyFourBytesOfVersionNameMapAndTicket) {
    LocalPlayer->record.SetName("Hwarang");
    LocalPlayer->mapNumber = 2;
    LoginTicket = 0x11223344;
    scene.SendEnterGameRequest();
    ASSERT_EQ(sent.size(), 1u);
    // The frame is 30 bytes (0x1E): a two-byte start mark, a two-byte length, the 24-byte payload
    // and a two-byte end mark. The payload is type 0x3E9, version 0x03ED, a 14-byte name field
    // (seven letters, seven zeros), the map and the ticket, low byte first. The length counts the
    // whole frame, not just the payload.
    const std::vector<uint8_t> expected = {0xEF, 0x03, 0x1E, 0x00, 0xE9, 0x03, 0xED, 0x03, 'H', 'w', 'a', 'r', 'a', 'n',
                                           'g', 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00, 0x44, 0x33, 0x22, 0x11, 0xED, 0x03};
    EXPECT_EQ(sent[0], expected);
}

TEST_F(GameScene, EnteredPlacesTheLocalPlayerAndSetsTheClock) {
    Queue(EnterReply(1));
    scene.ProcessPackets();
    EXPECT_EQ(scene.ready, 1u);
    EXPECT_EQ(LocalPlayer->id, 7);
    EXPECT_EQ(LocalPlayer->isLocal, 1u);
    EXPECT_EQ(LocalPlayer->tilePos.x, 12);
    EXPECT_EQ(LocalPlayer->tilePos.z, 34);
    EXPECT_EQ(scene.clock.year, 2026);
    EXPECT_EQ(scene.clock.month, 1);
    EXPECT_EQ(scene.clock.day, 31);
    EXPECT_EQ(scene.snow.shown, 1) << "display 0 is not 3: the snow shows";
    EXPECT_EQ(scene.snow.snowing, 0) << "snow state 0";
}

// The rows that look up any character find the player the reply has just placed, in the same batch.
TEST_F(GameScene, TheReplysBatchFindsThePlayerForAnyCharacterRows) {
    Queue(EnterReply(1));
    Queue(Payload(0x45C, {7, 0, 3}));         // its stance
    Queue(Payload(0x455, {7, 0, 4, 5}));      // a gesture: mode 4, direction 5
    // One call handles all three packets, so the two lookups of id 7 work only if the reply has
    // registered the player before the next packet is handled.
    scene.ProcessPackets();
    EXPECT_EQ(LocalPlayer->stance, 3u);
    EXPECT_EQ(LocalPlayer->moveMode, 4u);
    EXPECT_EQ(LocalPlayer->direction, 5u);
}

TEST_F(GameScene, WeatherAndRestrictionPackets) {
    // Both start nonzero so that the zeros checked below can only come from the 0x3FF packet.
    scene.snow.started = 1;
    scene.snow.refill = 3;
    scene.menus.OpenMenu(CInventoryMenu::kId);
    ASSERT_NE(scene.menus.inventoryMenu.openId, 0);
    Queue(Payload(0x3FF, {2}));
    Queue(Payload(0x746));
    scene.ProcessPackets();
    EXPECT_EQ(scene.snow.snowing, 2);
    EXPECT_EQ(scene.snow.started, 0);
    EXPECT_EQ(scene.snow.refill, 0.0f);
    EXPECT_EQ(scene.flags.restrictedMode, 1);
    EXPECT_EQ(scene.flags.cursorHidden, 1);
    EXPECT_EQ(scene.menus.inventoryMenu.openId, 0) << "the inventory is closed by opening it again";
    EXPECT_TRUE(Camera.restrictedMode) << "the camera may zoom out further";
    Camera.target = Vector3{0, 0, 0};
    // Starting beyond the ordinary limit makes the final distance check prove that 0x747 itself
    // pulled the camera in.
    Camera.SetEyeXYZ(6000, 8000, 0);   // 10000 away, beyond the unrestricted 6900
    Queue(Payload(0x747));
    scene.ProcessPackets();
    EXPECT_EQ(scene.flags.restrictedMode, 0);
    EXPECT_EQ(scene.flags.cursorHidden, 1) << "0x747 leaves the cursor hidden";
    EXPECT_FALSE(Camera.restrictedMode);
    EXPECT_NEAR(Camera.distance, 6900, 0.05f) << "leaving zooms within the unrestricted limit";
}

TEST_F(GameScene, ASceneEndedInRestrictedModeLeavesTheCameraUnrestricted) {
    // A scene of its own on the heap lets the test choose the moment of destruction. Camera is
    // global and outlives it, so the scene's end has to lift the restriction.
    auto ending = std::make_unique<CGameScene>();
    Queue(Payload(0x746));
    ending->ProcessPackets();
    ASSERT_TRUE(Camera.restrictedMode);
    ending.reset();
    EXPECT_FALSE(Camera.restrictedMode);
}

// Result 2 opens the scene like result 1 but applies none of the reply's other fields: the player
// keeps its starting tile and the clock its year 0.
TEST_F(GameScene, ResultTwoSetsReadyWithoutPlacingThePlayer) {
    Queue(EnterReply(2));
    scene.ProcessPackets();
    EXPECT_EQ(scene.ready, 1u);
    EXPECT_EQ(LocalPlayer->isLocal, 0u);
    EXPECT_EQ(LocalPlayer->tilePos.x, 0);
    EXPECT_EQ(scene.clock.year, 0);
}

TEST_F(GameScene, VersionRefusedShowsItsBoxOnceAndLeavesTheQueue) {
    MessageBoxes boxes;
    Queue(EnterReply(0));
    Queue(kLevel);
    scene.ProcessPackets();
    // The second frame shows that the box is not repeated. The ordinary packet queued behind the
    // refusal is gone as well by then.
    scene.ProcessPackets();
    EXPECT_EQ(boxes.Shown(), std::vector<std::string>{"error: Different Version"});
    EXPECT_TRUE(QuitWasPosted());
    EXPECT_EQ(scene.ready, 0u);
    EXPECT_EQ(NetClient.PacketCount(), 0u);
}

struct CalendarCase { const char* name; uint8_t month, day; bool taken; };
const CalendarCase kCalendars[] = {
    {"month 0 has no length", 0, 1, false},
    {"month 13 reads past the lengths", 13, 1, false},
    {"month 255 reads far past the lengths", 255, 1, false},
    {"30 February", 2, 30, false},
    {"day 0", 5, 0, false},
    {"31 April", 4, 31, false},
    {"30 April", 4, 30, true},
};

class Calendar : public GameScene, public ::testing::WithParamInterface<CalendarCase> {};

// A refused date holds back only the clock, while the rest of the reply still applies. The year
// stands for the whole clock here: 2026 when the date was taken, 0 when the clock was left as it
// was.
TEST_P(Calendar, OutOfRangeFieldsLeaveTheClockButPlaceThePlayer) {
    Queue(EnterReply(1, GetParam().month, GetParam().day));
    scene.ProcessPackets();
    EXPECT_EQ(scene.clock.year, GetParam().taken ? 2026 : 0) << GetParam().name;
    EXPECT_EQ(scene.ready, 1u);
    EXPECT_EQ(LocalPlayer->isLocal, 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, Calendar, ::testing::ValuesIn(kCalendars));

// ---------------------------------------------------------------------------------------------
// The game clock.

struct ClockCase {
    const char* name;
    // Braced as second, minute, hour, day, month, year, so {50, 59, 23, 31, 1, 2026} is 23:59:50
    // on 31 January 2026.
    GameClock from, to;
};
// A step that passes the end of the minute sets the second to 0 and drops the remainder: 50 + 12 =
// 62 gives second 0 of the next minute, not second 2. Within a minute the step is added in full,
// 10 to 22.
const ClockCase kClocks[] = {
    {"31 January to 1 February", {50, 59, 23, 31, 1, 2026}, {0, 0, 0, 1, 2, 2026}},
    {"28 February to 1 March", {50, 59, 23, 28, 2, 2026}, {0, 0, 0, 1, 3, 2026}},
    {"31 December to 1 January", {50, 59, 23, 31, 12, 2026}, {0, 0, 0, 1, 1, 2027}},
    {"second 50 to the next minute", {50, 10, 5, 3, 3, 2026}, {0, 11, 5, 3, 3, 2026}},
    {"30 April to 1 May", {50, 59, 23, 30, 4, 2026}, {0, 0, 0, 1, 5, 2026}},
    {"12 seconds within a minute", {10, 0, 0, 1, 1, 2026}, {22, 0, 0, 1, 1, 2026}},
};

class Clock : public GameScene, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(Clock, AdvancesTwelveGameSecondsAfterMoreThanTwoRealSeconds) {
    scene.clock = GetParam().from;
    // Frame times of 1.0 and 0.5 are exact in binary, so two frames add up to precisely 2.0 and
    // test the strict limit. The third brings the sum to 2.5 and releases a single 12-second step.
    FrameSeconds = 1.0f;
    scene.AdvanceClock();
    scene.AdvanceClock();   // exactly 2.0: not yet
    EXPECT_EQ(scene.clock.second, GetParam().from.second);
    FrameSeconds = 0.5f;
    scene.AdvanceClock();
    const GameClock& c = scene.clock;
    const GameClock& e = GetParam().to;
    EXPECT_EQ(std::vector<int>({c.second, c.minute, c.hour, c.day, c.month, c.year}),
              std::vector<int>({e.second, e.minute, e.hour, e.day, e.month, e.year}))
        << GetParam().name;
    platform::frametime::ResetFrameTimeForTests();
}

INSTANTIATE_TEST_SUITE_P(Rows, Clock, ::testing::ValuesIn(kClocks));

// ---------------------------------------------------------------------------------------------
// Hostile packets: nothing read out of bounds (the sanitizers watch), nothing half-applied.

struct HostileCase {
    const char* name;
    std::vector<uint8_t> payload;
    std::string notice;   // what notice line 0 shows afterwards
};

// n is the length the packet announces and sentBytes the number of letters that really follow.
// They are separate so that a row can promise more than it sends.
std::vector<uint8_t> SystemNotice(uint8_t kind, uint8_t n, size_t sentBytes) {
    std::vector<uint8_t> p = Payload(0x73B, {kind, n});
    p.insert(p.end(), sentBytes, 'a');
    return p;
}

// Two bounds apply to a kind 4 notice: the bytes really present (255 announced, 10 sent, 10 shown)
// and the notice line (255 sent, 99 shown). The 0x72C rows sit just outside the accepted slots,
// since slot 17 is still taken in a later test. The remaining rows must leave the notice empty and
// the skills and equipment as they were.
const HostileCase kHostile[] = {
    {"0x73B kind 4 announcing 255 bytes with 10 sent", SystemNotice(4, 255, 10), std::string(10, 'a')},
    {"0x73B kind 4 with 255 bytes sent: cut to the notice line", SystemNotice(4, 255, 255), std::string(99, 'a')},
    {"0x73B kind 3 announcing 255 bytes", SystemNotice(3, 255, 3), ""},
    {"0x73B kind 2 with a name cut short", Payload(0x73B, {2, 'a', 'b'}), ""},
    {"0x73B kind 5 shows nothing", Payload(0x73B, {5}), ""},
    {"0x72C with slot 0", Payload(0x72C, {0, 9, 0}), ""},
    {"0x72C with slot 18", Payload(0x72C, {18, 9, 0}), ""},
    {"0x7D7 with a guild name without NUL", Payload(0x7D7, {7, 0, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a',
                                                          'a', 'a', 'a', 'a', 3}), ""},
    {"0x45F with a count beyond the body", Payload(0x45F, {1, 0, 200, 3, 7, 0}), ""},
    {"0x3FD with map 9", Payload(0x3FD, {9}), ""},
    {"0x646 with equipment slot 200", Payload(0x646, {200, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 9, 9}), ""},
};

class Hostile : public GameScene, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(Hostile, IsReadWithinItsBody) {
    // A nonzero value beside the refused slot 18 makes a stray write or clear visible in the
    // comparison below.
    LocalPlayer->record.moogong[17] = 42;
    const CharacterRecord before = LocalPlayer->record;
    Queue(GetParam().payload);
    scene.ProcessPackets();
    EXPECT_EQ(NetClient.PacketCount(), 0u);
    EXPECT_EQ(Notice(), GetParam().notice);
    EXPECT_EQ(LocalPlayer->record.moogong, before.moogong);
    EXPECT_EQ(LocalPlayer->record.equipment, before.equipment);
}

INSTANTIATE_TEST_SUITE_P(Rows, Hostile, ::testing::ValuesIn(kHostile));

// Skill hits on the local player (id 7): the type, not the body's length, says whether a kind comes first.
struct SkillHitCase {
    const char* name;
    std::vector<uint8_t> payload;   // skill 1 in every row
    bool started;                   // the skill's hit effect starts on the player
};

// 0x45D carries skill then character, and 0x460 carries skill, kind, then character. Read in the
// 0x460 layout, the body {1, 0, 7, 0, 0} would become kind 7 with target 0 and start nothing, so
// the second row fails if the length were to choose the layout.
const SkillHitCase kSkillHits[] = {
    {"0x45D names the character", Payload(0x45D, {1, 0, 7, 0}), true},
    {"0x45D with a byte after its fields is not read as a kind and a target", Payload(0x45D, {1, 0, 7, 0, 0}), true},
    {"0x460 of kind 3 names the character", Payload(0x460, {1, 0, 3, 7, 0}), true},
    {"0x460 of another kind names no character", Payload(0x460, {1, 0, 1, 7, 0}), false},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name. Without
// it, a failing row would be shown as raw bytes.
void PrintTo(const SkillHitCase& c, std::ostream* os) { *os << c.name; }

class SkillHit : public GameScene, public ::testing::WithParamInterface<SkillHitCase> {
protected:
    void SetUp() override {
        GameScene::SetUp();
        ASSERT_TRUE(TableMgr.LoadAll(SampleTableSource(MakeSampleTables())));
    }
    void TearDown() override {
        TableMgr.FreeAll();
        GameScene::TearDown();
    }
};

TEST_P(SkillHit, StartsTheEffectOnTheNamedCharacter) {
    // Packets number skills from 1 and the table is indexed from 0, so skill 1 in the payloads is
    // record 0 here.
    const MoogongSkillRecord* skill = TableMgr.GetMoogongSkill(0);
    ASSERT_NE(skill, nullptr);
    LocalPlayer->id = 7;
    LocalPlayer->isLocal = 1;
    LocalPlayer->PlaceAt({3, 0, 4});
    scene.objects.SetPlayer(LocalPlayer.get());   // as the enter-game reply leaves it
    MessageBoxes boxes;   // no script files here: every effect plays an empty instance
    ASSERT_EQ(scene.effects.Init(), 1);
    Queue(GetParam().payload);
    scene.ProcessPackets();
    const CHSEffectInstance* hit = scene.effects.Engine()->GetInstance(0);
    // The row's flag decides whether an instance must exist. Rows that start nothing are finished
    // once this check passes, hence the return below before hit is used.
    ASSERT_EQ(hit != nullptr, GetParam().started);
    if (!hit) return;
    // Effect numbers also start at 1, while scriptIndex starts at 0.
    EXPECT_EQ(hit->scriptIndex, skill->targetEffect - 1);
    EXPECT_EQ(hit->ownerId, 7);
    EXPECT_EQ(hit->startTileX, 3);
    EXPECT_EQ(hit->startTileZ, 4);
    EXPECT_EQ(scene.effects.Engine()->GetInstance(1), nullptr) << "one effect for one hit";
}

INSTANTIATE_TEST_SUITE_P(Rows, SkillHit, ::testing::ValuesIn(kSkillHits), [](const auto& info) {
    return RowName(info.param.name);
});

// ---------------------------------------------------------------------------------------------
// The effect packets over the sample scripts and tables: skill hits start the skill's hit effect,
// a character aims its effect at its front cell, potion auras follow their drinker, each new aura
// ending exactly the previous one.

class EffectPackets : public GameScene {
protected:
    static constexpr uint16_t kPlayer = 7;
    void SetUp() override {
        GameScene::SetUp();
        const auto contents = SampleTableContents(MakeSampleTables());
        // The loader answers from the in-memory map and reports an unknown path as nullopt. It
        // holds contents by reference, so it must not be used after SetUp returns.
        ASSERT_TRUE(TableMgr.LoadAll([&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
            auto it = contents.find(path);
            if (it == contents.end()) return std::nullopt;
            return it->second;
        }));
        // The scripts are written before effects.Init runs, so these tests play real effects
        // rather than the empty instances SkillHit gets without files.
        for (const auto& [path, bytes] : SampleEffectScripts()) dir.Write(path, bytes);
        LocalPlayer->isLocal = 1;
        LocalPlayer->id = kPlayer;
        LocalPlayer->PlaceAt({12, 0, 34});
        scene.objects.SetPlayer(LocalPlayer.get());   // as the enter-game reply leaves it
        ASSERT_EQ(scene.effects.Init(), 1);
    }
    // Undoes the set-up in reverse: the effects go first, then the tables, then the base fixture.
    void TearDown() override {
        scene.effects.Release();
        TableMgr.FreeAll();
        GameScene::TearDown();
    }
    void Run(const std::vector<uint8_t>& payload) {
        Queue(payload);
        scene.ProcessPackets();
    }
    CHSEffectEngine& Engine() { return *scene.effects.Engine(); }

    ScratchDir dir;
    MessageBoxes boxes;
};

TEST_F(EffectPackets, ASkillHitOnTheCharacterStartsTheSkillsHitEffectOnItsTile) {
    const MoogongSkillRecord* skill = TableMgr.GetMoogongSkill(0);
    ASSERT_TRUE(skill);
    Run(Payload(0x45D, {1, 0, kPlayer, 0}));
    CHSEffectInstance* hit = Engine().GetInstance(0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->scriptIndex, skill->targetEffect - 1);
    EXPECT_EQ(hit->ownerId, kPlayer);
    EXPECT_EQ(hit->startTileX, 12);
    EXPECT_EQ(hit->startTileZ, 34);
    // The first hit still fills place 0, so an effect wrongly started for the unknown id 99 would
    // show up in place 1.
    Run(Payload(0x45D, {1, 0, 99, 0}));
    EXPECT_EQ(Engine().GetInstance(1), nullptr) << "no such character: nothing starts";
}

TEST_F(EffectPackets, AnAimTurnsTheCharactersFirstEffectToItsFrontCell) {
    // The effect must already be running, because the aim packet starts nothing and only sets the
    // target tile of the character's first effect.
    CHSEffectInstance* cast = scene.effects.StartEffect(16, kPlayer, 0, 12, 34);
    ASSERT_TRUE(cast);
    Vector3 front;
    LocalPlayer->GetFrontCell(&front);
    Run(Payload(0x45E, {kPlayer, 0}));
    EXPECT_EQ(cast->targetTileX, int32_t(front.x));
    EXPECT_EQ(cast->targetTileZ, int32_t(front.z));
}

TEST_F(EffectPackets, ASecondPotionEndsTheFirstAuraAndNotTheSkillEffectBeforeIt) {
    // The skill effect takes place 0, which pushes the aura to place 1. An aura handler that
    // simply ended the player's first effect would remove the wrong one.
    CHSEffectInstance* skill = scene.effects.StartEffect(7, kPlayer, 0, 12, 34);
    Run(Payload(0x745, {kPlayer, 0, 0}));
    CHSEffectInstance* life = Engine().GetInstance(1);
    ASSERT_TRUE(life);
    EXPECT_EQ(life->scriptIndex, 34);
    EXPECT_EQ(life->tileAnchored, 0);
    Run(Payload(0x745, {kPlayer, 0, 2}));
    // Potion kinds 0 and 2 give scripts 34 and 36. Ending the first aura frees place 1 and the new
    // one takes it, so place 2 stays empty. The owner list still holds a single entry, replaced
    // rather than added to.
    EXPECT_EQ(Engine().GetInstance(0), skill);
    ASSERT_TRUE(Engine().GetInstance(1));
    EXPECT_EQ(Engine().GetInstance(1)->scriptIndex, 36);
    EXPECT_EQ(Engine().GetInstance(2), nullptr);
    EXPECT_EQ(Engine().OwnerList().Count(), 1u);
    Run(Payload(0x745, {99, 0, 0}));
    EXPECT_EQ(Engine().GetInstance(2), nullptr) << "no such character: no aura";
}

TEST_F(EffectPackets, APotionOfAKindWithoutAnAuraLeavesTheRunningOne) {
    Run(Payload(0x745, {kPlayer, 0, 1}));
    const CHSEffectInstance* mp = Engine().GetInstance(0);
    ASSERT_TRUE(mp);
    // Kind 3 has no aura, so the running one must not be ended before the new kind is known to
    // have a replacement. The owner list must also keep pointing at it, or the next potion could
    // not end it.
    Run(Payload(0x745, {kPlayer, 0, 3}));
    EXPECT_EQ(Engine().GetInstance(0), mp) << "still running";
    EXPECT_EQ(Engine().GetInstance(1), nullptr) << "nothing new";
    ASSERT_TRUE(Engine().OwnerList().Find(kPlayer));
    EXPECT_EQ(Engine().OwnerList().Find(kPlayer)->instance, mp);
}

// ---------------------------------------------------------------------------------------------
// Every row's packet one byte short of its minimum is dropped whole: no value of the player, the
// scene or the clock changes, and no notice shows.
TEST_F(GameScene, EveryTypeOneByteShortIsDroppedWhole) {
    // Nonzero starting values make it visible if a short packet clears or overwrites them.
    LocalPlayer->record.level = 40;
    LocalPlayer->record.equipment[0].durability = 5;
    for (const PacketRow& row : PacketCatalogue()) {
        if (row.way != PacketWay::kReceived || row.minLength <= 2) continue;   // a bare type has nothing to cut
        const CharacterRecord before = LocalPlayer->record;
        // minLength includes the two-byte type, so a body of minLength - 3 bytes makes the payload
        // one byte short: a minimum of 7 gives 4 body bytes and 6 in all. The filler is 1 rather
        // than 0 so that a field wrongly applied is less likely to match what was there.
        std::vector<uint8_t> p = Payload(row.type, std::vector<uint8_t>(row.minLength - 3, 1));
        Queue(p);
        scene.ProcessPackets();
        EXPECT_EQ(LocalPlayer->record, before) << std::hex << row.type;
        EXPECT_EQ(scene.ready, 0u) << std::hex << row.type;
        EXPECT_EQ(Notice(), "") << std::hex << row.type;
        EXPECT_EQ(LocalPlayer->levelUpFrame, 0.0f) << std::hex << row.type;
    }
}

// ---------------------------------------------------------------------------------------------
// The local player's values.

TEST_F(GameScene, SkillSlotClearedDropsTheActiveAndStanceSlotsThatHeldIt) {
    LocalPlayer->record.moogong[3] = 40;
    LocalPlayer->record.activeMoogongSlot = 3;
    LocalPlayer->record.stanceMoogongSlot = 3;
    // Skill 0 empties slot 3. The active and stance fields hold slot numbers, with 0 for none, so
    // both must drop to 0 or they would point at an empty slot. The second packet shows that slot
    // 17 is still accepted.
    Queue(Payload(0x72C, {3, 0, 0}));
    Queue(Payload(0x72C, {17, 9, 0}));
    scene.ProcessPackets();
    EXPECT_EQ(LocalPlayer->record.moogong[3], 0);
    EXPECT_EQ(LocalPlayer->record.activeMoogongSlot, 0);
    EXPECT_EQ(LocalPlayer->record.stanceMoogongSlot, 0);
    EXPECT_EQ(LocalPlayer->record.moogong[17], 9);
}

struct DurabilityCase { const char* name; uint8_t slot; uint16_t before, after; };
// Slots 1 to 10 name equipment entries 0 to 9. An entry already at 0 keeps 0 even when the packet
// brings 0x0909.
const DurabilityCase kDurability[] = {
    {"slot 0 updates nothing", 0, 5, 5},
    {"slot 1 with durability takes the value", 1, 5, 0x0909},
    {"slot 1 worn out keeps 0", 1, 0, 0},
    {"slot 10 is the last equipment slot", 10, 5, 0x0909},
    {"slot 11 names no equipment", 11, 5, 5},
};

class Durability : public GameScene, public ::testing::WithParamInterface<DurabilityCase> {};

TEST_P(Durability, FollowsTheSlotRule) {
    const uint8_t slot = GetParam().slot;
    // Picks the entry to watch. A valid slot maps to slot - 1. Slots 0 and 11 name nothing, so the
    // nearest end of the array is watched, where a write off by one would land.
    const size_t index = slot >= 1 && slot <= 10 ? slot - 1u : (slot == 0 ? 0u : 9u);
    LocalPlayer->record.equipment[index].durability = GetParam().before;
    // The body is the slot, the hit points in four bytes and the durability in two. The hit points
    // are taken in every row, even when the slot names no equipment.
    Queue(Payload(0x647, {slot, 50, 0, 0, 0, 9, 9}));
    scene.ProcessPackets();
    EXPECT_EQ(LocalPlayer->record.hp, 50);
    EXPECT_EQ(LocalPlayer->record.equipment[index].durability, GetParam().after) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Rows, Durability, ::testing::ValuesIn(kDurability));

TEST_F(GameScene, LevelUpAddsFivePointsALevelAndTheSameLevelOnlyPlaysTheEffect) {
    LocalPlayer->record.level = 10;
    LocalPlayer->record.freeStatPoints = 1;
    Queue(Payload(0x7D3, {10}));
    scene.ProcessPackets();
    EXPECT_EQ(LocalPlayer->record.freeStatPoints, 1);
    EXPECT_EQ(LocalPlayer->levelUpFrame, 1.0f);
    // From level 10 to 12 is two levels, so 2 * 5 = 10 points join the 1 already free and make 11.
    // The points follow the difference in levels, not the number of packets.
    Queue(Payload(0x7D3, {12}));
    scene.ProcessPackets();
    EXPECT_EQ(LocalPlayer->record.level, 12);
    EXPECT_EQ(LocalPlayer->record.freeStatPoints, 11);
}

TEST_F(GameScene, PkValueNoticeTellsTheDirectionOfTheChange) {
    // The reply gives the player id 7, the id that the 0x648 packets below name.
    Queue(EnterReply(1));
    scene.ProcessPackets();
    LocalPlayer->record.pkValue = 5;
    Queue(Payload(0x648, {7, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
    scene.ProcessPackets();
    EXPECT_EQ(Notice(), "");
    Queue(Payload(0x648, {7, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    scene.ProcessPackets();
    EXPECT_EQ(Notice(), "line 362");
    Queue(Payload(0x648, {7, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
    scene.ProcessPackets();
    EXPECT_EQ(Notice(), "line 363");
    EXPECT_EQ(LocalPlayer->record.pkValue, 9);
}

TEST_F(GameScene, BeforeTheReplyKeysAndFramesChangeNothing) {
    // At level 40 the same key does change the mode once the scene is ready, as Keys shows, so
    // here the missing reply is what holds it back.
    LocalPlayer->record.level = 40;
    scene.OnKeyDown('W');
    scene.Update();
    EXPECT_EQ(LocalPlayer->pkMode, 0);
    EXPECT_TRUE(sent.empty());
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Keys and the camera.

struct KeyCase {
    const char* name;
    uint8_t restricted;
    uint8_t textField;   // CImeInput mode
    uintptr_t key;
    uint8_t pkMode;      // afterwards
};
const KeyCase kKeys[] = {
    {"W asks for the first kind", 0, kNoTextField, 0x57, 1},
    {"K asks for the second kind", 0, kNoTextField, 0x4B, 4},
    {"in restricted mode W does not get through", 1, kNoTextField, 0x57, 0},
    {"while typing W is a letter", 0, 4, 0x57, 0},
};

class Keys : public GameScene, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ReachThePlayerOnlyWhenNothingElseTakesThem) {
    // Set by hand in place of an enter-game reply, since a scene that is not ready ignores keys.
    scene.ready = 1;
    scene.flags.restrictedMode = GetParam().restricted;
    LocalPlayer->record.level = 40;
    ImeInput.mode = GetParam().textField;
    scene.OnKeyDown(GetParam().key);
    // ImeInput is global, so the mode is put back before the check and a later test does not start
    // in a text field.
    ImeInput.mode = kNoTextField;
    EXPECT_EQ(LocalPlayer->pkMode, GetParam().pkMode) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Rows, Keys, ::testing::ValuesIn(kKeys));

struct CameraCase {
    const char* name;
    std::vector<int> held;   // DirectInput key codes
    int32_t mouseX;
    // A multiple of the frame time: 1 means 0.1 radian at the 0.1 second frame used below, and the
    // sign gives the direction.
    float turn;              // radians expected, in frame times
};
// A held key takes precedence over the mouse: Right with the pointer at the left edge gives -1,
// not the 0 that adding both would give. The edges themselves are pixel columns 0 and 639.
const CameraCase kCameras[] = {
    {"Left turns by the frame time", {0xCB}, 300, 1},
    {"Right turns back", {0xCD}, 300, -1},
    {"Left and Right together turn by zero", {0xCB, 0xCD}, 300, 0},
    {"a key with the mouse at the edge turns by the key only", {0xCD}, 0, -1},
    {"the mouse at the left edge turns alone", {}, 0, 1},
    {"the mouse at the right edge turns back", {}, 639, -1},
    {"the mouse inside turns nothing", {}, 320, 0},
};

class CameraKeys : public GameScene, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraKeys, TurnTheCameraByTheFrameTime) {
    InputDevice = std::make_unique<CInputDevice>();
    // DirectInput marks a held key by the high bit of its state byte.
    for (int k : GetParam().held) InputDevice->keyState[k] = 0x80;
    InputDevice->cursor.x = GetParam().mouseX;
    MouseWheelDelta = 0;
    Camera.SetEyeXYZ(11215, 3005, -11640);
    Camera.target = Vector3{9000, 500, -9000};
    // The target is assigned directly, so the angles are recomputed here. Otherwise the yaw read
    // next could belong to the old view.
    Camera.UpdateAngles();
    const float before = Camera.yaw;
    FrameSeconds = 0.1f;
    scene.HandleCameraKeys();
    float turned = Camera.yaw - before;   // degrees
    // Brings a turn across the ±180 degree seam back to its short form: from 179 to -175 the
    // difference is -354, which becomes 6.
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    // CCamera::Yaw by r radians lowers the yaw angle by r in degrees.
    EXPECT_NEAR(-turned, GetParam().turn * 0.1f * 57.29578f, 0.05f) << GetParam().name;
    platform::frametime::ResetFrameTimeForTests();
    InputDevice.reset();
}

INSTANTIATE_TEST_SUITE_P(Rows, CameraKeys, ::testing::ValuesIn(kCameras));

TEST_F(GameScene, TheClockStandsInRestrictedModeAndWhileThePlayerIsDead) {
    scene.ready = 1;
    scene.clock = GameClock{10, 0, 0, 1, 1, 2026};
    // Five frames of 0.9 make 4.5 seconds, enough to move a running clock, so an unchanged second
    // proves that it stands. Once the player is alive again, three frames make 2.7 seconds and
    // give one step, from 10 to 22.
    FrameSeconds = 0.9f;
    scene.flags.restrictedMode = 1;
    for (int i = 0; i < 5; ++i) scene.Update();
    EXPECT_EQ(scene.clock.second, 10);
    scene.flags.restrictedMode = 0;
    LocalPlayer->action = 7;
    for (int i = 0; i < 5; ++i) scene.Update();
    EXPECT_EQ(scene.clock.second, 10);
    LocalPlayer->action = 1;
    for (int i = 0; i < 3; ++i) scene.Update();
    EXPECT_EQ(scene.clock.second, 22);
    platform::frametime::ResetFrameTimeForTests();
}

}  // namespace

namespace {

TEST_F(GameScene, BeforeTheReplyAFrameDrawsNothing) {
    auto device = std::make_unique<CGameGraphicsDevice>();
    ASSERT_EQ(device->Init(1, nullptr, 640, 480), 1);
    BltFx picture;   // what the loading screen left
    // Any recognizable colour would do: a pixel that no longer holds it afterwards must have been
    // drawn by the scene.
    picture.fillColor = 0x1234;
    BackBuffer->Blt(nullptr, nullptr, nullptr, kBltColorFill, &picture);
    scene.Draw();
    int pitch = 0;
    const uint8_t* p = BackBuffer->Lock(&pitch);
    int changed = 0;
    // Rows lie pitch bytes apart, which may be more than 640 two-byte pixels, so each row start is
    // found in bytes before the cast to 16-bit pixels.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) changed += reinterpret_cast<const uint16_t*>(p + y * pitch)[x] != 0x1234;
    BackBuffer->Unlock();
    EXPECT_EQ(changed, 0);
    device->Release();
}

}  // namespace

// A refused chat line's 0x73B kind 2 answers the chat window's request, so the next line may go.
TEST_F(GameScene, RefusedChatLineClearsTheChatRequestMark) {
    std::vector<uint8_t> p = Payload(0x73B, {2});
    // Fourteen bytes complete the name, so this packet is handled. The later one carries a single
    // name byte and must not touch the mark.
    p.insert(p.end(), 14, 'a');
    scene.menus.chatWindow.requestPending = 1;
    Queue(p);
    scene.ProcessPackets();
    EXPECT_EQ(scene.menus.chatWindow.requestPending, 0u);
    // The first packet has cleared the mark, so it is set again. Otherwise the last check could
    // not tell a dropped packet from a handled one.
    scene.menus.chatWindow.requestPending = 1;
    Queue(Payload(0x73B, {2, 'a'}));
    scene.ProcessPackets();
    EXPECT_EQ(scene.menus.chatWindow.requestPending, 1u) << "a name cut short is dropped whole";
}
