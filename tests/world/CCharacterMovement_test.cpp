/*
 * Walks a character over a small tile grid and checks the tiles, timers and actions it ends with
 * and the messages it sends. A test places a character, calls WalkTo or MoveTo, and lets Update
 * advance the step by the global FrameSeconds, while the scene recorder collects the sent bytes as
 * hex text. The active grid and the frame time are globals that the fixture sets before a test and
 * resets after it. A test that adds walls must build the grid again before the walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/CCamera.h"
#include "input/CInputDevice.h"
#include "platform/FrameTime.h"
#include "world/CCharacter.h"
#include "world/CPathGrid.h"
#include "world/SceneRecorder.h"

namespace {

// An open 32 x 32 field made the active walk grid, with walls where a test puts them.
class Movement : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 32;
    void SetUp() override {
        walk.assign(kSize * kSize, 1);
        grid.Build(walk.data(), kSize, kSize);
        SetActiveGrid(&grid);
        FrameSeconds = 0.1f;
    }
    void TearDown() override {
        // The active grid is a pointer to a fixture member, so it has to be cleared before the
        // fixture and its grid are destroyed.
        SetActiveGrid(nullptr);
        platform::frametime::ResetFrameTimeForTests();
    }
    // Tiles lie row by row: Wall(8, 3) clears byte 3 * 32 + 8 = 104. There is no range check, so
    // both arguments must stay within 0..31.
    void Wall(int x, int z) {
        walk[size_t(z) * kSize + size_t(x)] = 0;
    }
    // isLocal is set before PlaceAt because a local character is expected to hold no tile in the
    // grid. Making destTile equal to tilePos leaves it with no step under way.
    static void Local(CCharacter& c, float x, float z) {
        c.isLocal = 1;
        c.record.stamina = 10;
        c.PlaceAt({x, 0, z});
        c.destTile = c.tilePos;
    }

    std::vector<uint8_t> walk;
    CPathGrid grid;
    SceneRecorder scene;
};

struct StepCase {
    const char* name;
    int mode;
    uint8_t direction;
    float seconds;
};
// Even directions are the diagonals and take 1.4142 times the straight time: the stance walks a
// straight tile in 0.145 s, so a diagonal one takes 0.145 * 1.4142 = 0.205059 s.
const StepCase kStepCases[] = {
    {"a straight walk is half a second", 1, 1, 0.5f},
    {"a diagonal walk is longer by 1.4142, not the root of two", 1, 2, 0.7071f},
    {"a straight run", 2, 7, 0.29f},
    {"a diagonal run", 2, 8, 0.29f * 1.4142f},
    {"the running stance on a diagonal", 3, 8, 0.205059f},
    {"an unknown mode runs as the stance", 9, 3, 0.145f},
};

TEST_F(Movement, StepTimesFollowModeAndDiagonal) {
    for (const StepCase& c : kStepCases) {
        CCharacter ch;
        ch.direction = c.direction;
        ch.SetStepDuration(c.mode);
        // The tolerance is tight enough to tell the factor 1.4142 from the true root of two: 0.5
        // times the root is 0.7071068, almost 7e-6 away from the expected 0.7071.
        EXPECT_NEAR(ch.stepDuration, c.seconds, 1e-6f) << c.name;
    }
}

TEST_F(Movement, TheLocalStepIsAnnouncedWithStartDestinationAndMode) {
    CCharacter me;
    Local(me, 10, 10);
    scene.sent.clear();
    me.MoveTo({11, 0, 10});
    ASSERT_EQ(scene.sent.size(), 1u);
    // Two bytes of type, low byte first (0x044D), then start x 10, start z 10, destination x 11
    // and destination z 10 as 16-bit values, and the mode byte 1.
    EXPECT_EQ(scene.sent[0], "4D 04 0A 00 0A 00 0B 00 0A 00 01");
    EXPECT_EQ(me.direction, 7);
    EXPECT_FLOAT_EQ(me.stepDuration, 0.5f);
}

TEST_F(Movement, ALongFrameFinishesTheStepAndCarriesTheRest) {
    CCharacter me;
    Local(me, 5, 5);
    ASSERT_EQ(me.WalkTo({5, 0, 8}), 1);
    ASSERT_EQ(me.action, 2u);
    ASSERT_FLOAT_EQ(me.stepDuration, 0.5f);
    FrameSeconds = 1.0f;
    me.Update();
    EXPECT_FLOAT_EQ(me.tilePos.z, 6.0f) << "the first step is done";
    EXPECT_FLOAT_EQ(me.destTile.z, 7.0f) << "the next one has started";
    // The timer counts up: 1.0 s less the 0.5 s of the finished step leaves 0.5 s. That already
    // equals the new step's duration, yet one Update ends only one step.
    EXPECT_FLOAT_EQ(me.stepTimer, 0.5f) << "the rest of the frame belongs to it";
}

TEST_F(Movement, TheBodySlidesBetweenTileCentresDuringAStep) {
    CCharacter me;
    Local(me, 5, 5);
    me.MoveTo({6, 0, 5});
    // MoveTo is called directly here, without WalkTo, so the test puts the character into the
    // walking action itself.
    me.action = 2;
    FrameSeconds = 0.25f;
    me.Update();
    // A tile is 400 units wide with its centre at 200. After 0.25 s of a 0.5 s step the body is
    // half a tile on: 2200 + 200 = 2400.
    EXPECT_FLOAT_EQ(me.worldPos.x, 5 * 400 + 200 + 200);
    EXPECT_FLOAT_EQ(me.worldPos.z, 5 * 400 + 200);
}

TEST_F(Movement, ClickingTheTileBeingWalkedToChangesNothing) {
    CCharacter me;
    Local(me, 5, 5);
    ASSERT_EQ(me.WalkTo({5, 0, 9}), 1);
    const Vector3 dest = me.destTile;
    const size_t left = me.waypoints->size();
    scene.sent.clear();
    // Both the tile ahead and the tile still counted as the current one return 0. The message list
    // was cleared just before, so a repeated announcement would show up.
    EXPECT_EQ(me.WalkTo(dest), 0);
    EXPECT_EQ(me.WalkTo(me.tilePos), 0);
    EXPECT_TRUE(scene.sent.empty());
    EXPECT_EQ(me.waypoints->size(), left);
    EXPECT_FLOAT_EQ(me.destTile.z, dest.z);
}

TEST_F(Movement, AClickElsewhereDuringAStepWaitsForItsEndAndAnnouncesItAgain) {
    CCharacter me;
    Local(me, 5, 5);
    ASSERT_EQ(me.WalkTo({5, 0, 9}), 1);
    scene.sent.clear();
    ASSERT_EQ(me.WalkTo({8, 0, 6}), 1);
    ASSERT_EQ(scene.sent.size(), 1u);
    // The step from (5, 5) to (5, 6) is kept and sent again, although the click asks for (8, 6).
    // Only the path after that step is replaced.
    EXPECT_EQ(scene.sent[0], "4D 04 05 00 05 00 05 00 06 00 01") << "the step under way, once more";
    ASSERT_TRUE(me.waypoints);
    EXPECT_FLOAT_EQ(me.waypoints->back().x, 8.0f);
    EXPECT_FLOAT_EQ(me.waypoints->back().z, 6.0f);
}

TEST_F(Movement, ARequestDuringAStepWaitsAndAHitIsIgnored) {
    CCharacter me;
    Local(me, 5, 5);
    ASSERT_EQ(me.WalkTo({5, 0, 7}), 1);
    me.SetAction(9);
    EXPECT_EQ(me.action, 2u);
    EXPECT_EQ(me.deferredAction, 9u);
    // Action 5 neither starts nor overwrites the waiting 9. A deferred request must survive it, or
    // the Update below would start the wrong action.
    me.SetAction(5);
    EXPECT_EQ(me.action, 2u) << "a hit shows only on a standing character";
    EXPECT_EQ(me.deferredAction, 9u);
    scene.sent.clear();
    FrameSeconds = 0.5f;
    me.Update();
    EXPECT_EQ(me.action, 9u) << "the waiting action starts when the step ends";
    EXPECT_EQ(me.deferredAction, 0u);
    EXPECT_FALSE(me.waypoints) << "and the rest of the path is dropped";
    ASSERT_EQ(scene.sent.size(), 1u);
    EXPECT_EQ(scene.sent[0], "54 04 00");
}

struct GateCase {
    const char* name;
    uint8_t map;
    int level;
    float x, z;
    uint8_t mapAfter;
    std::vector<std::string> sent;
    std::vector<std::string> calls;
};
// In the messages the last two bytes are the new region number, low byte first, and match
// mapAfter. Empty lists mean that the tile must cause no message and no loading screen.
const std::vector<GateCase> kGateCases = {
    {"level 30 on the first region's gate", 1, 30, 606, 505, 4, {"F6 03 04 00"},
     {"loading 0.0", "ready 0", "loading gone"}},
    {"level 29 passes over it", 1, 29, 606, 505, 1, {}, {}},
    {"both ends of a range are in it", 4, 40, 217, 513, 2, {"F6 03 02 00"},
     {"loading 0.0", "ready 0", "loading gone"}},
    {"a tile beside the gate", 1, 30, 604, 505, 1, {}, {}},
    {"another region's gate tile", 2, 30, 606, 505, 2, {}, {}},
};

TEST_F(Movement, WarpGatesTakeLevelThirtyAndAbove) {
    for (const GateCase& c : kGateCases) {
        CCharacter me;
        me.isLocal = 1;
        me.mapNumber = c.map;
        me.record.level = uint8_t(c.level);
        // The recorder is shared by all rows, so both lists are emptied before each one.
        // SetTilePosition alone is enough to trigger the gate test.
        scene.sent.clear();
        scene.calls.clear();
        me.SetTilePosition(c.x, 0, c.z);
        EXPECT_EQ(me.mapNumber, c.mapAfter) << c.name;
        EXPECT_EQ(scene.sent, c.sent) << c.name;
        EXPECT_EQ(scene.calls, c.calls) << c.name;
    }
}

TEST_F(Movement, AfterAGateTheNextTilesAreTestedAgainstTheNewRegion) {
    CCharacter me;
    me.isLocal = 1;
    me.mapNumber = 1;
    me.record.level = 30;
    me.SetTilePosition(606, 0, 505);
    scene.sent.clear();
    me.SetTilePosition(606, 0, 506);
    EXPECT_TRUE(scene.sent.empty()) << "region 4 has no gate there";
    EXPECT_EQ(me.mapNumber, 4);
}

// Done when: a walk along a found path around a wall, with every step announced.
TEST_F(Movement, AWalkAlongAFoundPathAnnouncesEveryStepAndEndsStanding) {
    // The wall closes column 8 for z 0 to 7, so the way from (6, 4) to (10, 4) has to pass at z 8
    // or beyond.
    for (int z = 0; z < 8; ++z) Wall(8, z);
    grid.Build(walk.data(), kSize, kSize);
    CCharacter me;
    Local(me, 6, 4);
    scene.sent.clear();
    ASSERT_EQ(me.WalkTo({10, 0, 4}), 1);
    // The limit of 400 frames, 40 s at 0.1 s a frame, ends the loop even if the character keeps
    // walking for good. The action check after it then fails.
    for (int frame = 0; frame < 400 && me.action == 2; ++frame) me.Update();
    EXPECT_EQ(me.action, 1u);
    EXPECT_FLOAT_EQ(me.tilePos.x, 10.0f);
    EXPECT_FLOAT_EQ(me.tilePos.z, 4.0f);
    EXPECT_FLOAT_EQ(me.worldPos.x, 10 * 400 + 200);
    ASSERT_GE(scene.sent.size(), 5u);
    int x = 6, z = 4;
    for (const std::string& s : scene.sent) {
        unsigned type, fx, fz, tx, tz, mode;
        ASSERT_EQ(std::sscanf(s.c_str(), "%x", &type), 1);
        unsigned b[11];
        ASSERT_EQ(std::sscanf(s.c_str(), "%x %x %x %x %x %x %x %x %x %x %x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5],
                              &b[6], &b[7], &b[8], &b[9], &b[10]), 11) << s;
        // Each 16-bit value is put together from its low and high byte; the shift binds tighter
        // than the or, so 0B 00 gives 11.
        fx = b[2] | b[3] << 8; fz = b[4] | b[5] << 8; tx = b[6] | b[7] << 8; tz = b[8] | b[9] << 8; mode = b[10];
        EXPECT_EQ(b[0] | b[1] << 8, 0x44Du);
        EXPECT_EQ(int(fx), x) << s;
        EXPECT_EQ(int(fz), z) << s;
        EXPECT_LE(std::abs(int(tx) - x), 1) << "one neighbouring tile a step: " << s;
        EXPECT_LE(std::abs(int(tz) - z), 1) << s;
        EXPECT_TRUE(grid.IsWalkable(int(tx), int(tz))) << "never through the wall: " << s;
        EXPECT_EQ(mode, 1u);
        // The destination becomes the expected start of the next message, so a skipped or repeated
        // announcement breaks the chain.
        x = int(tx);
        z = int(tz);
    }
    EXPECT_EQ(x, 10);
    EXPECT_EQ(z, 4);
}

TEST_F(Movement, WithoutAPathAnotherPlayerJumpsAndTheLocalPlayerStays) {
    for (int z = 0; z < int(kSize); ++z) Wall(8, z);
    grid.Build(walk.data(), kSize, kSize);
    CCharacter other;
    other.PlaceAt({6, 0, 4});
    // The wall now covers the whole column, so no path exists. WalkTo returns 1 in both cases: the
    // result does not tell whether the character moved.
    EXPECT_EQ(other.WalkTo({10, 0, 4}), 1);
    EXPECT_FLOAT_EQ(other.tilePos.x, 10.0f);
    EXPECT_EQ(grid.OccupantCount(10, 4), 1);
    EXPECT_EQ(grid.OccupantCount(6, 4), 0) << "the old tile is given up";
    CCharacter me;
    Local(me, 6, 6);
    EXPECT_EQ(me.WalkTo({10, 0, 6}), 1);
    EXPECT_FLOAT_EQ(me.tilePos.x, 6.0f);
    EXPECT_EQ(grid.OccupantCount(6, 6), 0) << "the local player holds no tile";
}

TEST_F(Movement, FreeNeighboursAreTriedInTheirOrder) {
    struct Row {
        // The taken tiles are listed clockwise from north, which is z - 1. With the first seven
        // taken, only north-west (4, 4) is left.
        const char* name;
        std::vector<std::pair<int, int>> taken;
        float x, z;
    };
    const Row kRows[] = {
        {"north first", {}, 5, 4},
        {"then north-east", {{5, 4}}, 6, 4},
        {"all but the last taken", {{5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}}, 4, 4},
        {"none free: the own tile", {{5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}, {4, 4}}, 5, 5},
    };
    for (const Row& r : kRows) {
        grid.Build(walk.data(), kSize, kSize);
        for (auto [x, z] : r.taken) grid.Occupy({float(x), 0, float(z)});
        CCharacter c;
        // The position is written straight into the field without PlaceAt, so the grid does not
        // count this character as an occupant of (5, 5).
        c.tilePos = {5, 0, 5};
        Vector3 out;
        c.FindFreeNeighbour(&out);
        EXPECT_FLOAT_EQ(out.x, r.x) << r.name;
        EXPECT_FLOAT_EQ(out.z, r.z) << r.name;
    }
}

TEST_F(Movement, AWalkDoesNotEndOnSomebodysTile) {
    CCharacter me;
    Local(me, 5, 5);
    me.MoveTo({5, 0, 6});
    me.action = 2;
    // The tile is taken only after the step toward it has begun. When the step ends, the search
    // starts from (5, 6) and finds its north neighbour (5, 5) free, since a local player holds no
    // tile.
    grid.Occupy({5, 0, 6});
    FrameSeconds = 0.6f;
    me.Update();
    EXPECT_EQ(me.action, 2u);
    EXPECT_FLOAT_EQ(me.destTile.x, 5.0f);
    EXPECT_FLOAT_EQ(me.destTile.z, 5.0f) << "on to the first free neighbour";
}

// The held button walks toward the ground behind what the depth buffer saw.
struct HeldCase {
    const char* name;
    Vector3 eye;
    Vector3 underCursor;   // render coordinates, z mirrored: world z = -render z
    bool monsterThere;
    float x, z;            // the tile walked toward
};
// The ray is followed from the eye through the point seen down to height 0. For the roof it drops
// 1000 while x grows by 1200, so it lands at x 4600, and 4600 / 400 = 11.5 is tile 11. At equal
// heights it has no landing point.
const HeldCase kHeldCases[] = {
    {"a roof: the ground behind it", {2200, 2000, -2200}, {3400, 1000, -2200}, false, 11, 5},
    {"the ground itself", {2200, 2000, -2200}, {4200, 0, -2200}, false, 10, 5},
    {"a monster keeps the point seen", {2200, 2000, -2200}, {3400, 1000, -2200}, true, 8, 5},
    {"a ray along the ground keeps the point seen", {2200, 1000, -2200}, {3400, 1000, -2200}, false, 8, 5},
};

TEST_F(Movement, TheHeldButtonWalksTowardTheGroundUnderTheCursor) {
    InputDevice = std::make_unique<CInputDevice>();
    for (const HeldCase& c : kHeldCases) {
        Camera.eye = c.eye;
        scene.underCursor = c.underCursor;
        scene.monsterTile = c.monsterThere;
        // 0.0025 is one tile per 400 units, and z changes sign between render and world
        // coordinates: (3400, -2200) becomes tile (8, 5).
        scene.monsterX = int(c.underCursor.x * 0.0025f);
        scene.monsterZ = int(-c.underCursor.z * 0.0025f);
        CCharacter me;
        Local(me, 4, 5);
        me.MoveTo({5, 0, 5});
        me.action = 2;
        InputDevice->mouseFlags = kMouseLeftHeld;
        FrameSeconds = 0.6f;
        me.Update();
        ASSERT_TRUE(me.waypoints) << c.name;
        // An empty waypoint list means the step under way already leads to the last tile, so
        // destTile is then the end of the path.
        const Vector3 end = me.waypoints->empty() ? me.destTile : me.waypoints->back();
        EXPECT_FLOAT_EQ(end.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(end.z, c.z) << c.name;
    }
    InputDevice.reset();
}

}  // namespace
