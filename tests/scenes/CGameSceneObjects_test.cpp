/*
 * Feeds server packets to a game scene and checks what becomes of the world's objects, the player
 * and the frames sent back. A test queues packets, lets ProcessPackets work through them, then
 * reads the object lists or the captured replies. SceneObjects prepares a walk grid and the sample
 * tables; the map-change and attack fixtures build on it, one with region files on disk, the other
 * with an armed player beside a monster. Attacks and walks advance only when a test runs the
 * frames by hand. The player, tables, active grid and frame time are globals, so set-up and
 * tear-down must stay paired.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/FrameTime.h"
#include "scenes/GameSceneFixture.h"
#include "support/MessageBoxes.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/loopback/WorldPackets.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CDropItem.h"
#include "world/CMonster.h"
#include "world/CNpc.h"
#include "world/CWorldMap.h"

namespace {

// A payload of a type, an id and the rest of its body.
std::vector<uint8_t> Ids(uint16_t type, uint16_t id, std::vector<uint8_t> rest = {}) {
    // The id goes low byte first: 40 becomes 28 00, and the rest follows directly behind it.
    std::vector<uint8_t> body{uint8_t(id), uint8_t(id >> 8)};
    body.insert(body.end(), rest.begin(), rest.end());
    return Payload(type, body);
}

// The scene over the sample tables with its 32 x 32 walk grid open and active, the player on (5, 5).
class SceneObjects : public GameScene {
protected:
    // The base fixture comes first because it supplies the player used below; the tables must be
    // loaded before any packet creates an object from them.
    void SetUp() override {
        GameScene::SetUp();
        ASSERT_TRUE(TableMgr.LoadAll(SampleTableSource(MakeSampleTables())));
        // 1 marks a walkable tile and 0 a wall. The grid reads this vector in place, so a test may
        // put up walls after Build, but the vector must not be resized or freed while the grid is
        // in use.
        walk.assign(32 * 32, 1);
        scene.grid.Build(walk.data(), 32, 32);
        SetActiveGrid(&scene.grid);
        LocalPlayer->id = 7;
        LocalPlayer->isLocal = 1;
        LocalPlayer->PlaceAt({5, 0, 5});
        scene.objects.SetPlayer(LocalPlayer.get());
    }
    // The objects go first, while the grid they occupy is still active and the tables are still
    // loaded; the base fixture is taken down last.
    void TearDown() override {
        scene.objects.ClearCharacters();
        scene.objects.ClearNpcs();
        scene.objects.ClearMonsters();
        scene.groundItems.Clear();
        SetActiveGrid(nullptr);
        TableMgr.FreeAll();
        GameScene::TearDown();
    }
    // Money is an ordinary item slot with a reserved id, and its count is the amount.
    static ItemSlot Money(uint32_t count) {
        ItemSlot s;
        s.itemId = ItemSlot::kMoneyId;
        s.count = count;
        return s;
    }
    static std::string Hex(const std::vector<uint8_t>& frame) {
        std::string s;
        // Four head bytes and two tail bytes are left out, so an 8-byte frame prints only bytes 4
        // and 5. Writing i + 2 < size instead of i < size - 2 keeps a frame shorter than two bytes
        // from wrapping around.
        for (size_t i = 4; i + 2 < frame.size(); ++i) {   // the payload between head and tail
            // Four characters hold the longest piece: a space, two digits and the terminator.
            char b[4];
            std::snprintf(b, sizeof b, s.empty() ? "%02X" : " %02X", frame[i]);
            s += b;
        }
        return s;
    }
    std::vector<uint8_t> walk;
};

const std::vector<uint8_t> kOrdinary = Payload(0x7D0, {10, 0, 20, 0});   // energy: never ends a frame

// listed says whether monster 40 exists before the packet comes, and left is how many of the
// following packets must still be waiting after one pass.
struct EndCase {
    const char* name;
    bool listed;
    std::vector<uint8_t> packet;
    size_t left;   // of three ordinary packets behind it
};
const EndCase kEnds[] = {
    {"a death for a monster not listed lets the frame go on", false,
     Ids(0x57F, 40, {1}), 0},
    {"a hit on a monster not listed lets the frame go on", false,
     Ids(0x643, 40, {5, 0, 0, 0, 9, 0, 0, 0, 0, 0}), 0},
    {"a death for a listed monster ends the frame", true, Ids(0x57F, 40, {1}), 3},
    {"a hit on a listed monster ends the frame", true, Ids(0x643, 40, {5, 0, 0, 0, 9, 0, 0, 0, 0, 0}), 3},
    {"a ground item's removal always ends it", false, Ids(0x6A5, 3), 3},
};

class SceneObjectEnds : public SceneObjects, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SceneObjectEnds, OnlyAListedMonsterEndsTheFrame) {
    if (GetParam().listed) Queue(MonsterAppearPacket(40, 1, 9, 9, 50, 1));
    // This first pass puts the monster in the list, and the packet under test gets a pass of its
    // own. Its own frame end is then the only thing that can hold the others back.
    scene.ProcessPackets();
    Queue(GetParam().packet);
    for (int i = 0; i < 3; ++i) Queue(kOrdinary);
    scene.ProcessPackets();
    // The packet that ends the frame is itself consumed; with 3 left, none of those behind it has
    // been touched.
    EXPECT_EQ(NetClient.PacketCount(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Rows, SceneObjectEnds, ::testing::ValuesIn(kEnds));

TEST_F(SceneObjects, AppearsCreateOnceAndRefreshAfter) {
    CharacterAppearFields other;
    other.id = 30;
    other.x = 8;
    other.z = 8;
    CharacterAppearFields self = other;
    self.id = 7;   // the player's own id
    // Each object appears twice with changed values where that matters. Monster and NPC move to
    // the later tile, whereas the ground item keeps its first amount.
    for (const auto& p : {MonsterAppearPacket(40, 1, 9, 9, 50, 1), MonsterAppearPacket(40, 1, 10, 9, 50, 1),
                          NpcAppearPacket(50, 1, 3, 3, 1, "Smith"), NpcAppearPacket(50, 1, 4, 3, 1, "Smith"),
                          CharacterAppearPacket(other), CharacterAppearPacket(other), CharacterAppearPacket(self),
                          GroundItemAppearPacket(60, 5, 5, Money(10)), GroundItemAppearPacket(60, 6, 6, Money(20))})
        Queue(p);
    scene.ProcessPackets();
    ASSERT_EQ(scene.objects.Monsters().size(), 1u);
    EXPECT_EQ(scene.objects.FindMonster(40)->tilePos.x, 10.0f);
    ASSERT_EQ(scene.objects.Npcs().size(), 1u);
    EXPECT_EQ(scene.objects.FindNpc(50)->tilePos.x, 4.0f);
    // Three character packets leave one entry: the repeat refreshes id 30, and id 7 is the local
    // player, who is not listed among the others.
    EXPECT_EQ(scene.objects.Characters().size(), 1u);
    ASSERT_EQ(scene.groundItems.Count(), 1u);
    EXPECT_EQ(scene.groundItems.FindById(60)->item.count, 10u);   // a repeated appear changes nothing
}

TEST_F(SceneObjects, ResetClearsTheWorldButLeavesTheGroundItems) {
    Queue(MonsterAppearPacket(40, 1, 9, 9, 50, 1));
    Queue(NpcAppearPacket(50, 1, 3, 3, 1, "Smith"));
    Queue(GroundItemAppearPacket(60, 5, 5, Money(10)));
    // The reset comes last in the queue, so the three appears are handled before it and there is
    // something to clear.
    Queue(Payload(0x5DC, {4, 0, 4, 0, 100, 0, 0, 0}));
    scene.ProcessPackets();
    EXPECT_TRUE(scene.objects.Monsters().empty());
    EXPECT_TRUE(scene.objects.Npcs().empty());
    EXPECT_EQ(scene.groundItems.Count(), 1u);
    // Tile (9, 9) held the monster. It must be released with it, or the empty tile would go on
    // blocking walks.
    EXPECT_EQ(scene.grid.OccupantCount(9, 9), 0);
}

TEST_F(SceneObjects, PickUpAsksForEachItemUnderfootInListOrder) {
    Queue(GroundItemAppearPacket(0x0102, 5, 5, Money(10)));
    Queue(GroundItemAppearPacket(0x0A0B, 6, 5, Money(10)));   // a tile away: not asked for
    Queue(GroundItemAppearPacket(0x0304, 5, 5, Money(10)));
    scene.ProcessPackets();
    // Anything sent while the items appeared is dropped, so the count below covers the pick-up
    // alone.
    sent.clear();
    scene.PickUpItemsHere();
    ASSERT_EQ(sent.size(), 2u);
    // Low byte first, this reads type 0x0452, tile x 5, tile z 5 and item id 0x0102. The ids have
    // two different bytes so that swapped bytes would be noticed.
    EXPECT_EQ(Hex(sent[0]), "52 04 05 00 05 00 02 01");
    EXPECT_EQ(Hex(sent[1]), "52 04 05 00 05 00 04 03");
}

// One call asks for at most 20 items, so the last of the 21 on the tile gets no request.
TEST_F(SceneObjects, TwentyOneItemsUnderfootAskForTwenty) {
    for (uint16_t id = 1; id <= 21; ++id) Queue(GroundItemAppearPacket(id, 5, 5, Money(1)));
    scene.ProcessPackets();
    sent.clear();
    scene.PickUpItemsHere();
    EXPECT_EQ(sent.size(), 20u);
}

// walls holds x and z pairs that are closed before the search; from is the walker's tile, toward
// which the search goes.
struct LineCase {
    const char* name;
    std::vector<std::pair<int, int>> walls;
    Vector3 clicked, from, expected;
};
// The steep row shows the rounding: from (6, 9) to (5, 5) x changes by 1 / 4 a row, so at z 8 it
// is 5.75, which counts as tile 5. In the last row tiles 8, 7 and 6 are all closed, so no tile is
// left before the walker's own.
const LineCase kLines[] = {
    {"a free clicked tile is itself", {}, {10, 0, 5}, {5, 0, 5}, {10, 0, 5}},
    {"along x: the free tile nearest the clicked one", {{10, 5}, {9, 5}}, {10, 0, 5}, {5, 0, 5}, {8, 0, 5}},
    {"along z toward smaller z", {{5, 12}}, {5, 0, 12}, {5, 0, 5}, {5, 0, 11}},
    {"a diagonal steps both axes", {{9, 9}}, {9, 0, 9}, {5, 0, 5}, {8, 0, 8}},
    {"steep: z steps by one, x by the slope", {{6, 9}}, {6, 0, 9}, {5, 0, 5}, {5, 0, 8}},
    {"a line blocked up to the walker keeps the clicked tile", {{8, 5}, {7, 5}, {6, 5}}, {8, 0, 5}, {5, 0, 5},
     {8, 0, 5}},
};

class FreeCellOnLine : public SceneObjects, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FreeCellOnLine, WalksFromTheClickedTileTowardTheWalker) {
    // The cells are stored row by row, 32 to a row, so tile (10, 5) is cell 5 x 32 + 10 = 170.
    for (const auto& [x, z] : GetParam().walls) walk[size_t(z) * 32 + size_t(x)] = 0;
    Vector3 out;
    scene.LastFreeCellOnLine(&out, GetParam().clicked, GetParam().from);
    EXPECT_EQ(out.x, GetParam().expected.x);
    EXPECT_EQ(out.z, GetParam().expected.z);
}

INSTANTIATE_TEST_SUITE_P(Rows, FreeCellOnLine, ::testing::ValuesIn(kLines));

TEST_F(SceneObjects, AnOccupiedTileCountsAsBlockedOnTheLine) {
    // The tile's walk value stays 1 here; only the monster standing on it makes the search move on
    // to x 8.
    Queue(MonsterAppearPacket(40, 1, 9, 5, 50, 1));
    scene.ProcessPackets();
    Vector3 out;
    scene.LastFreeCellOnLine(&out, {9, 0, 5}, {5, 0, 5});
    EXPECT_EQ(out.x, 8.0f);
}

}  // namespace

namespace {

// The same over the sample game folder, whose regions the map change loads.
class MapChange : public SceneObjects {
protected:
    void SetUp() override {
        // The sample folder is put in place before anything else of the set-up, and a failure
        // stops here rather than as a misleading map error later.
        ASSERT_TRUE(PutSampleData(dir.Path()));
        SceneObjects::SetUp();
        LocalPlayer->mapNumber = 1;
        Queue(MonsterAppearPacket(40, 1, 9, 9, 50, 1));
        Queue(GroundItemAppearPacket(60, 5, 5, Money(10)));
        scene.ProcessPackets();
        // The requests of the set-up are dropped so that the tests count only what the map change
        // sends.
        sent.clear();
    }
    ScratchDir dir;
    MessageBoxes boxes;
};

TEST_F(MapChange, ReloadTellsTheServerTheMapAndKeepsTheGroundItems) {
    scene.menus.OpenMenu(17);   // the map window
    // ready is raised first so that its fall to 0 can be put down to the map change.
    scene.ready = 1;
    // An argument of 0 means the current map again: map 1 is reloaded and its number goes out as
    // 01 00 behind type 0x03FC.
    scene.ChangeMap(0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "FC 03 01 00");
    EXPECT_EQ(scene.ready, 0u);
    EXPECT_TRUE(scene.objects.Monsters().empty());
    EXPECT_EQ(scene.groundItems.Count(), 1u);
    EXPECT_EQ(scene.menus.currentMenu, 17);   // closed for the load, opened again after it
    // Only a box about the failed map load counts against the test; other boxes may appear.
    for (const std::string& b : boxes.Shown()) EXPECT_EQ(b.find("MapLoadfailed"), std::string::npos) << b;
}

TEST_F(MapChange, AnotherMapIsLoadedWithoutARequest) {
    scene.ChangeMap(3);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(LocalPlayer->mapNumber, 3);
    // The walk grid must be rebuilt with the new map, or its width would still be the 32 of the
    // set-up.
    EXPECT_EQ(scene.map.CellsWide(), scene.grid.Width());
    for (const std::string& b : boxes.Shown()) EXPECT_EQ(b.find("MapLoadfailed"), std::string::npos) << b;
}

TEST_F(MapChange, AFailedLoadShowsItsBoxAndQuits) {
    // Removing one of map 2's region files beforehand is what makes the load fail.
    platform::files::DeleteFile(CWorldMap::RegionFilePath(2, 1));
    scene.ChangeMap(2);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back(), "error: MapLoadfailed");   // after the loader's own report
    EXPECT_TRUE(QuitWasPosted());
}

}  // namespace

namespace {

// The player of kind 1 in combat mode, monster 40 on the tile east of it (or farther east).
class Attack : public SceneObjects {
protected:
    // Both the kind number and its table row are set, since the attack needs them to agree: kind 1
    // is row 0. The default x of 6 is the tile next to the player at 5.
    void ArmPlayerBesideMonster(uint16_t monsterX = 6) {
        LocalPlayer->record.kind = 1;
        LocalPlayer->record.school = 1;
        LocalPlayer->kindRecord = TableMgr.GetChar(0);
        LocalPlayer->combatMode = 1;
        Queue(MonsterAppearPacket(40, 1, monsterX, 5, 50, 1));
        scene.ProcessPackets();
    }
    // The step requests sent, each as its start and destination tiles.
    std::vector<std::array<int, 4>> Steps() const {
        std::vector<std::array<int, 4>> out;
        for (const auto& f : sent) {
            // Frames that are too short or of another type than 0x044D are passed over. The size
            // test comes first, so the reads up to byte 13 stay inside the frame.
            if (f.size() < 17 || f[4] != 0x4D || f[5] != 0x04) continue;
            auto at = [&](size_t i) { return int(f[i]) | int(f[i + 1]) << 8; };
            // A step from tile (5, 5) to (6, 5) comes out as 5, 5, 6, 5.
            out.push_back({at(6), at(8), at(10), at(12)});
        }
        return out;
    }
    // The player's frames, with the lists', until `done` holds (whether it did); `wideStep` is set
    // once a step spans more than one tile.
    bool UpdateUntil(const std::function<bool()>& done, int frames, bool& wideStep) {
        // The span is checked before the stop condition, so the final frame counts too. The flag
        // is only ever raised here, so a caller starts it at false and may carry it through
        // several calls.
        for (int i = 0; i < frames; ++i) {
            LocalPlayer->Update();
            scene.objects.UpdateAll();
            const CMyCharacter& p = *LocalPlayer;
            wideStep |= std::fabs(p.destTile.x - p.tilePos.x) > 1.0f || std::fabs(p.destTile.z - p.tilePos.z) > 1.0f;
            if (done()) return true;
        }
        return false;
    }
};

// The click starts an attack whose hit frames report the monster and make it flinch.
TEST_F(Attack, ClickedMonsterInReachIsAttackedAndReported) {
    FrameSeconds = 0.02f;
    ArmPlayerBesideMonster();
    CMonster* m = scene.objects.FindMonster(40);
    ASSERT_TRUE(m);
    sent.clear();
    LocalPlayer->ClickMonster(m);
    ASSERT_FALSE(sent.empty());
    // The click itself sends the first request at once, before any frame has run.
    EXPECT_EQ(Hex(sent[0]), "4F 04 01 00 00 00 00");
    EXPECT_EQ(LocalPlayer->targetId, 40);
    bool reported = false;
    // The limit of 200 frames, 4 seconds at 0.02 each, turns an attack that never hits into a
    // failure instead of an endless loop.
    for (int i = 0; i < 200 && !reported; ++i) {
        LocalPlayer->Update();
        // The report is type 0x045A, the byte 02 and the monster's id, 40, as 28 00.
        for (const auto& f : sent) reported |= Hex(f) == "5A 04 02 28 00";
    }
    EXPECT_TRUE(reported);
    EXPECT_GE(m->bloodFrame, 1.0f);
    platform::frametime::ResetFrameTimeForTests();
}

struct ApproachCase {
    const char* name;
    uint16_t monsterX;   // the player stands on (5, 5)
};
// The player stops on the tile before the monster, so a monster at x takes x - 6 steps: 1, 2 and 3
// for these rows.
const ApproachCase kApproaches[] = {
    {"two tiles off: one step, then the attack on arrival", 7},
    {"three tiles off: aimed again after the first step", 8},
    {"four tiles off: the re-aimed walk takes one tile a step", 9},
};

class Approach : public Attack, public ::testing::WithParamInterface<ApproachCase> {};

// A monster out of reach is walked up to a step at a time, each step announced once, and the attack
// that starts on arrival goes on: the walk's end does not stand the player down.
TEST_P(Approach, AClickedMonsterOutOfReachIsWalkedUpToAndAttackedOnArrival) {
    FrameSeconds = 0.05f;
    const uint16_t x = GetParam().monsterX;
    ArmPlayerBesideMonster(x);
    sent.clear();
    LocalPlayer->ClickMonster(scene.objects.FindMonster(40));
    // Action 2 is walking and 3 attacking; an action of 1 is the player standing still.
    EXPECT_EQ(LocalPlayer->action, 2u);
    bool wide = false;
    ASSERT_TRUE(UpdateUntil([] { return LocalPlayer->action == 3; }, 400, wide)) << "the attack starts on arrival";
    EXPECT_FALSE(wide) << "no step spans two tiles";
    EXPECT_EQ(LocalPlayer->tilePos.x, float(x - 1));
    const std::vector<std::array<int, 4>> steps = Steps();
    ASSERT_EQ(steps.size(), size_t(x - 6)) << "one request a step, none more";
    // Each request must start where the last one ended. For a monster at 8 the steps are 5 to 6
    // and then 6 to 7, both on row 5.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], (std::array<int, 4>{int(5 + i), 5, int(6 + i), 5})) << "step " << i;
    bool hit = false;
    auto reported = [&] {
        for (const auto& f : sent) hit |= Hex(f) == "5A 04 02 28 00";
        return hit;
    };
    // A second run of frames shows that the attack lasts beyond its start; the step count below
    // must not have grown meanwhile.
    EXPECT_TRUE(UpdateUntil(reported, 200, wide)) << "the attack goes on to its hit frame";
    EXPECT_EQ(LocalPlayer->action, 3u);
    EXPECT_EQ(Steps().size(), size_t(x - 6));
    platform::frametime::ResetFrameTimeForTests();
}

INSTANTIATE_TEST_SUITE_P(Table, Approach, ::testing::ValuesIn(kApproaches),
                         [](const auto& row) { return RowName(row.param.name); });

// After a right click the step's end aims again at a living targeted character: without a type-14
// stance skill nothing is cast, and the player stands where the step ended instead of walking on.
TEST_F(Attack, ARightClickedTargetCharacterStopsTheWalkAtTheStepsEnd) {
    FrameSeconds = 0.05f;
    ArmPlayerBesideMonster();
    // The set-up's monster is removed again, as only the armed player is wanted and the target is
    // to be a character.
    scene.objects.ClearMonsters();
    CharacterAppearFields other;
    other.id = 300;
    other.kind = 2;
    other.x = 10;
    other.z = 5;
    other.name = "Target";
    Queue(CharacterAppearPacket(other));
    scene.ProcessPackets();
    ASSERT_TRUE(scene.objects.FindCharacter(300));
    sent.clear();
    ASSERT_EQ(LocalPlayer->WalkTo({8, 0, 5}), 1);
    // The target and click mode are set after WalkTo, so the walk is already under way, and the
    // step's end finds them as a right click would leave them.
    LocalPlayer->targetId = 300;
    LocalPlayer->clickMode = 2;
    bool wide = false;
    ASSERT_TRUE(UpdateUntil([] { return LocalPlayer->action != 2; }, 400, wide));
    EXPECT_EQ(LocalPlayer->action, 1u);
    EXPECT_EQ(LocalPlayer->tilePos.x, 6.0f) << "the first step's end";
    // The condition never holds, so all 100 frames run; they give a wrongly resumed walk time to
    // show itself.
    UpdateUntil([] { return false; }, 100, wide);
    EXPECT_EQ(LocalPlayer->tilePos.x, 6.0f);
    EXPECT_EQ(Steps().size(), 1u) << "no step after the first";
    platform::frametime::ResetFrameTimeForTests();
}

TEST_F(Attack, AttackEndsOnceTheMonsterIsDead) {
    FrameSeconds = 0.05f;
    ArmPlayerBesideMonster();
    LocalPlayer->ClickMonster(scene.objects.FindMonster(40));
    Queue(Ids(0x57F, 40, {1}));
    // The death is handled before any attack frame runs, so the player has to notice it while
    // attacking.
    scene.ProcessPackets();
    sent.clear();
    for (int i = 0; i < 200 && LocalPlayer->action == 3; ++i) {
        LocalPlayer->Update();
        scene.objects.UpdateAll();
    }
    EXPECT_EQ(LocalPlayer->action, 1u);
    int stops = 0;
    // The stop request carries no body, only its type 0x044C. It must go out once, not on every
    // frame after the death.
    for (const auto& f : sent) stops += Hex(f) == "4C 04";
    EXPECT_EQ(stops, 1);
    // -1 stands for no target, so the dead monster's id is not kept.
    EXPECT_EQ(LocalPlayer->targetId, -1);
    platform::frametime::ResetFrameTimeForTests();
}

}  // namespace
