/*
 * Covers the rules the local player applies before acting: switching PK modes, who may be
 * attacked, title grades from fame, and whether a skill may start or go on. Actions leave two
 * traces in the scene recorder, notices shown and payloads sent, and most tests compare both. The
 * clock is a plain variable read through a hook, so timed changes are tested by adding
 * milliseconds to it. Skill tests load a small table of their own, in which a skill's number is
 * its position counted from 1.
 */
#include "world/CMyCharacter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "platform/System.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleTables.h"
#include "world/SceneRecorder.h"
#include "world/TitleGrade.h"

namespace {

// The local player with its notices, its sent payloads and a clock the test turns.
class LocalPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetClient.Close();
        platform::sys::SetTickCountHook([this] { return now; });
    }
    // The hook captures this fixture, so it must be cleared before the fixture is destroyed.
    void TearDown() override { platform::sys::SetTickCountHook({}); }
    // The last notice shown: "line N", a formatted text, or "" for none.
    std::string Notice() const {
        // Searches from the newest call back. The longer prefix is tested first, because a "notice
        // text " entry also begins with "notice ". The offsets 12 and 7 are the prefix lengths.
        for (auto it = scene.calls.rbegin(); it != scene.calls.rend(); ++it) {
            if (it->rfind("notice text ", 0) == 0) return it->substr(12);
            if (it->rfind("notice ", 0) == 0) return "line " + it->substr(7);
        }
        return "";
    }

    SceneRecorder scene;
    CMyCharacter player;
    // Refers to the recorder's list and does not copy it, so it shows payloads as they are sent.
    // The scene is declared above and is therefore built first.
    std::vector<std::string>& sent = scene.sent;
    uint32_t now = 1000;
};

using Sent = std::vector<std::string>;

// Level 30 is the first that may switch, so at 29 the mode stays 0 and nothing is sent.
TEST_F(LocalPlayerTest, BelowLevelThirtyTheKeyOnlyShowsLineEleven) {
    player.record.level = 29;
    player.SetPkMode(1);
    EXPECT_EQ(Notice(), "line 11");
    EXPECT_EQ(player.pkMode, 0);
    EXPECT_TRUE(sent.empty());
}

struct PkTimerCase {
    const char* name;
    uint32_t start;   // the tick when W is pressed
};
// The second start is 4096 ms before the 32-bit counter returns to 0, so the 30 seconds run across
// the wrap. The elapsed time comes out right only as an unsigned difference.
const PkTimerCase kPkTimers[] = {
    {"from an ordinary tick", 1000},
    {"across the tick counter's wrap", 0xFFFFF000u},
};

class PkTimer : public LocalPlayerTest, public ::testing::WithParamInterface<PkTimerCase> {};

