/*
 * Exercises the item rules: who may use an item, where it lands in the bag, and what using or
 * discarding it changes and sends. The rule functions take no player, so the fixture supplies one
 * through a scene link, together with the notice box and the in-game flag. It also loads the
 * sample tables with extra records appended, fills the text script with numbered lines and
 * captures outgoing packets. Tests then set up bag slots, call a rule, and compare its result, the
 * bag, the notices and the captured payloads. Tables, texts, link and packet sink are global, so
 * each test installs them first and removes them afterwards.
 */
#include "world/ItemRules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "support/BagRulesLink.h"
#include "support/MemoryTables.h"
#include "tools/sampledata/SampleTables.h"
#include "ui/CNoticeBox.h"
#include "world/CCharacter.h"

namespace {

// Item ids of this file's own records, far above the sample's.
constexpr uint16_t kPlain = 7001, kStack = 7002, kSingle = 7003, kServerSlot = 7004;
constexpr uint16_t kBind = 7010, kReturn = 7011, kTravel = 7012, kPotion = 7013;
constexpr uint16_t kBook = 7020, kWeaponBook = 7021, kLostBook = 7022, kExtraBook = 7023;

// The stack limit picks the bag rule: above 1 the item stacks, 1 gives each item its own slot, and
// 0 allows no slot but the one proposed.
ItemRecord Item(uint16_t id, uint8_t kind, uint32_t stackLimit = 1) {
    ItemRecord r;
    r.id = id;
    r.kind = kind;
    r.stackLimit = stackLimit;
    r.name = "Item " + std::to_string(id);
    return r;
}

// A usable item is kind 14. Its first attribute selects the action, its first effect value is the
// map that action refers to, and its first requirement is the level.
ItemRecord UseItem(uint16_t id, uint16_t useKind, uint16_t link, uint16_t level = 0) {
    ItemRecord r = Item(id, 14);
    r.attributes[0] = useKind;
    r.effectValues[0] = link;
    r.requirements[0] = level;
    return r;
}

// Durability and an option are set so that comparing whole slots catches a copy that drops fields,
// or a clear that resets just the id and count.
ItemSlot Slot(uint16_t id, uint32_t count = 1) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    s.durability = 50;
    s.optionType[0] = 5;
    s.optionLevel[0] = 2;
    return s;
}

class Rules : public ::testing::Test {
protected:
    void SetUp() override {
        SampleTables t = MakeSampleTables();
        // Skill ids are table positions counted from 1, so the first record appended below gets
        // the old size plus 1.
        firstSkill = uint16_t(t.moogongSkills.size() + 1);
        MoogongSkillRecord weaponSkill, bookSkill, fussySkill, stanceSkill, extraSkill;
        weaponSkill.type = 7; weaponSkill.weaponType = 3;
        bookSkill.type = 1; bookSkill.minLevel = 10;
        fussySkill.type = 1; fussySkill.weaponType = 3;
        stanceSkill.type = 8;
        extraSkill.type = 16;
        // The order here must match the id accessors below, from WeaponSkill() at firstSkill to
        // ExtraSkill() at firstSkill + 4.
        for (const MoogongSkillRecord& s : {weaponSkill, bookSkill, fussySkill, stanceSkill, extraSkill})
            t.moogongSkills.push_back(s);
        t.items.push_back(Item(kPlain, 5));
        t.items.push_back(Item(kStack, 10, 50));
        t.items.push_back(Item(kSingle, 10, 1));
        t.items.push_back(Item(kServerSlot, 10, 0));
        t.items.push_back(UseItem(kBind, 11, 2));
        t.items.push_back(UseItem(kReturn, 12, 0));
        t.items.push_back(UseItem(kTravel, 13, 3, 20));
        t.items.push_back(UseItem(kPotion, 14, 0));
        ItemRecord book = Item(kBook, 18);
        book.effectValues[0] = BookSkill();
        book.schoolRequirement = 2;
        t.items.push_back(book);
        // The same record is changed and pushed again, so a field not reassigned carries over: the
        // lost book keeps the school requirement of 0 set here.
        book.id = kWeaponBook; book.effectValues[0] = FussySkill(); book.schoolRequirement = 0;
        t.items.push_back(book);
        // No skill record has this id, which lets the tests check a book whose lookup fails.
        book.id = kLostBook; book.effectValues[0] = 9999;
        t.items.push_back(book);
        ItemRecord extra = Item(kExtraBook, 19);
        // Unlike the books above, this one names a skill type, not a skill id. It matches the type
        // 16 given to extraSkill.
        extra.effectValues[0] = 16;
        t.items.push_back(extra);
        ASSERT_TRUE(LoadTables(t));

        TextScript = std::make_unique<CTextScript>();
        for (int n = 0; n < 600; ++n) TextScript->AddLine(("line " + std::to_string(n)).c_str());

        // A neutral starting state: action 1 counts as idle, and level 30 with stats of 20 gives
        // the requirement cases a value to sit just above or below.
        player.isLocal = 1;
        player.action = 1;
        player.mapNumber = 2;
        player.record.school = 1;
        player.record.bodyType = 1;
        player.record.level = 30;
        player.record.stats = {20, 20, 20, 20, 20};
        SetSceneLink(&rules);
        // A captured frame has 4 bytes before the payload and 2 after it, so a 31-byte payload
        // travels as 37 bytes.
        NetClient.SetOutgoingSink([this](const uint8_t* f, size_t n) {
            sent.emplace_back(f + 4, f + n - 2);   // the payload, type first
        });
    }
    void TearDown() override {
        // The sink captured this fixture and the link points at its members. Both are cleared
        // here, before the fixture is destroyed, so that nothing global still refers to it.
        NetClient.SetOutgoingSink(nullptr);
        SetSceneLink(nullptr);
        TextScript.reset();
        TableMgr.FreeAll();
    }

