/*
 * Builds characters from appear packets, refreshes and moves them, and checks the record, the
 * positions and how many objects hold a tile. A test starts from Fields, changes the values it is
 * about, and passes them to Make or Refresh, which pack them and give the reader to the character.
 * The Held checks tie the tests together: a character holds one tile inside the region, swaps it
 * on a refresh and frees it when destroyed. A refused packet must leave the counts alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "world/COtherCharacter.h"
#include "world/WorldObjects.h"

namespace {

class OtherCharacter : public WorldObjects {
protected:
    std::unique_ptr<COtherCharacter> Make(const CharacterAppearFields& f) {
        const std::vector<uint8_t> packet = CharacterAppearPacket(f);
        ByteReader in = AfterId(packet);
        auto c = COtherCharacter::CreateFromPacket(in);
        // The id is copied from the fields after parsing, so a check on it would say nothing about
        // the packet. A refused packet gives null, which is passed on for the test to judge.
        if (c) c->id = f.id;
        return c;
    }
    bool Refresh(COtherCharacter& c, const CharacterAppearFields& f) {
        const std::vector<uint8_t> packet = CharacterAppearPacket(f);
        ByteReader in = AfterId(packet);
        return c.Refresh(in);
    }
    // A valid character on tile (6, 7). Tests rely on that place when they expect Held(6, 7) to
    // become 1, or 0 after a move.
    static CharacterAppearFields Fields() {
        CharacterAppearFields f;
        f.id = 300;
        f.kind = 2;
        f.x = 6;
        f.z = 7;
        f.name = "Wanderer";
        f.guildName = "Clan";
        f.guildRank = 3;
        return f;
    }
};

TEST_F(OtherCharacter, AppearPacketIs206BytesAndFillsTheRecord) {
    CharacterAppearFields f = Fields();
    f.slot = 4;
    f.skill = 77;
    EXPECT_EQ(CharacterAppearPacket(f).size(), COtherCharacter::kAppearSize);
    auto c = Make(f);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->record.Name(), "Wanderer");
    EXPECT_EQ(c->record.school, 2);
    EXPECT_EQ(c->record.GuildName(), "Clan");
    EXPECT_EQ(c->record.activeMoogongSlot, 4);
    EXPECT_EQ(c->record.MoogongAt(4), 77);
    EXPECT_EQ(Held(6, 7), 1);
    EXPECT_EQ(c->destTile.x, 6.0f);
}

// A slot from 0 to 17 is stored as sent, and a larger one is stored as 0: 17 stays 17, while 18
// and 255 both become 0.
struct SlotCase {
    const char* name;
    uint8_t slot;
    uint8_t stored;
};
const SlotCase kSlots[] = {
    {"slot 0 stores nothing", 0, 0},
    {"slot 17 is the last", 17, 17},
    {"slot 18 is outside the record's slots", 18, 0},
    {"slot 255", 255, 0},
};

class OtherCharacterSlot : public OtherCharacter, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(OtherCharacterSlot, ActiveSlotIsTakenOnlyInRange) {
    CharacterAppearFields f = Fields();
    f.slot = GetParam().slot;
    f.skill = 12;
    auto c = Make(f);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->record.activeMoogongSlot, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Table, OtherCharacterSlot, ::testing::ValuesIn(kSlots));

TEST_F(OtherCharacter, GuildNameWithoutNulKeepsThirteenBytes) {
    CharacterAppearFields f = Fields();
    // Fourteen letters fill the field with no room for a terminator. Reading stops after the
    // thirteenth, so the final N is dropped.
    f.guildName = "ABCDEFGHIJKLMN";
    auto c = Make(f);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->record.GuildName(), "ABCDEFGHIJKLM");
}

TEST_F(OtherCharacter, RefusedAppearsMakeNothing) {
    CharacterAppearFields f = Fields();
    f.kind = 0;
    EXPECT_FALSE(Make(f));
    f.kind = 7;
    EXPECT_FALSE(Make(f));
    // Kind 1 is accepted, so the missing last byte is the only reason left for a refusal.
    f.kind = 1;
    std::vector<uint8_t> packet = CharacterAppearPacket(f);
    packet.pop_back();
    ByteReader in = AfterId(packet);
    EXPECT_FALSE(COtherCharacter::CreateFromPacket(in));
    // Three refusals on (6, 7) must not leave a hold behind, since no object exists to free it
    // later.
    EXPECT_EQ(Held(6, 7), 0);
}

// Outside the region the character reports (1, 0, 1) to the tile tests without taking that tile:
// whoever stands on (1, 1) keeps it, also once the character is gone.
TEST_F(OtherCharacter, RefreshOutsideTheRegionKeepsTheDrawnPlaceAndTakesNoTile) {
    CharacterAppearFields onOne = Fields();
    onOne.id = 301;
    onOne.x = 1;
    onOne.z = 1;
    auto neighbour = Make(onOne);
    ASSERT_TRUE(neighbour);
    auto c = Make(Fields());
    ASSERT_TRUE(c);
    CharacterAppearFields f = Fields();
    f.x = 32;   // the first column past the 32 x 32 grid
    f.action = 3;
    ASSERT_TRUE(Refresh(*c, f));
    EXPECT_EQ(c->tilePos.x, 1.0f);
    EXPECT_EQ(c->tilePos.z, 1.0f);
    // Only the tile falls back to (1, 1). The world position still follows the packet: column 32
    // has its centre at 32 * 400 + 200 = 13000.
    EXPECT_EQ(c->worldPos.x, 32 * 400.0f + 200.0f);
    EXPECT_EQ(c->action, 1u);   // a refresh stands unless dying or dead
    EXPECT_EQ(Held(6, 7), 0);
    EXPECT_EQ(Held(1, 1), 1) << "only the neighbour holds (1, 1)";
    c.reset();
    EXPECT_EQ(Held(1, 1), 1) << "the one outside frees nothing when it goes";
    neighbour.reset();
    EXPECT_EQ(Held(1, 1), 0);
}

TEST_F(OtherCharacter, BackInsideTheRegionAfterARefreshOutsideItTakesItsTileAgain) {
    auto c = Make(Fields());
    ASSERT_TRUE(c);
    CharacterAppearFields f = Fields();
    f.x = 40;
    ASSERT_TRUE(Refresh(*c, f));
    f.x = 9;
    f.z = 9;
    ASSERT_TRUE(Refresh(*c, f));
    EXPECT_EQ(Held(9, 9), 1);
    // The character stood at (1, 1) in name only while outside, so coming back must neither free
    // nor hold that tile.
    EXPECT_EQ(Held(1, 1), 0);
    c.reset();
    EXPECT_EQ(Held(9, 9), 0);
}

TEST_F(OtherCharacter, RefreshInsideMovesAtOnce) {
    auto c = Make(Fields());
    ASSERT_TRUE(c);
    CharacterAppearFields f = Fields();
    // 31 is the last column and row inside the grid, one short of the refresh that falls outside.
    f.x = 31;
    f.z = 31;
    f.action = 4;   // dying stays dying
    ASSERT_TRUE(Refresh(*c, f));
    EXPECT_EQ(c->tilePos.x, 31.0f);
    EXPECT_EQ(c->action, 4u);
    EXPECT_EQ(Held(31, 31), 1);
    EXPECT_EQ(Held(6, 7), 0);
}

TEST_F(OtherCharacter, MoveWithTheSameModeKeepsStepTimeAndMotion) {
    auto c = Make(Fields());
    ASSERT_TRUE(c);
    c->MoveByPacket(8, 7, 2);
    const float step = c->stepDuration;
    EXPECT_EQ(c->moveMode, 2);
    // A marker value: if the second move worked out the step time again, it would overwrite the 9.
    // The last check shows that the first move did not give 9 by itself, which would make the
    // comparison empty.
    c->stepDuration = 9.0f;
    c->MoveByPacket(9, 7, 2);
    EXPECT_EQ(c->stepDuration, 9.0f);
    EXPECT_NE(step, 9.0f);
}

}  // namespace
