#include "scenes/CGameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "platform/Window.h"
#include "support/MessageBoxes.h"
#include "world/CMyCharacter.h"

namespace {

std::vector<uint8_t> Frame(const std::vector<uint8_t>& payload) {
    ByteWriter out;
    out.U16(kFrameStart);
    out.U16(uint16_t(payload.size() + 6));
    out.Bytes(payload.data(), payload.size());
    out.U16(kFrameEnd);
    return out.Data();
}

std::vector<uint8_t> Payload(uint16_t type, std::vector<uint8_t> body = {}) {
    std::vector<uint8_t> p{uint8_t(type), uint8_t(type >> 8)};
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

// An enter-game reply: result, id 7, tile (12, 34), 2026-01-31 23:59:50, stance 0, snow off.
std::vector<uint8_t> EnterReply(uint8_t result, uint8_t month = 1, uint8_t day = 31) {
    ByteWriter b;
    b.U16(0x3E9);
    b.U8(result);
    b.U16(7);
    b.U16(12);
    b.U16(34);
    b.U16(2026);
    for (uint8_t v : {month, day, uint8_t(23), uint8_t(59), uint8_t(50), uint8_t(0), uint8_t(0), uint8_t(0)}) b.U8(v);
    return b.Data();
}

bool QuitWasPosted() {
    window::Message m;
    bool posted = false;
    while (window::PeekMessage(m))
        if (m.message == window::WM_QUIT) posted = true;
    return posted;
}

// A scene that is not initialised (no server, no region): the dispatcher and the clock only.
class GameScene : public ::testing::Test {
protected:
    void SetUp() override {
        TextScript = std::make_unique<CTextScript>();
        for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
        LocalPlayer = std::make_unique<CMyCharacter>();
        NetClient.Close();
        NetClient.SetOutgoingSink([this](const uint8_t* f, size_t n) { sent.emplace_back(f, f + n); });
        CGameScene::ClockAccumulator = 0;
        QuitWasPosted();
    }
    void TearDown() override {
        NetClient.Close();
        NetClient.SetOutgoingSink({});
        LocalPlayer.reset();
        TextScript.reset();
        QuitWasPosted();
    }
    void Queue(const std::vector<uint8_t>& payload) {
        const std::vector<uint8_t> f = Frame(payload);
        NetClient.ReceiveBytesForTests(f.data(), f.size());
    }
    std::string Notice() const { return scene.notices.timedLine[0].text; }

    CGameScene scene;
    std::vector<std::vector<uint8_t>> sent;
};

// ---------------------------------------------------------------------------------------------
// The frame rule.

struct FrameRuleCase {
    const char* name;
    std::vector<std::vector<uint8_t>> queue;
    std::vector<size_t> leftAfterEachFrame;
};

std::vector<std::vector<uint8_t>> Repeat(const std::vector<uint8_t>& p, int n) { return std::vector<std::vector<uint8_t>>(size_t(n), p); }

std::vector<std::vector<uint8_t>> Cat(std::vector<std::vector<uint8_t>> a, const std::vector<std::vector<uint8_t>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<uint8_t> kLevel = Payload(0x7D0, {10, 0, 20, 0});   // ordinary: energy
const std::vector<uint8_t> kEnd = Payload(0x645, {1, 0, 0, 0, 2, 0, 0, 0});   // END: experience

const FrameRuleCase kFrameRules[] = {
    {"60 ordinary packets: 50, then 10", Repeat(kLevel, 60), {10, 0}},
    {"an END type first: that one alone", Cat({kEnd}, Repeat(kLevel, 5)), {5, 0}},
    {"an END type as the third: three", Cat(Cat(Repeat(kLevel, 2), {kEnd}), Repeat(kLevel, 4)), {4, 0}},
    {"unknown types count toward the 50", Repeat(Payload(0x1234, {1, 2}), 55), {5, 0}},
    {"a short END packet is dropped and does not end the frame", Cat({Payload(0x645, {1})}, Repeat(kLevel, 3)), {0}},
};

class FrameRule : public GameScene, public ::testing::WithParamInterface<FrameRuleCase> {};

TEST_P(FrameRule, HandlesAtMostFiftyAndStopsAfterAnEndType) {
    for (const auto& p : GetParam().queue) Queue(p);
    for (size_t left : GetParam().leftAfterEachFrame) {
        scene.ProcessPackets();
        EXPECT_EQ(NetClient.PacketCount(), left);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FrameRule, ::testing::ValuesIn(kFrameRules),
                         [](const auto& info) {
                             std::string s;
                             for (const char* c = info.param.name; *c; ++c) s += std::isalnum(uint8_t(*c)) ? *c : '_';
                             return s;
                         });

// ---------------------------------------------------------------------------------------------
// The enter-game exchange.

TEST_F(GameScene, EnterRequestIsTwentyFourBytesOfVersionNameMapAndTicket) {
    LocalPlayer->record.SetName("Hwarang");
    LocalPlayer->mapNumber = 2;
    LoginTicket = 0x11223344;
    scene.SendEnterGameRequest();
    ASSERT_EQ(sent.size(), 1u);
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
}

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
    GameClock from, to;
};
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
    ResetFrameTimeForTests();
}

INSTANTIATE_TEST_SUITE_P(Rows, Clock, ::testing::ValuesIn(kClocks));

// ---------------------------------------------------------------------------------------------
// Hostile packets: nothing read out of bounds (the sanitizers watch), nothing half-applied.

struct HostileCase {
    const char* name;
    std::vector<uint8_t> payload;
    std::string notice;   // what notice line 0 shows afterwards
};

std::vector<uint8_t> SystemNotice(uint8_t kind, uint8_t n, size_t sentBytes) {
    std::vector<uint8_t> p = Payload(0x73B, {kind, n});
    p.insert(p.end(), sentBytes, 'a');
    return p;
}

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

// Every row's packet one byte short of its minimum is dropped whole: no value of the player, the
// scene or the clock changes, and no notice shows.
TEST_F(GameScene, EveryTypeOneByteShortIsDroppedWhole) {
    LocalPlayer->record.level = 40;
    LocalPlayer->record.equipment[0].durability = 5;
    for (const CGameScene::PacketRow& row : CGameScene::PacketTable()) {
        if (row.minLength <= 2) continue;   // a bare type has nothing to cut
        const CharacterRecord before = LocalPlayer->record;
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
    Queue(Payload(0x72C, {3, 0, 0}));
    Queue(Payload(0x72C, {17, 9, 0}));
    scene.ProcessPackets();
    EXPECT_EQ(LocalPlayer->record.moogong[3], 0);
    EXPECT_EQ(LocalPlayer->record.activeMoogongSlot, 0);
    EXPECT_EQ(LocalPlayer->record.stanceMoogongSlot, 0);
    EXPECT_EQ(LocalPlayer->record.moogong[17], 9);
}

struct DurabilityCase { const char* name; uint8_t slot; uint16_t before, after; };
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
    const size_t index = slot >= 1 && slot <= 10 ? slot - 1u : (slot == 0 ? 0u : 9u);
    LocalPlayer->record.equipment[index].durability = GetParam().before;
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
    Queue(Payload(0x7D3, {12}));
    scene.ProcessPackets();
    EXPECT_EQ(LocalPlayer->record.level, 12);
    EXPECT_EQ(LocalPlayer->record.freeStatPoints, 11);
}

TEST_F(GameScene, PkValueNoticeTellsTheDirectionOfTheChange) {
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
    LocalPlayer->record.level = 40;
    scene.OnKeyDown(0x57);
    scene.Update();
    EXPECT_EQ(LocalPlayer->pkMode, 0);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
