/*
 * Runs the table manager on sample tables whose contents are known and compares what the accessors
 * return with the records that went in. The sample is turned into file bytes held in a map, and
 * LoadAll gets a source that reads from that map, so a missing file is just an erased entry.
 * Changes to the sample have to come before that conversion to reach the manager. The last test
 * goes through packed files in a scratch folder instead.
 */
#include "data/CTableMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "support/ScratchDir.h"
#include "tools/sampledata/SampleTables.h"

namespace {

using Contents = std::map<std::string, std::vector<uint8_t>>;

// The tables served from memory; a path missing from the map does not read. Records the paths asked.
TableSource FromMemory(const Contents& contents, std::vector<std::string>* asked = nullptr) {
    // The map is captured by reference and has to outlive the source; a hit returns a copy of the
    // bytes. The path is recorded before the lookup, so a request that fails is listed too.
    return [&contents, asked](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        if (asked) asked->push_back(path);
        auto it = contents.find(path);
        if (it == contents.end()) return std::nullopt;
        return it->second;
    };
}

TEST(TableMgr, AccessorsAnswerNullOutsideTheirTable) {
    SampleTables sample = MakeSampleTables();
    Contents contents = SampleTableContents(sample);
    CTableMgr mgr;
    ASSERT_TRUE(mgr.LoadAll(FromMemory(contents)));

    // The count comes from the sample, not from the manager, so a table that lost or gained a
    // record while loading shows at its last slot or just past the end.
    struct BoundCase { const char* name; std::function<const void*(int)> get; size_t count; };
    const BoundCase cases[] = {
        {"extern_menu", [&](int n) -> const void* { return mgr.GetExternMenu(n); }, sample.externMenu.size()},
        {"water", [&](int n) -> const void* { return mgr.GetWater(n); }, sample.water.size()},
        {"building", [&](int n) -> const void* { return mgr.GetBuilding(n); }, sample.building.size()},
        {"nature", [&](int n) -> const void* { return mgr.GetNature(n); }, sample.nature.size()},
        {"char", [&](int n) -> const void* { return mgr.GetChar(n); }, sample.chars.size()},
        {"char_ani", [&](int n) -> const void* { return mgr.GetCharAni(n); }, sample.charAni.size()},
        {"npc", [&](int n) -> const void* { return mgr.GetNpc(n); }, sample.npc.size()},
        {"npc_ani", [&](int n) -> const void* { return mgr.GetNpcAni(n); }, sample.npcAni.size()},
        {"mob", [&](int n) -> const void* { return mgr.GetMob(n); }, sample.mob.size()},
        {"mob_ani", [&](int n) -> const void* { return mgr.GetMobAni(n); }, sample.mobAni.size()},
        {"weapon", [&](int n) -> const void* { return mgr.GetWeapon(n); }, sample.weapons.size()},
        {"moogong_skill", [&](int n) -> const void* { return mgr.GetMoogongSkill(n); }, sample.moogongSkills.size()},
        {"dialog", [&](int n) -> const void* { return mgr.GetDialog(n); }, sample.dialogs.size()},
        {"dialog_text", [&](int n) -> const void* { return mgr.GetDialogText(n); }, sample.dialogTexts.size()},
        {"dialog_button", [&](int n) -> const void* { return mgr.GetDialogButton(n); }, sample.dialogButtons.size()},
    };
    for (const BoundCase& c : cases) {
        // In an empty table the last slot would be -1, and the checks below would contradict each
        // other.
        ASSERT_GT(c.count, 0u) << c.name;
        EXPECT_EQ(c.get(-1), nullptr) << c.name << " below 0";
        EXPECT_NE(c.get(0), nullptr) << c.name << " first";
        EXPECT_NE(c.get(int(c.count) - 1), nullptr) << c.name << " last";
        EXPECT_EQ(c.get(int(c.count)), nullptr) << c.name << " past the end";
    }
    EXPECT_EQ(mgr.GetLevel(-1), nullptr);
    // Levels are clamped above but refused below: 50 past the end gives the last record, -1 gives
    // null.
    ASSERT_NE(mgr.GetLevel(int(sample.levels.size()) + 50), nullptr);
    EXPECT_EQ(*mgr.GetLevel(int(sample.levels.size()) + 50), sample.levels.back()) << "past the end: the last";
    EXPECT_EQ(*mgr.GetLevel(3), sample.levels[3]);
    EXPECT_EQ(mgr.LevelCount(), sample.levels.size());
}

TEST(TableMgr, RecordsComeFromTheirPlaceInTheFile) {
    SampleTables sample = MakeSampleTables();
    // Both numbers consist of two different bytes, so a swapped byte order shows. The marks in
    // records 1 and 2 also depend on the record size, as a wrong size would shift them.
    sample.building[0].groupNumber = 0x1234;
    sample.nature[1].groupNumber = 0x0BCD;
    sample.mob[2].name = "Nameless";
    Contents contents = SampleTableContents(sample);
    CTableMgr mgr;
    ASSERT_TRUE(mgr.LoadAll(FromMemory(contents)));
    EXPECT_EQ(mgr.GetBuilding(0)->groupNumber, 0x1234) << "record 0 starts after the 8-byte header";
    EXPECT_EQ(mgr.GetNature(1)->groupNumber, 0x0BCD);
    EXPECT_EQ(mgr.GetMob(2)->name, "Nameless");
    // FindItem N is the item with id N + 1, wherever it stands.
    ASSERT_NE(mgr.FindItem(ItemSlot::kMoneyId - 1), nullptr);
    EXPECT_EQ(mgr.FindItem(ItemSlot::kMoneyId - 1)->id, ItemSlot::kMoneyId);
    EXPECT_EQ(mgr.FindItem(-1), nullptr);
    EXPECT_EQ(std::string(mgr.GetCurseList()), sample.curse);
}

TEST(TableMgr, UpgradeGrid) {
    SampleTables sample = MakeSampleTables();
    sample.itemUpgrades.clear();
    auto upgrade = [](uint8_t type, uint8_t cls, uint8_t maxLevel) {
        ItemUpgradeRecord r;
        r.optionType = type;
        r.upgradeClass = cls;
        r.maxLevel = maxLevel;
        return r;
    };
    // The grid covers types 1 to 18 and classes 1 to 8. The first two records both name slot (2,
    // 3), and the later one leaves 14 there over 10. Each of the other four has one coordinate a
    // single step outside, and its 99 would give it away in a wrong slot.
    sample.itemUpgrades = {upgrade(2, 3, 10), upgrade(2, 3, 14), upgrade(0, 3, 99), upgrade(5, 0, 99),
                           upgrade(19, 1, 99), upgrade(1, 9, 99)};
    Contents contents = SampleTableContents(sample);
    CTableMgr mgr;
    ASSERT_TRUE(mgr.LoadAll(FromMemory(contents)));
    EXPECT_EQ(mgr.GetUpgrade(2, 3)->maxLevel, 14) << "the later record wins";
    struct GridCase { const char* name; uint8_t type, cls; bool present; };
    const GridCase cases[] = {
        {"type 0", 0, 3, false}, {"class 0", 5, 0, false}, {"type 19", 19, 1, false}, {"class 9", 1, 9, false},
        {"a valid slot no record filled", 18, 8, true},
    };
    for (const GridCase& c : cases) EXPECT_EQ(mgr.GetUpgrade(c.type, c.cls) != nullptr, c.present) << c.name;
    // A slot in range that no record filled is a blank record, not null, so a non-null answer does
    // not mean that an upgrade exists.
    const ItemUpgradeRecord* empty = mgr.GetUpgrade(18, 8);
    EXPECT_EQ(empty->bytes, ItemUpgradeRecord{}.bytes);
    EXPECT_EQ(mgr.GetUpgrade(1, 8)->maxLevel, 0) << "records with type or class 0 are skipped";
}

TEST(TableMgr, StopsAtTheFirstTableThatFails) {
    struct FailCase { const char* name; std::function<void(Contents&)> spoil; };
    // Cutting building.tbl to 7 bytes leaves it one short of the 8-byte header.
    const FailCase cases[] = {
        {"dialog_button.tbl missing", [](Contents& c) { c.erase("save\\table_client2\\dialog_button.tbl"); }},
        {"building.tbl shorter than its header", [](Contents& c) { c["save\\table_client\\building.tbl"].resize(7); }},
        {"nature.tbl missing", [](Contents& c) { c.erase("save\\table_client\\nature.tbl"); }},
        {"item_option.tbl missing", [](Contents& c) { c.erase("save\\table_client2\\item_option.tbl"); }},
    };
    for (const FailCase& c : cases) {
        Contents contents = SampleTableContents(MakeSampleTables());
        c.spoil(contents);
        CTableMgr mgr;
        EXPECT_FALSE(mgr.LoadAll(FromMemory(contents))) << c.name;
        EXPECT_EQ(mgr.GetCurseList(), nullptr) << c.name;
        // The first call has to cope with tables that were never filled, the second with tables
        // already released.
        mgr.FreeAll();
        mgr.FreeAll();
        EXPECT_EQ(mgr.GetExternMenu(0), nullptr) << c.name;
    }
    // The tables before the failure are there until FreeAll.
    Contents contents = SampleTableContents(MakeSampleTables());
    contents.erase("save\\table_client2\\dialog_button.tbl");
    std::vector<std::string> asked;
    CTableMgr mgr;
    EXPECT_FALSE(mgr.LoadAll(FromMemory(contents, &asked)));
    EXPECT_NE(mgr.GetDialogText(0), nullptr);
    EXPECT_NE(mgr.FindItem(0), nullptr);
    // The failing request counts as well: dialog_button.tbl is the 19th path asked for, after 18
    // that loaded.
    EXPECT_EQ(asked.size(), 19u) << "nothing is read after the failing table";
    EXPECT_EQ(asked.back(), "save\\table_client2\\dialog_button.tbl");
}

// The clamp to the last level needs a last level. With none, even level 0 gives null, though the
// load itself succeeds.
TEST(TableMgr, AnEmptyLevelTableAnswersNull) {
    SampleTables sample = MakeSampleTables();
    sample.levels.clear();
    Contents contents = SampleTableContents(sample);
    CTableMgr mgr;
    ASSERT_TRUE(mgr.LoadAll(FromMemory(contents)));
    EXPECT_EQ(mgr.GetLevel(0), nullptr);
    EXPECT_EQ(mgr.GetLevel(5), nullptr);
}

TEST(TableMgr, LoadsThePackedFilesOfTheGameFolder) {
    ScratchDir dir;
    SampleTables sample = MakeSampleTables();
    ASSERT_TRUE(WriteSampleTables(dir.Path(), sample));
    CTableMgr mgr;
    ASSERT_TRUE(mgr.LoadAll());
    ASSERT_NE(mgr.GetItemTable(), nullptr);
    EXPECT_EQ(mgr.GetItemTable()->Count(), sample.items.size());
    // Motions lie in rows of 100, so row 9, column 99 is 9 * 100 + 99 = 999.
    EXPECT_EQ(mgr.GetChar(5)->Motion(9, 99), sample.chars[5].motions[999]);
    EXPECT_EQ(mgr.GetMoogongSkill(0)->name, sample.moogongSkills[0].name);
    // Every record comes back as the writer wrote it.
    const auto& stored = mgr.GetDialog(3)->bytes;
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), SerializeRecord(sample.dialogs[3]));
}

}  // namespace
