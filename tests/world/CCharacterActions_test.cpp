/*
 * Checks how a character passes from one action to the next: the motion chosen, the packets and
 * scene calls that go out, and the frame clocks that run on afterwards. A test prepares a
 * CCharacter, often writes its starting action straight into the field, then calls SetAction or
 * Update. SceneRecorder collects what the character sends, calls and draws, so its lists are
 * cleared before the step being measured. The sample tables, frame time and random hook are shared
 * by the whole program, which is why the fixture sets and resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/AniRecord.h"
#include "data/CTableMgr.h"
#include "data/CharRecord.h"
#include "data/MoogongSkillRecord.h"
#include "platform/FrameTime.h"
#include "platform/System.h"
#include "tools/sampledata/SampleWorld.h"
#include "world/CCharacter.h"
#include "world/CPathGrid.h"
#include "world/SceneRecorder.h"

namespace {

// The sample world loaded; a character of kind 1 whose motions are the kind's.
class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Ok());
        // A fixed step makes the clocks advance by the same amount in each update, whatever the
        // real time between calls.
        FrameSeconds = 0.05f;
    }
    void TearDown() override {
        // The idle test installs a hook that refers to its own loop variable. It has to be
        // replaced by an empty one before another test draws a random number.
        platform::sys::SetRandHook({});
        platform::frametime::ResetFrameTimeForTests();
    }
    // Kinds count from one and the table from zero, so kind 1 takes record 0. The local flag
    // decides whether the character announces its actions, ends trades and picks things up.
    static void Make(CCharacter& c, bool local) {
        c.record.kind = 1;
        c.record.school = 1;
        c.kindRecord = TableMgr.GetChar(0);
        c.isLocal = local ? 1 : 0;
        c.record.stamina = 5;
    }
    static uint16_t Slot(const CCharacter& c, int slot) { return c.kindRecord->Motion(0, slot); }
    // A motion number of 0 is no motion, and the animation table starts at the number 1, hence the
    // subtraction. The character must have a motion before this is called.
    static int LastFrame(const CCharacter& c) { return TableMgr.GetCharAni(c.motion - 1)->lastFrame; }
    // Updates until the motion has played once (its clock is back at the start or the action changed).
    static void PlayOut(CCharacter& c) {
        // The clock is tested after an update, so a motion that was just started at 1.0 is not
        // taken for a finished one. The limit of 1000 updates ends the loop for a motion that
        // holds its frame, and the caller's checks then fail or pass on the state reached.
        const uint32_t a = c.action;
        for (int i = 0; i < 1000; ++i) {
            c.Update();
            if (c.action != a || c.animFrame == 1.0f) return;
        }
    }

    SampleWorld world;
    SceneRecorder scene;
};

// Asking for the running action again must not restart it. The clock is moved to 5.5 so that a
// restart at 1.0 would show, and the first announcement is cleared so that a second one would.
TEST_F(Actions, TheCurrentActionAgainChangesNothing) {
    CCharacter c;
    Make(c, true);
    c.SetAction(13);
    c.animFrame = 5.5f;
    const uint16_t motion = c.motion;
    scene.sent.clear();
    c.SetAction(13);
    EXPECT_EQ(c.motion, motion);
    EXPECT_FLOAT_EQ(c.animFrame, 5.5f);
    EXPECT_TRUE(scene.sent.empty());
}

// A case gives the state before the call and the motion expected after it, either as a slot of the
// kind's motion table or as an offset from the rest motion.
struct MotionCase {
    const char* name;
    uint32_t from, action;
    uint8_t combat, moveMode;
    int slot;        // the expected motion slot, or -1 for the rest motion plus `plus`
    int plus;
};
// The rows cover the choices that depend on state. Dying in combat, for instance, takes slot 19
// from a plain walk but 20 from move mode 3, and a gesture takes slot 32 plus its mode, so mode 3
// gives 35.
const MotionCase kMotionCases[] = {
    {"standing", 0, 1, 0, 1, 1, 0},
    {"standing in combat", 0, 1, 1, 1, 12, 0},
    {"dying from a walk", 1, 4, 0, 1, 8, 0},
    {"dying in combat from a plain walk", 1, 4, 1, 1, 19, 0},
    {"dying in combat from a combat walk", 1, 4, 1, 3, 20, 0},
    {"dying from a run", 1, 4, 0, 2, 9, 0},
    {"a hit while standing", 1, 5, 0, 1, 6, 0},
    {"a hit in combat", 1, 5, 1, 1, 17, 0},
    {"combat mode on", 1, 9, 1, 1, 11, 0},
    {"combat mode off", 1, 9, 0, 1, 22, 0},
    {"a gesture", 1, 10, 0, 3, 35, 0},
    {"rest start", 1, 13, 0, 1, 31, 0},
    {"resting: the rest motion plus one", 13, 8, 0, 1, -1, 1},
    {"rest end: the rest motion plus two", 8, 14, 0, 1, -1, 2},
};

TEST_F(Actions, EachActionPlaysItsMotion) {
    for (const MotionCase& m : kMotionCases) {
        CCharacter c;
        Make(c, false);
        // The starting action is written directly, so no motion, packet or scene call of its own
        // comes before the one under test.
        c.action = m.from;
        c.combatMode = m.combat;
        c.moveMode = m.moveMode;
        c.SetAction(m.action);
        // Resting and its end have no slot here: they are the motion numbers one and two after the
        // one held in slot 31.
        const uint16_t want = m.slot >= 0 ? Slot(c, m.slot) : uint16_t(Slot(c, 31) + m.plus);
        EXPECT_EQ(c.motion, want) << m.name;
        EXPECT_EQ(c.action, m.action) << m.name;
        EXPECT_FLOAT_EQ(c.animFrame, 1.0f) << m.name;
    }
}

// From action 1 a hit does play its motion, as the table above shows. Motion 7 is a marker here:
// it must survive, since changing it would cut short a walk, an attack or a rest.
TEST_F(Actions, AHitOnACharacterThatIsNotStandingDoesNothing) {
    for (uint32_t from : {2u, 3u, 8u, 0u}) {
        CCharacter c;
        Make(c, false);
        c.action = from;
        c.motion = 7;
        c.SetAction(5);
        EXPECT_EQ(c.action, from);
        EXPECT_EQ(c.motion, 7);
    }
}

// The fields a packet may carry, and the bytes the local player must send for them.
struct PacketCase {
    const char* name;
    uint32_t action;
    uint8_t moveMode, combat, direction;
    std::string bytes;
};
// What follows the first two bytes comes from the row. The gesture's 03 and 06 are its move mode
// and direction; the combat toggle sends the new combat state, 01.
const PacketCase kPacketCases[] = {
    {"dying", 4, 1, 0, 1, "51 04"},
    {"resting with its mode", 8, 2, 0, 1, "53 04 02"},
    {"combat mode with the new state", 9, 1, 1, 1, "54 04 01"},
    {"a gesture with mode and facing", 10, 3, 0, 6, "55 04 03 06"},
    {"rest start", 13, 4, 0, 1, "58 04 04"},
    {"rest end", 14, 1, 0, 1, "59 04 01"},
    {"dead", 7, 1, 0, 1, "5B 04"},
};

TEST_F(Actions, TheLocalPlayerAnnouncesItsActionsAndOthersDoNot) {
    for (const PacketCase& p : kPacketCases) {
        // Runs both ways with identical state, so the local flag alone accounts for the difference
        // between one packet and none.
        for (bool local : {true, false}) {
            CCharacter c;
            Make(c, local);
            c.action = 1;
            c.moveMode = p.moveMode;
            c.combatMode = p.combat;
            c.direction = p.direction;
            scene.sent.clear();
            c.SetAction(p.action);
            EXPECT_EQ(scene.sent, local ? std::vector<std::string>{p.bytes} : std::vector<std::string>{}) << p.name;
        }
    }
}

// Follows a death through its stages. SetAction(4) takes hp from 50 to 0, hp turns to -1 when the
// motion reaches its last frame, and the update after that changes to action 7 and announces it.
TEST_F(Actions, DyingOpensTheDeathDialogEndsATradeAndHoldsTheLastFrame) {
    CCharacter c;
    Make(c, true);
    c.action = 1;
    c.record.hp = 50;
    // Menu 20 is the trade window; having it current is what brings out the trade call, which has
    // to come before the death dialog opens.
    scene.menu = 20;
    c.bloodFrame = 3.0f;
    c.SetAction(4);
    EXPECT_EQ(c.record.hp, 0);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"trade step 3", "open menu 21"}));
    const int last = LastFrame(c);
    // hp leaving 0 marks the end of the fall, so the loop stops on that very update, while the
    // action is still 4.
    for (int i = 0; i < 1000 && c.record.hp == 0; ++i) c.Update();
    EXPECT_EQ(c.record.hp, -1);
    EXPECT_EQ(c.action, 4u);
    EXPECT_FLOAT_EQ(c.animFrame, float(last));
    // The clock counts from one and the drawn frame from zero, so the last frame is shown as last
    // - 1.
    EXPECT_EQ(c.shownFrame, last - 1);
    EXPECT_FLOAT_EQ(c.bloodFrame, 0.0f);
    scene.sent.clear();
    c.Update();
    EXPECT_EQ(c.action, 7u);
    EXPECT_EQ(scene.sent, std::vector<std::string>{"5B 04"});
    c.Update();
    EXPECT_EQ(c.shownFrame, last - 1) << "the dead stay on their last frame";
}

// One change of action under a given current window, with the answer to whether it calls off the
// trade.
struct TradeCase {
    const char* name;
    uint32_t from, action;
    bool local;
    uint8_t menu;    // the current window
    bool cancels;    // trade step 3 goes out
};
// The first seven rows are actions the player begins. The others either follow from something
// already under way, such as standing after a step or an attack from an attack, or fail a
// condition: another window, or a character that is not local.
const TradeCase kTradeCases[] = {
    {"a walk the player starts", 1, 2, true, 20, true},
    {"an attack", 1, 3, true, 20, true},
    {"an attack or skill by the attack key", 1, 16, true, 20, true},
    {"dying", 1, 4, true, 20, true},
    {"the combat toggle", 1, 9, true, 20, true},
    {"a gesture after a spoken line", 1, 10, true, 20, true},
    {"rest start", 1, 13, true, 20, true},
    {"standing at a step's end", 2, 1, true, 20, false},
    {"standing when an attack ends", 3, 1, true, 20, false},
    {"a hit reaction", 1, 5, true, 20, false},
    {"an attack that goes on as a plain one", 3, 16, true, 20, false},
    {"the rest following its start", 13, 8, true, 20, false},
    {"the rest ending by itself", 8, 14, true, 20, false},
    {"dead after dying", 4, 7, true, 20, false},
    {"an attack with another window current", 1, 3, true, 2, false},
    {"another player's attack", 1, 3, false, 20, false},
};

TEST_F(Actions, AnActionThePlayerStartsEndsAnOpenTradeAndNothingElseDoes) {
    for (const TradeCase& t : kTradeCases) {
        CCharacter c;
        Make(c, t.local);
        c.action = t.from;
        c.record.hp = 50;
        scene.menu = t.menu;
        scene.calls.clear();
        c.SetAction(t.action);
        int steps = 0;
        // The calls are counted, not just looked for, because the trade must be ended exactly
        // once; dying also records a call of its own.
        for (const std::string& call : scene.calls) steps += call == "trade step 3";
        EXPECT_EQ(steps, t.cancels ? 1 : 0) << t.name;
        // Action 16 is a request only: the character ends up in action 3, as for a plain attack.
        EXPECT_EQ(c.action, t.action == 16 ? 3u : t.action) << t.name;
    }
}

// A random draw with the combat state, and the motion slot the next idle must use.
struct IdleCase {
    const char* name;
    int rand;
    uint8_t combat;
    int slot;
};
// The draw is taken modulo 100, and values above 80 pick variant draw - 81. So 82 gives variant 1,
// which is slot 2 standing or 13 in combat, and 32683 counts as 83, variant 2. Variant 0 shares
// its slot with the plain idle.
const IdleCase kIdleCases[] = {
    {"80 keeps the plain idle", 80, 0, 1},
    {"81 is variant 0", 81, 0, 1},
    {"82 is variant 1", 82, 0, 2},
    {"83 is variant 2", 83, 0, 3},
    {"in combat the variants start at 12", 82, 1, 13},
    {"a large draw counts modulo 100", 32683, 0, 3},
    {"32767 is 67 of 100: the plain idle", 32767, 0, 1},
};

TEST_F(Actions, TheIdleMotionPicksItsVariantFromTheDraw) {
    for (const IdleCase& i : kIdleCases) {
        // The hook refers to the row of this pass; the next pass installs its own before a draw is
        // made.
        platform::sys::SetRandHook([&] { return i.rand; });
        CCharacter c;
        Make(c, false);
        c.combatMode = i.combat;
        c.SetAction(1);
        // The choice falls when the first idle has played through, so the motion is compared only
        // after that.
        PlayOut(c);
        EXPECT_EQ(c.motion, Slot(c, i.slot)) << i.name;
    }
}

// The combat flag is set before the call, because the toggle's motion depends on the new state.
// After it the character stands again, in the combat idle of slot 12.
TEST_F(Actions, ACombatModeChangeEndsStanding) {
    CCharacter c;
    Make(c, false);
    c.action = 1;
    c.combatMode = 1;
    c.SetAction(9);
    PlayOut(c);
    EXPECT_EQ(c.action, 1u);
    EXPECT_EQ(c.motion, Slot(c, 12));
}

// Walks the chain 13, 8, 14, 1. With energy at 5 of 10 a full pass of the resting motion leads to
// another, so PlayOut returns with the action unchanged; after the stop request the same call
// leads to rest end.
TEST_F(Actions, RestingEndsWhenTheEnergyIsFullOrAStopIsAsked) {
    CCharacter c;
    Make(c, true);
    c.action = 1;
    c.record.energy = 5;
    c.record.energyMax = 10;
    c.SetAction(13);
    PlayOut(c);
    ASSERT_EQ(c.action, 8u) << "rest start leads into resting";
    PlayOut(c);
    EXPECT_EQ(c.action, 8u) << "not full: rests on";
    c.stopRequest = 1;
    PlayOut(c);
    EXPECT_EQ(c.action, 14u);
    // The request is used up by the change; left set, it could end the next rest as well.
    EXPECT_EQ(c.stopRequest, 0u);
    PlayOut(c);
    EXPECT_EQ(c.action, 1u);
}

// Direction 7 points one tile along x, so from 20,30 the effect is aimed at 21,30. It is started
// at the character's own tile first and aimed afterwards.
TEST_F(Actions, TheFirecrackerGestureStartsItsEffectAimedAhead) {
    CCharacter c;
    Make(c, false);
    c.id = 77;
    c.action = 1;
    c.tilePos = {20, 0, 30};
    c.direction = 7;
    c.moveMode = CCharacter::kFirecracker;
    c.SetAction(10);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"effect 33 of 77 at 20,30", "aim effect 1 at 21,30"}));
}

// Tests DirectionTo and GetFrontCell against each other: the direction found towards a
// neighbouring tile has to give back that tile as the front one.
TEST_F(Actions, ADirectionFacesItsFrontTile) {
    struct Row { float x, z; uint8_t d; };
    // Around tile 5,5 the directions begin at one step along z and turn through smaller x: 1 is
    // (5,6), 3 is (4,5), 5 is (5,4) and 7 is (6,5), with the diagonals between them.
    const Row kRows[] = {{5, 6, 1}, {4, 6, 2}, {4, 5, 3}, {4, 4, 4}, {5, 4, 5}, {6, 4, 6}, {6, 5, 7}, {6, 6, 8}};
    for (const Row& r : kRows) {
        CCharacter c;
        c.tilePos = {5, 0, 5};
        EXPECT_EQ(c.DirectionTo(r.x, 0, r.z), r.d);
        c.SetDirection(r.d);
        Vector3 front;
        c.GetFrontCell(&front);
        EXPECT_FLOAT_EQ(front.x, r.x) << int(r.d);
        EXPECT_FLOAT_EQ(front.z, r.z) << int(r.d);
    }
    CCharacter c;
    c.tilePos = {5, 0, 5};
    c.direction = 4;
    EXPECT_EQ(c.DirectionTo(5, 0, 5), 4) << "the own tile keeps the facing";
    c.SetDirection(0);
    EXPECT_EQ(c.direction, 1) << "0 counts as 1";
    // Direction 1 is the unturned one, so direction 3 is a turn of two steps about the vertical
    // axis, which puts the cosine in _11 and the negative sine in _13.
    c.SetDirection(3);
    EXPECT_NEAR(c.worldMatrix._11, std::cos(2 * CCharacter::kDirectionStep), 1e-6);
    EXPECT_NEAR(c.worldMatrix._13, -std::sin(2 * CCharacter::kDirectionStep), 1e-6);
}

// The clocks end or loop on the effects' frame counts; each frame drawn is the clock less one.
TEST_F(Actions, TheBloodClockShowsFramesZeroToNineAndEnds) {
    CCharacter c;
    Make(c, false);
    c.action = 1;
    // A clock of 1 means the effect has begun, and 0 means that it is off.
    c.bloodFrame = 1.0f;
    FrameSeconds = 0.05f;   // one frame an update
    std::vector<int> frames;
    // Fourteen passes are more than the ten frames need, so a clock that looped or ran too long
    // would add frames to the list. Drawing comes before the update so that frame 0 is seen.
    for (int i = 0; i < 14; ++i) {
        scene.draws.clear();
        c.DrawStanceEffects();
        for (const auto& d : scene.draws)
            if (d.effect == SceneEffect::kBlood) frames.push_back(d.frame);
        c.Update();
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FLOAT_EQ(c.bloodFrame, 0.0f);
}

// An update alone must not start this clock; ResetStanceFade does, by setting it to 1. Thirty
// updates are enough for it to run out, and the second reset shows that it can be started again.
TEST_F(Actions, TheTypeTenStancePlaysOnceAfterEachReset) {
    CCharacter c;
    Make(c, false);
    c.action = 1;
    c.stance = 10;
    c.Update();
    EXPECT_FLOAT_EQ(c.stance10Frame, 0.0f) << "it does not start by itself";
    c.ResetStanceFade();
    for (int i = 0; i < 30; ++i) c.Update();
    EXPECT_FLOAT_EQ(c.stance10Frame, 0.0f) << "and stays off after playing";
    c.ResetStanceFade();
    EXPECT_FLOAT_EQ(c.stance10Frame, 1.0f);
}

TEST_F(Actions, TheLocalStanceIsReportedWhenItsConditionTurns) {
    // Give slot 2 a type-11 skill: active while any inner energy is left.
    int skill = -1;
    // Runs until the table returns null and keeps the last match. The number kept is the index
    // plus one, as the skill slots count from one.
    for (int n = 0; TableMgr.GetMoogongSkill(n); ++n)
        if (TableMgr.GetMoogongSkill(n)->type == 11) skill = n + 1;
    if (skill < 0) GTEST_SKIP() << "the sample tables hold no type-11 skill";
    CCharacter c;
    Make(c, true);
    c.action = 1;
    c.record.stanceMoogongSlot = 2;
    c.record.moogong[2] = uint16_t(skill);
    c.stance = 11;
    c.record.energy = 3;
    scene.sent.clear();
    // The condition already holds on this first update, so nothing may be sent: a report is due
    // when the condition changes, not while it lasts.
    c.Update();
    EXPECT_TRUE(scene.sent.empty()) << "held before, held now";
    // With no energy left the stance lapses, which sends 00 as the last byte and stops its clock.
    // One point of energy is enough to bring it back, with 02 sent and the clock running again.
    c.record.energy = 0;
    c.Update();
    EXPECT_EQ(scene.sent, std::vector<std::string>{"5C 04 00"});
    EXPECT_FLOAT_EQ(c.stance11Frame, 0.0f);
    c.Update();
    EXPECT_EQ(scene.sent.size(), 1u) << "reported once";
    c.record.energy = 1;
    c.Update();
    EXPECT_EQ(scene.sent.back(), "5C 04 02");
    EXPECT_GE(c.stance11Frame, 1.0f);
}

// The item lies there in both halves, so the previous action decides: going from walking, 2, to
// standing picks it up, while standing after a combat toggle, 9, does not.
TEST_F(Actions, AStandingLocalPlayerPicksUpWhatLiesWhereItsWalkEnded) {
    CCharacter c;
    Make(c, true);
    c.action = 2;
    scene.itemHere = true;
    c.SetAction(1);
    EXPECT_EQ(scene.calls, std::vector<std::string>{"pick up"});
    scene.calls.clear();
    c.action = 9;
    c.SetAction(1);
    EXPECT_TRUE(scene.calls.empty()) << "only a walk's end picks up";
}

// All four fields are given nonzero values first, so one that the reset left out would show. The
// action goes to 0, not to standing, which is 1.
TEST_F(Actions, ResetActionClearsTheLocalPlayersStepAndAction) {
    CCharacter c;
    Make(c, true);
    c.action = 2;
    c.stepTimer = 0.2f;
    c.stepDuration = 0.5f;
    c.deferredAction = 9;
    c.ResetAction();
    EXPECT_EQ(c.action, 0u);
    EXPECT_EQ(c.deferredAction, 0u);
    EXPECT_FLOAT_EQ(c.stepTimer, 0.0f);
    EXPECT_FLOAT_EQ(c.stepDuration, 0.0f);
}

// The pose plays like a gesture but stops on frame 30 and stays in action 10. A walk order does
// not move the character; it releases the pose, whose closing motion then leads back to standing.
TEST_F(Actions, AHeldPoseFreezesOnFrameThirtyUntilAWalkEndsIt) {
    CCharacter c;
    Make(c, true);
    c.action = 1;
    c.moveMode = CCharacter::kHeldPose;
    // The tile and the destination are the same, so the character is at rest and no step is under
    // way when the pose begins.
    c.tilePos = c.destTile = {7, 0, 9};
    c.SetAction(10);
    ASSERT_EQ(c.motion, Slot(c, 32 + CCharacter::kHeldPose));
    // With a shorter motion the clock could end before it reached the frame on which the pose
    // holds, and the checks below would prove nothing.
    ASSERT_GT(LastFrame(c), 31) << "the sample gesture runs past frame 30";
    for (int i = 0; i < 200; ++i) c.Update();
    EXPECT_FLOAT_EQ(c.animFrame, 30.0f);
    EXPECT_EQ(c.action, 10u);
    // WalkTo needs an active grid; this one marks its 32 by 32 tiles with 1. It is a local object,
    // so it is deactivated before the test returns.
    CPathGrid grid;
    std::vector<uint8_t> walk(32 * 32, 1);
    grid.Build(walk.data(), 32, 32);
    SetActiveGrid(&grid);
    scene.sent.clear();
    EXPECT_EQ(c.WalkTo({9, 0, 9}), 0) << "the walk does not start";
    // The tiles are pairs of two-byte numbers, low byte first: 7,9 appears twice. The order was
    // for 9,9, but the packet keeps the character where it stands.
    EXPECT_EQ(scene.sent, std::vector<std::string>{"4D 04 07 00 09 00 07 00 09 00 19"}) << "but ends the pose";
    c.Update();
    EXPECT_EQ(c.moveMode, 0);
    EXPECT_EQ(c.motion, Slot(c, 58)) << "the pose's end plays";
    PlayOut(c);
    EXPECT_EQ(c.action, 1u);
    SetActiveGrid(nullptr);
}

// The stance shortens a step from 0.5 to 0.145 only while the character is moving, action 2, in
// mode 2 or 4. The other rows change one of the two, and both the step time and the clock have to
// stay as they were.
TEST_F(Actions, TheRunningStanceShortensARunningStepAndRunsItsClock) {
    struct Row { const char* name; uint8_t moveMode; uint32_t action; float duration; bool clock; };
    const Row kRows[] = {
        {"a run", 2, 2, 0.145f, true},
        {"a combat run", 4, 2, 0.145f, true},
        {"a walk keeps its time", 1, 2, 0.5f, false},
        {"standing stops the clock", 2, 1, 0.5f, false},
    };
    for (const Row& r : kRows) {
        CCharacter c;
        Make(c, false);
        c.stance = 9;
        c.action = r.action;
        c.moveMode = r.moveMode;
        c.tilePos = {5, 0, 5};
        // A moving character needs a destination one tile away; the standing row keeps its own
        // tile so that no step is pending.
        c.destTile = r.action == 2 ? Vector3{5, 0, 6} : c.tilePos;
        c.stepDuration = 0.5f;
        c.Update();
        EXPECT_NEAR(c.stepDuration, r.duration, 1e-6f) << r.name;
        EXPECT_EQ(c.stance9Frame >= 1.0f, r.clock) << r.name;
    }
}

TEST_F(Actions, StandingBesideTheTargetedNpcTalksToIt) {
    // Supplies an NPC target, which it always reports as present, and records a talk as a call, so
    // the rows can vary just the tile and the current window.
    struct Scene : SceneRecorder {
        Vector3 npc{6, 0, 6};
        bool NpcTargetTile(Vector3& tile) override { tile = npc; return true; }
        void TalkToNpc() override { calls.push_back("talk"); }
    };
    struct Row { const char* name; Vector3 npc; uint8_t menu; bool talks; };
    // From tile 5,5 a diagonal neighbour still counts as beside. In the last row the NPC is
    // adjacent too, so the open window alone prevents a second conversation.
    const Row kRows[] = {
        {"a diagonal neighbour", {6, 0, 6}, 0, true},
        {"two tiles off", {7, 0, 5}, 0, false},
        {"the NPC window already open", {5, 0, 6}, 15, false},
    };
    for (const Row& r : kRows) {
        // Creating it is enough to make it the scene that the character calls, in place of the
        // fixture's recorder.
        Scene talk;
        talk.npc = r.npc;
        talk.menu = r.menu;
        CCharacter c;
        Make(c, true);
        // Coming from action 9 instead of a walk shows that talking depends on standing near the
        // target and not on a step having just ended.
        c.action = 9;
        c.tilePos = {5, 0, 5};
        c.SetAction(1);
        EXPECT_EQ(talk.calls == std::vector<std::string>{"talk"}, r.talks) << r.name;
    }
}

}  // namespace