    uint16_t WeaponSkill() const { return firstSkill; }
    uint16_t BookSkill() const { return uint16_t(firstSkill + 1); }
    uint16_t FussySkill() const { return uint16_t(firstSkill + 2); }
    uint16_t StanceSkill() const { return uint16_t(firstSkill + 3); }
    uint16_t ExtraSkill() const { return uint16_t(firstSkill + 4); }
    // Line n of the text script reads "line n", so a notice tells which text index the rule chose.
    std::string Notice() const { return notices.timedLine[0].text; }
    // Bag slots count from 1 in the rules but from 0 in the array, so slot must be 1 to 32.
    ItemSlot& Bag(int slot) { return player.record.bag[size_t(slot - 1)]; }

    uint16_t firstSkill = 0;
    CCharacter player;
    CNoticeBox notices;
    uint32_t inGame = 1;
    // Built from the addresses of the members above. A test can therefore change inGame or the
    // player between calls and the rules see the new value.
    BagRulesLink rules{&player, &notices, &inGame};
    std::vector<std::vector<uint8_t>> sent;
};

// When several checks fail, the code of the last one is returned. The codes do not follow the
// requirement numbers: requirement 6 gives 7, requirement 4 gives 8 and requirement 5 gives 9,
// which is why a failing requirement 5 hides all the others.
TEST_F(Rules, CanUseItemGivesTheLastFailingCheck) {
    struct UseCase { const char* name; uint8_t school, classMark; std::array<uint16_t, 6> req; int16_t stat0; int code; };
    // The negative stats pin two rules. Stat -1 must fail a requirement of 1, although as an
    // unsigned 16-bit value it would be 65535 and pass. A requirement of 0 is no requirement, so
    // even -300 passes it.
    const UseCase cases[] = {
        {"all requirements met", 1, 1, {30, 20, 20, 20, 20, 20}, 20, 0},
        {"school mismatch alone", 2, 0, {}, 20, 1},
        {"class mismatch after school", 2, 2, {}, 20, 2},
        {"level above the character's", 0, 0, {31, 0, 0, 0, 0, 0}, 20, 4},
        {"school mismatch and failing requirement 6 (stat 1)", 2, 0, {0, 0, 0, 0, 0, 21}, 20, 7},
        {"requirement 5 alone (stat 4)", 0, 0, {0, 0, 0, 0, 21, 0}, 20, 9},
        {"requirement 5 wins over every earlier failure", 3, 2, {99, 99, 99, 99, 99, 99}, 20, 9},
        {"stat -1 fails requirement 2 of 1", 0, 0, {0, 1, 0, 0, 0, 0}, -1, 5},
        {"a requirement of 0 never fails a negative stat", 0, 0, {}, -300, 0},
        {"requirement 3 checks stat 3", 0, 0, {0, 0, 21, 0, 0, 0}, 20, 6},
        {"requirement 4 checks stat 2", 0, 0, {0, 0, 0, 21, 0, 0}, 20, 8},
    };
    for (const UseCase& c : cases) {
        // The requirements belong to the item's table record, not to the slot, so each case loads
        // new tables with its own version of the item.
        SampleTables t = MakeSampleTables();
        ItemRecord r = Item(kPlain, 5);
        r.schoolRequirement = c.school;
        r.classRequirement = c.classMark;
        r.requirements = c.req;
        t.items.push_back(r);
        ASSERT_TRUE(LoadTables(t));
        player.record.stats[0] = c.stat0;
        ItemSlot s = Slot(kPlain);
        // Slot() adds an option; it is removed so that the case rests on the record's requirements
        // alone.
        s.optionType = {};
        EXPECT_EQ(CanUseItem(&s), c.code) << c.name;
    }
    TableMgr.FreeAll();
    ItemSlot s = Slot(kPlain);
    EXPECT_EQ(CanUseItem(&s), 0) << "no item table: usable";
}