TEST_P(PkTimer, TurningOnTakesThirtySecondsAndTellsTheServerBothSteps) {
    now = GetParam().start;
    player.record.level = 30;
    player.SetPkMode(1);
    EXPECT_EQ(sent, (Sent{"37 07 01"}));
    EXPECT_EQ(Notice(), "line 12");
    // One millisecond short of 30000 must change nothing; the next one completes the switch.
    now += 29999;
    player.UpdatePkTimer();
    EXPECT_EQ(player.pkMode, 1);
    now += 1;
    player.UpdatePkTimer();
    EXPECT_EQ(player.pkMode, 2);
    EXPECT_EQ(sent, (Sent{"37 07 01", "37 07 02"}));
    EXPECT_EQ(Notice(), "line 6");
    // Reaching mode 2 also clears the start tick, so a later update finds no switch under way.
    EXPECT_EQ(player.pkModeTick, 0u);
    now += 100000;
    player.UpdatePkTimer();   // mode 2 is settled
    EXPECT_EQ(sent.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Rows, PkTimer, ::testing::ValuesIn(kPkTimers));

// Request 1 is the W key and 2 the K key. Mode 0 is off; 1, 2 and 3 are turning on, on and turning
// off for the first kind, and 4, 5 and 6 the same for the second.
struct PkKeyCase {
    const char* name;
    uint8_t mode;
    int request;
    uint8_t newMode;
    std::string notice;
    bool sends;
};
// A key of the other kind is refused with a notice only: the mode stays and nothing is sent. The
// matching key reverses a switch under way, so mode 1 goes back to 0 and mode 3 back to 2.
const PkKeyCase kPkKeys[] = {
    {"K while on in the first kind", 2, 2, 2, "line 15", false},
    {"K while turning on the first kind", 1, 2, 1, "line 15", false},
    {"W while turning on turns back off", 1, 1, 0, "line 14", true},
    {"W while on starts turning off", 2, 1, 3, "line 16", true},
    {"W while turning off turns back on", 3, 1, 2, "line 17", true},
    {"W in the second kind", 5, 1, 5, "line 19", false},
    {"K from off starts the second kind", 0, 2, 4, "line 13", true},
    {"K while turning on the second kind", 4, 2, 0, "line 14", true},
    {"K while on in the second kind", 5, 2, 6, "line 16", true},
    {"K while turning the second kind off", 6, 2, 5, "line 20", true},
};

class PkKeys : public LocalPlayerTest, public ::testing::WithParamInterface<PkKeyCase> {};

TEST_P(PkKeys, FollowTheModeTable) {
    const PkKeyCase& c = GetParam();
    player.record.level = 40;
    player.pkMode = c.mode;
    player.SetPkMode(c.request);
    EXPECT_EQ(player.pkMode, c.newMode) << c.name;
    EXPECT_EQ(Notice(), c.notice) << c.name;
    // The last payload byte is the new mode, so the text can be built from it as long as modes
    // stay a single digit.
    const Sent expected = c.sends ? Sent{"37 07 0" + std::to_string(c.newMode)} : Sent{};
    EXPECT_EQ(sent, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, PkKeys, ::testing::ValuesIn(kPkKeys));

struct HostileCase {
    const char* name;
    uint8_t attackerMode, targetMode;
    int32_t targetPk;
    bool hostile;
};
// The attacker's mode picks the rule, so the relation is not symmetric. With mode 0, a target in
// mode 4 or with a PK value may be attacked, but one in mode 1 may not. With mode 1 the target's
// mode counts and its PK value does not; with mode 2 a PK value is enough.
const HostileCase kHostility[] = {
    {"off: a peaceful player is safe", 0, 0, 0, false},
    {"off: a player with a PK value may be attacked", 0, 0, 1, true},
    {"off: a player of the second kind may be attacked", 0, 4, 0, true},
    {"off: a player turning the first kind on is safe", 0, 1, 0, false},
    {"turning on: any player in a PK mode", 1, 2, 0, true},
    {"turning on: not a peaceful one with a PK value", 1, 0, 7, false},
    {"on: a PK value is enough", 2, 0, 7, true},
    {"second kind turning on: never", 4, 5, 9, false},
    {"second kind turning off: never", 6, 5, 9, false},
    {"second kind on: always", 5, 0, 0, true},
    {"a mode above 6: always", 9, 0, 0, true},
};

class Hostility : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostility, FollowsTheAttackersMode) {
    CCharacter a, b;
    a.pkMode = GetParam().attackerMode;
    b.pkMode = GetParam().targetMode;
    b.record.pkValue = GetParam().targetPk;
    EXPECT_EQ(IsCharacterHostile(a, b), GetParam().hostile) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Rows, Hostility, ::testing::ValuesIn(kHostility));

struct GradeCase { uint32_t fame; uint8_t grade; };
// Pairs sit on both sides of a threshold: 992 gives grade 0 and 993 grade 1, and 775802843 is the
// first fame with grade 13. A signed comparison would put 2147483648 below every threshold and
// give 0.
const GradeCase kGrades[] = {
    {0, 0}, {992, 0}, {993, 1}, {101502055, 8}, {101502056, 9}, {775802842, 12}, {775802843, 13},
    {2147483648u, 13},   // negative as a signed value: compared unsigned it is past every threshold
    {0xFFFFFFFFu, 13},
};

class TitleGrade : public ::testing::TestWithParam<GradeCase> {};

TEST_P(TitleGrade, CountsTheThresholdsReachedUnsigned) {
    EXPECT_EQ(GetTitleGrade(GetParam().fame), GetParam().grade) << GetParam().fame;
}

INSTANTIATE_TEST_SUITE_P(Rows, TitleGrade, ::testing::ValuesIn(kGrades));

// ---------------------------------------------------------------------------------------------
// Skill checks against tables of the test's own skills.

class SkillChecks : public LocalPlayerTest {
protected:
    void SetUp() override {
        LocalPlayerTest::SetUp();
        SampleTables tables = MakeSampleTables();
        auto skill = [](uint8_t type, uint8_t weaponType, uint16_t cost) {
            MoogongSkillRecord r;
            r.name = "test";
            r.type = type;
            r.weaponType = weaponType;
            r.energyCost = cost;
            return r;
        };
        // The table starts at skill 1, so these are skills 1 to 5, given as type, weapon type and
        // energy cost.
        tables.moogongSkills = {skill(15, 1, 100), skill(14, 0, 0), skill(8, 0, 0), skill(7, 0, 10), skill(7, 3, 10)};
        weaponType = tables.items[kSampleSword - 1].weaponType;
        weaponId = kSampleSword;
        // Skill 5 takes the sword's own weapon type in place of the 3 above, so the match holds
        // whatever type the sample sword has.
        tables.moogongSkills[4].weaponType = weaponType;
        ASSERT_TRUE(WriteSampleTables(dir.Path(), tables));
        ASSERT_TRUE(TableMgr.LoadAll());
    }
    // TableMgr is global, so the test's tables are freed before another test can meet them.
    void TearDown() override {
        TableMgr.FreeAll();
        LocalPlayerTest::TearDown();
    }
    ScratchDir dir;
    uint8_t weaponType = 0;
    uint16_t weaponId = 0;
};

struct SkillCase {
    const char* name;
    uint16_t skill;
    uint8_t level;
    int16_t energy, energyMax;
    bool armed;
    bool allowed;
    std::string notice;
};
// Notice 5 goes with too little energy, 3 with the wrong or no weapon and 2 with a full pool. Type
// 14 has a cost of 0 in its record yet needs 10 at level 39 and 12 at level 45, so its need
// follows the level. Some refusals are silent: an unknown skill number, and a type 7 skill whose
// weapon type is 0.
const SkillCase kSkills[] = {
    {"skill 0 is no skill", 0, 50, 500, 500, true, false, ""},
    {"a number past the table", 900, 50, 500, 500, true, false, ""},
    {"type 15 at level 50 with 150 needs 180", 1, 50, 150, 200, true, false, "line 5"},
    {"type 15 at level 50 with 180", 1, 50, 180, 200, false, false, "line 3"},
    {"type 14 at level 45 needs 12", 2, 45, 11, 200, false, false, "line 5"},
    {"type 14 at level 45 with 12", 2, 45, 12, 200, false, true, ""},
    {"type 14 at level 39 needs 10", 2, 39, 10, 200, false, true, ""},
    {"type 8 with the pool full", 3, 50, 200, 200, false, false, "line 2"},
    {"type 8 with room in the pool", 3, 50, 100, 200, false, true, ""},
    {"required weapon type 0: refused without a notice", 4, 50, 100, 200, true, false, ""},
    {"the weapon of the required type", 5, 50, 100, 200, true, true, ""},
    {"no weapon", 5, 50, 100, 200, false, false, "line 3"},
};

class SkillUse : public SkillChecks, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillUse, FollowsTheChecksInOrder) {
    const SkillCase& c = GetParam();
    player.record.level = c.level;
    player.record.energy = c.energy;
    player.record.energyMax = c.energyMax;
    // Equipment slot 6 is where the skill check looks for the weapon.
    if (c.armed) player.record.equipment[6].itemId = weaponId;
    EXPECT_EQ(player.CanUseSkill(c.skill), c.allowed) << c.name;
    EXPECT_EQ(Notice(), c.notice) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, SkillUse, ::testing::ValuesIn(kSkills));