TEST_F(Rules, EquipPacketTypeFollowsTheControlsSlot) {
    // Controls 1 to 9 each have their own packet type, but not in ascending order, so the type
    // cannot be computed from the control number. Controls 0, 10 and 0xFFFF give 0.
    const uint16_t expected[11] = {0, 0x4b5, 0x4b7, 0x4b1, 0x4b2, 0x4b4, 0x4b6, 0x4b3, 0x4b8, 0x4b9, 0};
    for (uint16_t control = 0; control < 11; ++control)
        EXPECT_EQ(GetEquipPacketType(control), expected[control]) << "control " << control;
    EXPECT_EQ(GetEquipPacketType(0xFFFF), 0);
}

// For a stackable item, a slot already holding the same item counts as free along with the empty
// ones: slots 5 and 7 plus four empty slots make 6. For the non-stackable item, slots 8 and 10 add
// nothing.
TEST_F(Rules, FreeSlotsCountStacksOnlyForStackableItems) {
    for (int slot = 1; slot <= 32; ++slot) Bag(slot) = Slot(kPlain);
    for (int slot : {3, 9, 12, 20}) Bag(slot) = {};
    Bag(5) = Slot(kStack, 4);
    Bag(7) = Slot(kStack, 4);
    Bag(8) = Slot(kSingle);
    Bag(10) = Slot(kSingle);
    EXPECT_EQ(CountFreeBagSlots(kStack), 6) << "stackable in 2 slots, 4 empty";
    EXPECT_EQ(CountFreeBagSlots(kSingle), 4) << "non-stackable: the empty ones";
    EXPECT_EQ(CountFreeBagSlots(0), 0) << "no item";
}

// A matching stack comes before the proposed slot: with stacks in 3 and 7 the item joins 7
// although slot 1 is proposed and empty. A non-stackable item takes the proposed slot if that is
// empty, otherwise the first empty one. The result is the slot used, or 0 when the item was not
// placed.
TEST_F(Rules, PutItemInBagStacksOrTakesASlot) {
    struct PutCase { const char* name; uint16_t id; uint8_t proposed; std::vector<int> occupied; int slot; };
    const PutCase cases[] = {
        {"a stack in 3 and 7 grows the later one", kStack, 1, {3, 7}, 7},
        {"non-stackable for occupied 5 goes to the first empty", kSingle, 5, {1, 5}, 2},
        {"non-stackable into the empty slot proposed", kSingle, 9, {1, 5}, 9},
        {"a slot past the bag is no proposal", kSingle, 33, {1}, 2},
        {"slot 0 is no proposal", kSingle, 0, {}, 1},
        {"stack limit 0 takes only the slot proposed", kServerSlot, 4, {}, 4},
        {"stack limit 0 has no other choice", kServerSlot, 4, {4}, 0},
        {"stack limit 0 with a slot past the bag", kServerSlot, 200, {}, 0},
    };
    for (const PutCase& c : cases) {
        player.record.bag = {};
        for (int s : c.occupied) Bag(s) = Slot(c.id, 3);
        ItemSlot item = Slot(c.id, 4);
        EXPECT_EQ(PutItemInBag(&item, c.proposed), c.slot) << c.name;
        // Merging changes the count, 3 + 4 = 7, so the count is what is checked. An item that took
        // an empty slot must match in all fields.
        if (c.slot && !c.occupied.empty() && c.id == kStack) {
            EXPECT_EQ(Bag(c.slot).count, 7u) << c.name;
        } else if (c.slot) {
            EXPECT_EQ(Bag(c.slot), item) << c.name;
        }
    }
    for (int slot = 1; slot <= 32; ++slot) Bag(slot) = Slot(kPlain);
    auto before = player.record.bag;
    ItemSlot item = Slot(kSingle);
    EXPECT_EQ(PutItemInBag(&item, 3), 0) << "full bag";
    EXPECT_EQ(player.record.bag, before) << "full bag changes nothing";
    ItemSlot empty;
    EXPECT_EQ(PutItemInBag(&empty, 3), 0);
}

// Counts and amounts are compared as unsigned values. As signed ones, 0x80000001 would be a
// negative amount, and a stack of 0x90000000 would look smaller than 1 and be cleared instead of
// dropping to 0x8FFFFFFF. The slot number is returned even when the slot ends up empty; 0 means a
// slot outside the bag.
TEST_F(Rules, SubtractClearsWhenNothingRemains) {
    struct SubCase { const char* name; uint32_t count, amount; uint32_t left; };
    const SubCase cases[] = {
        {"part of the stack", 7, 2, 5},
        {"the whole stack clears", 7, 7, 0},
        {"more than the stack clears", 7, 9, 0},
        {"an amount past 2^31 is not negative", 7, 0x80000001u, 0},
        {"a count past 2^31 loses only the amount", 0x90000000u, 1, 0x8FFFFFFFu},
    };
    for (const SubCase& c : cases) {
        Bag(4) = Slot(kStack, c.count);
        EXPECT_EQ(SubtractBagItemAmount(4, c.amount), 4) << c.name;
        EXPECT_EQ(Bag(4).count, c.left) << c.name;
        if (c.left == 0) {
            // Reaching zero must wipe the whole slot, so that no id, durability or option stays
            // behind with a count of 0.
            EXPECT_EQ(Bag(4), ItemSlot{}) << c.name << ": zeros";
        }
    }
    EXPECT_EQ(SubtractBagItemAmount(0, 1), 0) << "slot 0";
    EXPECT_EQ(SubtractBagItemAmount(33, 1), 0) << "slot 33";
}

TEST_F(Rules, DiscardSendsTheSlotAsItRemains) {
    Bag(4) = Slot(kStack, 7);
    DiscardItem(4, 2);
    ASSERT_EQ(sent.size(), 1u);
    // 2 bytes of type, 1 of slot number, 4 of amount and 24 for the slot. The slot is sent after
    // the subtraction, so 7 less 2 travels as 5.
    ASSERT_EQ(sent[0].size(), 31u);
    ByteReader in(sent[0].data(), sent[0].size());
    EXPECT_EQ(in.U16(), 0x720);
    EXPECT_EQ(in.U8(), 4);
    EXPECT_EQ(in.U32(), 2u);
    ItemSlot rest = ItemSlot::Read(in);
    EXPECT_EQ(rest.count, 5u);
    EXPECT_EQ(rest.itemId, kStack);
    EXPECT_EQ(Bag(4).count, 5u);

    sent.clear();
    DiscardItem(4, 5);
    ASSERT_EQ(sent.size(), 1u);
    // Skips the type, slot number and amount, 2 + 1 + 4 = 7 bytes, to reach the slot.
    ByteReader zero(sent[0].data() + 7, 24);
    EXPECT_EQ(ItemSlot::Read(zero), ItemSlot{}) << "an emptied slot travels as zeros";

    sent.clear();
    inGame = 0;
    Bag(4) = Slot(kStack, 7);
    DiscardItem(4, 2);
    EXPECT_TRUE(sent.empty()) << "in-game flag 0: nothing sent";
    EXPECT_EQ(Bag(4).count, 5u) << "the local subtraction happens anyway";
    // The flag is set again so that the silence below is due to slot 40 and not to the flag.
    inGame = 1;
    DiscardItem(40, 1);
    EXPECT_TRUE(sent.empty()) << "a slot outside the bag";
}