// Skill 5 costs 10, so 9 is just too little. The energy is restored before the weapon is taken
// away, so each refusal has a single cause. Unlike CanUseSkill, this check shows no notice.
TEST_F(SkillChecks, ContinuingNeedsTheWeaponAndTheEnergyWithoutNotices) {
    player.record.level = 50;
    player.record.energy = 100;
    player.record.energyMax = 200;
    player.record.equipment[6].itemId = weaponId;
    EXPECT_TRUE(player.CanContinueSkill(5));
    player.record.energy = 9;
    EXPECT_FALSE(player.CanContinueSkill(5));
    player.record.energy = 100;
    player.record.equipment[6].itemId = 0;
    EXPECT_FALSE(player.CanContinueSkill(5));
    EXPECT_FALSE(player.CanContinueSkill(0));
    EXPECT_FALSE(player.CanContinueSkill(900));
    EXPECT_EQ(Notice(), "");
}

TEST_F(LocalPlayerTest, FameAcrossATitleShowsTheChangeOnce) {
    TextScript = std::make_unique<CTextScript>();
    TextScript->LoadForLanguageId(0x412);   // Korean formats; there is no script file to read
    // The title notice takes its words from the script by line number, so enough numbered lines
    // are added for the lookups to find text.
    for (int i = 0; i < 600; ++i) TextScript->AddLine(("t" + std::to_string(i)).c_str());
    player.record.fame = 992;
    // 992 is still grade 0, so setting it shows nothing; 993 reaches grade 1 and must show the
    // change.
    player.SetFame(992);
    EXPECT_EQ(Notice(), "");
    player.SetFame(993);
    EXPECT_NE(Notice(), "");
    EXPECT_EQ(player.record.fame, 993);
    // TextScript is global and would otherwise stay loaded for later tests.
    TextScript.reset();
}

}  // namespace

namespace {

// Slot 1 holds skill 1, which costs at least 100, and the player has 50. Action and target are set
// beforehand so that their return to 1 and -1 can be seen. The refusal still sends one payload,
// and the energy notice comes from the skill check.
TEST_F(SkillChecks, AFlyingSkillThatCannotStartStopsWithTheEndOfAttack) {
    player.record.school = 1;
    player.record.moogong[1] = 1;   // type 15, cost 100
    player.record.activeMoogongSlot = 1;
    player.record.energy = 50;
    player.targetId = 9;
    player.action = 3;
    player.StartAttack(0);
    EXPECT_EQ(sent, Sent{"4C 04"});
    EXPECT_EQ(player.action, 1u);
    EXPECT_EQ(player.targetId, -1);
    EXPECT_EQ(Notice(), "line 5");
}

}  // namespace