// PK mode is checked before combat mode, as the first case sets both and gets the PK notice. An
// action other than idle is refused without a notice. After that the use kind decides: 11 binds to
// the current map, 12 returns to the bound map, 13 travels to the item's map, and 14 just sends
// the packet. A refusal sends nothing and leaves both maps as they were.
TEST_F(Rules, UseBagItemByUseKind) {
    struct Use { const char* name; uint16_t id; uint8_t map, school, pk, combat, action, markedMap; uint8_t level;
                 std::string notice; bool sends; uint8_t mapAfter, markedAfter; };
    const Use cases[] = {
        {"PK mode refuses first", kPotion, 2, 1, 1, 1, 1, 0, 30, "line 145", false, 2, 0},
        {"combat mode refuses", kPotion, 2, 1, 0, 1, 1, 0, 30, "line 146", false, 2, 0},
        {"not idle: nothing", kPotion, 2, 1, 0, 0, 2, 0, 30, "", false, 2, 0},
        {"use kind 14 sends only", kPotion, 2, 1, 0, 0, 1, 0, 30, "", true, 2, 0},
        {"bind on another map than the item's", kBind, 3, 3, 0, 0, 1, 0, 30, "line 148", false, 3, 0},
        {"bind on map 2 for school 2", kBind, 2, 2, 0, 0, 1, 0, 30, "", true, 2, 2},
        {"bind on map 2 refused for school 1", kBind, 2, 1, 0, 0, 1, 0, 30, "line 147", false, 2, 0},
        {"return on the bound map", kReturn, 2, 1, 0, 0, 1, 2, 30, "", true, 2, 2},
        {"return bound elsewhere", kReturn, 2, 1, 0, 0, 1, 3, 30, "line 150", false, 2, 3},
        {"return with nothing bound", kReturn, 2, 1, 0, 0, 1, 0, 30, "line 149", false, 2, 0},
        {"travel with the level", kTravel, 2, 1, 0, 0, 1, 0, 30, "", true, 3, 0},
        {"travel below the level", kTravel, 2, 1, 0, 0, 1, 0, 19, "line 406", false, 2, 0},
    };
    for (const Use& c : cases) {
        sent.clear();
        // Cleared for each case, so that an expected empty text means no notice was shown and not
        // one left from the case before.
        notices.timedLine[0] = {};
        player.mapNumber = c.map;
        player.record.school = c.school;
        player.pkMode = c.pk;
        player.combatMode = c.combat;
        player.action = c.action;
        player.record.level = c.level;
        player.record.markedMap = c.markedMap;
        player.worldPos = {1234.9f, 0.0f, 567.2f};
        // The player, the bag and the notices are shared by all cases, and a use can change the
        // map, the action and the marked map, so the whole state is set again before each call.
        Bag(6) = Slot(c.id);
        UseBagItem(6, &Bag(6));
        EXPECT_EQ(Notice(), c.notice) << c.name;
        ASSERT_EQ(sent.size(), c.sends ? 1u : 0u) << c.name;
        if (c.sends) {
            // 2 bytes of type, the slot number at index 2, and 24 more, the size of one item slot.
            EXPECT_EQ(sent[0].size(), 27u) << c.name;
            EXPECT_EQ(sent[0][2], 6) << c.name;
            // Binding, returning and travelling leave the action at 0. The potion does not touch
            // it, so it keeps the 1 set above.
            EXPECT_EQ(player.action, c.id == kPotion ? 1u : 0u) << c.name << ": reset after a move";
        }
        EXPECT_EQ(player.mapNumber, c.mapAfter) << c.name;
        EXPECT_EQ(player.record.markedMap, c.markedAfter) << c.name;
    }
}

TEST_F(Rules, BindOnMapFourWhateverTheSchool) {
    // The fixture's bind item refers to map 2, so new tables are loaded in which the same id
    // refers to map 4.
    SampleTables t = MakeSampleTables();
    t.items.push_back(UseItem(kBind, 11, 4));
    ASSERT_TRUE(LoadTables(t));
    player.mapNumber = 4;
    player.record.school = 2;
    player.worldPos = {1234.9f, 0.0f, 567.2f};
    Bag(1) = Slot(kBind);
    UseBagItem(1, &Bag(1));
    EXPECT_EQ(player.record.markedMap, 4);
    // The position is cut to whole units, not rounded: 1234.9 is stored as 1234.
    EXPECT_EQ(player.record.markedX, 1234);
    EXPECT_EQ(player.record.markedZ, 567);
    EXPECT_EQ(sent.size(), 1u);
}

// The order of checks shows where two of them fail: with 17 copies of the book's own skill the
// answer is 1 for full slots, not 4 for already known. A book whose skill has no record gives 2,
// the same code as a level that is too low.
TEST_F(Rules, BookChecks) {
    struct BookCase { const char* name; uint16_t book; std::vector<uint16_t> skills; uint8_t level, school; int code; };
    const uint16_t w = WeaponSkill(), b = BookSkill(), f = FussySkill();
    const BookCase cases[] = {
        {"learnable", kBook, {}, 30, 2, 0},
        {"all 17 slots full, even when known", kBook, std::vector<uint16_t>(17, b), 30, 2, 1},
        {"level below the skill's", kBook, {}, 9, 2, 2},
        {"weapon condition without a weapon skill", kWeaponBook, {}, 30, 2, 3},
        {"weapon condition met by the weapon skill", kWeaponBook, {w}, 30, 2, 0},
        {"already known", kBook, {b}, 30, 2, 4},
        {"school of the book", kBook, {}, 30, 1, 5},
        {"the book's skill has no record", kLostBook, {}, 30, 2, 2},
        {"a known weapon skill does not help a plain book", kBook, {w, f}, 30, 2, 0},
    };
    for (const BookCase& c : cases) {
        player.record.moogong = {};
        // Slots count from 1, so the list starts at index 1. A list of 17 skills fills the slots
        // exactly.
        for (size_t k = 0; k < c.skills.size(); ++k) player.record.moogong[k + 1] = c.skills[k];
        player.record.level = c.level;
        player.record.school = c.school;
        ItemSlot book = Slot(c.book);
        EXPECT_EQ(CanLearnMoogongBook(&book), c.code) << c.name;
    }
}

// Returns the id of the learned skill whose type matches the book. The two failures are kept
// apart: -2 when no extra skill is learned, -1 when there are some but none of that type.
TEST_F(Rules, ExtraBookFindsItsSkill) {
    ItemSlot book = Slot(kExtraBook);
    EXPECT_EQ(FindExtraMoogongForBook(&book), -2) << "no extra skill";
    player.record.moogong[14] = WeaponSkill();
    EXPECT_EQ(FindExtraMoogongForBook(&book), -1) << "extra skills, none of the type";
    player.record.moogong[15] = 9999;   // no record: not counted, no crash
    player.record.moogong[16] = ExtraSkill();
    // The match sits behind the slot with the unknown id, so the search has to pass over that slot
    // and go on.
    EXPECT_EQ(FindExtraMoogongForBook(&book), ExtraSkill());
}

// The unknown id in slot 3 must not count as a stance skill, so the first call sends nothing and
// shows two notices. The second call succeeds with a type 8 skill in slot 17, the last one, so the
// search has to reach the end of the slots.
TEST_F(Rules, UseRequiringMoogongNeedsAStanceSkill) {
    Bag(2) = Slot(kBook);
    player.record.moogong[3] = 9999;   // no record
    UseItemRequiringMoogong(2, &Bag(2));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Notice(), "line 152");
    EXPECT_STREQ(notices.timedLine[1].text, "line 151");
    player.record.moogong[17] = StanceSkill();
    UseItemRequiringMoogong(2, &Bag(2));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 27u);
}

// Money is an ordinary slot with a reserved item id and the sum as its count. Slots are not added
// together: 500 in slot 9 and 700 in slot 12 give 500, and a bag without money gives 0.
TEST_F(Rules, MoneyIsTheFirstMoneySlot) {
    EXPECT_EQ(GetPlayerMoney(), 0u);
    Bag(9) = Slot(ItemSlot::kMoneyId, 500);
    Bag(12) = Slot(ItemSlot::kMoneyId, 700);
    EXPECT_EQ(GetPlayerMoney(), 500u);
}

}  // namespace
