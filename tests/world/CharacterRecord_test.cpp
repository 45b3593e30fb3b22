/*
 * Checks the fixed-size character record against a byte image built by hand. Filled() writes known
 * values at literal offsets, the parsed record is compared field by field, and serializing it must
 * give the same bytes back. The same image, cut short or made one byte longer, shows how parsing
 * treats a wrong length. The remaining tests need no image: they set fields directly to check the
 * skill slot lookup and the text setters, and compare the mapping between kind, school and body
 * type in both directions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "world/CharacterRecord.h"

namespace {

// A record laid out by hand, byte by byte at the record's offsets, each field a distinct value.
class HandRecord {
public:
    // Zero-filled, so offsets no setter touches read as zero, and a short text finds its
    // terminator there.
    HandRecord() : bytes(CharacterRecord::kSize, 0) {}
    // at() throws on an offset past the record. The wider setters end up here, so their bytes are
    // checked too.
    void U8(size_t at, uint8_t v) { bytes.at(at) = v; }
    // Low byte first: 0x1234 at 1938 puts 0x34 there and 0x12 at 1939. U32 builds on this with its
    // low half first.
    void U16(size_t at, uint16_t v) { U8(at, uint8_t(v)); U8(at + 1, uint8_t(v >> 8)); }
    void U32(size_t at, uint32_t v) { U16(at, uint16_t(v)); U16(at + 2, uint16_t(v >> 16)); }
    // Copies no terminator, and at() checks just the first byte, so the text must fit between its
    // offset and the next field.
    void Text(size_t at, const char* s) { std::memcpy(&bytes.at(at), s, std::strlen(s)); }
    std::vector<uint8_t> bytes;
};

// The signed fields get negative values, so a field read with the wrong sign shows: 0xFFFB must
// come back as -5, not 65531.
HandRecord Filled() {
    HandRecord h;
    h.U8(0, 5);
    h.U8(1, 2);
    h.U8(2, 2);
    h.Text(3, "ABCDEFGHIJKLMN");   // all 14 bytes: no NUL of its own
    h.Text(17, "status");
    h.Text(32, "Guild");
    h.U8(46, 13);
    h.U8(47, 77);
    h.U32(48, 0x01020304);
    h.U32(52, 0x05060708);
    h.U32(56, 0xFFFFFFFE);   // fame -2
    for (size_t s = 0; s < 5; ++s) h.U16(60 + 2 * s, uint16_t(0xFFF0 + s));   // stats -16..-12
    h.U16(70, 33);
    h.U32(72, 0xFFFFFFFF);   // hp -1
    h.U32(76, 5000);
    h.U16(80, 300);
    h.U16(82, 400);
    h.U16(84, 0xA1A2);
    h.U16(86, 0xFFFB);   // stamina -5
    h.U16(88, 600);
    h.U16(90, 0xB1B2);
    h.U32(92, 12);
    h.U8(96, 1);
    h.U8(97, 0xC1);
    h.U16(98, 45);
    h.U8(100, 3);
    h.U8(101, 17);
    h.U16(102, 0xD1D2);
    // Skill slots count from 1, so slot k lies at 102 + 2 k: slot 1 at 104, slot 17 at 136, just
    // before the creation tile at 138. The entry at 102 belongs to no slot and was written above
    // with its own value.
    for (size_t k = 1; k <= 17; ++k) h.U16(102 + 2 * k, uint16_t(1000 + k));
    h.U16(138, 71);
    h.U16(140, 72);
    for (size_t p = 0; p < 6; ++p) h.U8(142 + p, uint8_t(p + 1));
    // Item slots are 24 bytes wide: equipment index 6 starts at 148 + 144 = 292. Inside a slot the
    // id is at 0, durability at 2, the count at 4 and the first option type at 8.
    h.U16(148 + 24 * 6, 4242);        // equipment slot 6 item id
    h.U32(148 + 24 * 6 + 4, 9);       // and its count
    h.U8(148 + 24 * 6 + 8, 3);        // first option type
    // Filling the last bag slot and then the first storage slot pins the border between the
    // arrays: 388 + 24 * 32 = 1156.
    h.U16(388 + 24 * 31, 10001);      // last bag slot: money
    h.U32(388 + 24 * 31 + 4, 123456);
    h.U16(1156, 55);                  // first storage slot
    h.U16(1156 + 24 * 31 + 2, 99);    // last storage slot's durability
    for (size_t p = 0; p < 6; ++p) h.U16(1924 + 2 * p, uint16_t(200 + p));
    h.U8(1936, 4);
    h.U8(1937, 0xE1);
    h.U16(1938, 0x1234);
    h.U16(1940, 0x5678);
    h.U8(1942, 0xF1);
    h.U8(1943, 0xF2);
    return h;
}

TEST(CharacterRecord, FieldsSitAtTheirOffsets) {
    HandRecord h = Filled();
    ByteReader in(h.bytes.data(), h.bytes.size());
    CharacterRecord r = CharacterRecord::Parse(in);
    ASSERT_TRUE(in.Ok());
    // Parsing must consume exactly the record's size, or whatever follows it in a message would be
    // read from the wrong place.
    EXPECT_EQ(in.Position(), CharacterRecord::kSize);
    EXPECT_EQ(r.kind, 5);
    EXPECT_EQ(r.bodyType, 2);
    EXPECT_EQ(r.school, 2);
    EXPECT_EQ(r.Name(), "ABCDEFGHIJKLMN");   // ends at its width, not in the status text
    EXPECT_EQ(r.StatusText(), "status");
    EXPECT_EQ(r.GuildName(), "Guild");
    EXPECT_EQ(r.guildRank, 13);
    EXPECT_EQ(r.level, 77);
    EXPECT_EQ(r.experience, 0x01020304u);
    EXPECT_EQ(r.nextLevelExperience, 0x05060708u);
    EXPECT_EQ(r.fame, -2);
    for (size_t s = 0; s < 5; ++s) EXPECT_EQ(r.stats[s], -16 + int(s)) << s;
    EXPECT_EQ(r.freeStatPoints, 33);
    EXPECT_EQ(r.hp, -1);
    EXPECT_EQ(r.hpMax, 5000);
    EXPECT_EQ(r.energy, 300);
    EXPECT_EQ(r.energyMax, 400);
    EXPECT_EQ(r.unused84, 0xA1A2);
    EXPECT_EQ(r.stamina, -5);
    EXPECT_EQ(r.staminaMax, 600);
    EXPECT_EQ(r.unused90, 0xB1B2);
    EXPECT_EQ(r.pkValue, 12);
    EXPECT_EQ(r.gmFlag, 1);
    EXPECT_EQ(r.unused97, 0xC1);
    EXPECT_EQ(r.chatBan, 45);
    EXPECT_EQ(r.activeMoogongSlot, 3);
    EXPECT_EQ(r.stanceMoogongSlot, 17);
    // Read from the array directly, because MoogongAt(0) answers 0 whatever this entry holds.
    EXPECT_EQ(r.moogong[0], 0xD1D2);
    for (int k = 1; k <= 17; ++k) EXPECT_EQ(r.MoogongAt(k), 1000 + k) << k;
    EXPECT_EQ(r.creationTileX, 71);
    EXPECT_EQ(r.creationTileZ, 72);
    for (size_t p = 0; p < 6; ++p) EXPECT_EQ(r.tint[p], p + 1) << p;
    EXPECT_EQ(r.equipment[6].itemId, 4242);
    EXPECT_EQ(r.equipment[6].count, 9u);
    EXPECT_EQ(r.equipment[6].optionType[0], 3);
    EXPECT_EQ(r.bag[31].itemId, ItemSlot::kMoneyId);
    EXPECT_EQ(r.bag[31].count, 123456u);
    EXPECT_EQ(r.storage[0].itemId, 55);
    EXPECT_EQ(r.storage[31].durability, 99);
    for (size_t p = 0; p < 6; ++p) EXPECT_EQ(r.look[p], 200 + p) << p;
    EXPECT_EQ(r.markedMap, 4);
    EXPECT_EQ(r.unused1937, 0xE1);
    EXPECT_EQ(r.markedX, 0x1234);
    EXPECT_EQ(r.markedZ, 0x5678);
    EXPECT_EQ(r.unused1942[0], 0xF1);
    EXPECT_EQ(r.unused1942[1], 0xF2);

    // Written back byte for byte, the bytes the client does not read included.
    ByteWriter out;
    r.Serialize(out);
    EXPECT_EQ(out.Data(), h.bytes);
}

TEST(CharacterRecord, RefusesShortInputWhole) {
    struct Row { const char* name; size_t size; };
    const Row kRows[] = {
        {"nothing", 0},
        {"cut inside the storage", CharacterRecord::kSize - 30},
        {"one byte short", CharacterRecord::kSize - 1},
    };
    HandRecord h = Filled();
    for (const Row& row : kRows) {
        // The buffer still holds the full record; only the size given to the reader is cut. A
        // parser that ignored the limit would find plausible values and fail the comparison with
        // an empty record.
        ByteReader in(h.bytes.data(), row.size);
        CharacterRecord r = CharacterRecord::Parse(in);
        EXPECT_FALSE(in.Ok()) << row.name;
        EXPECT_EQ(r, CharacterRecord{}) << row.name;   // nothing half-read
    }
    // A longer body leaves the rest to the caller.
    h.bytes.push_back(0x77);
    // A new reader is needed because push_back may have moved the vector's storage.
    ByteReader in(h.bytes.data(), h.bytes.size());
    CharacterRecord::Parse(in);
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.U8(), 0x77);
}

TEST(CharacterRecord, SlotBytesOutsideTheTableHoldNoSkill) {
    CharacterRecord r;
    // Entry 0 is set to 9 as well, so the 0 expected for slot 0 must come from the lookup's range
    // check and not from an empty entry.
    for (uint16_t& m : r.moogong) m = 9;
    r.creationTileX = 500;
    struct Row { const char* name; int slot; uint16_t skill; };
    const Row kRows[] = {
        {"slot 0 is none", 0, 0},
        {"slot 1", 1, 9},
        {"slot 17", 17, 9},
        {"slot 18 would read the creation tile", 18, 0},
        {"slot 255", 255, 0},
    };
    for (const Row& row : kRows) EXPECT_EQ(r.MoogongAt(row.slot), row.skill) << row.name;
}

TEST(CharacterRecord, TextsAreCutToTheirFields) {
    CharacterRecord r;
    r.SetName("A name far longer than fourteen bytes");
    EXPECT_EQ(r.Name(), "A name far lon");
    r.SetName("Short");
    EXPECT_EQ(r.Name(), "Short");
    // The longer name left 'e' at index 5 and 'n' at index 13. Checking both shows that the rest
    // of the field is zeroed, not just ended with one terminator.
    EXPECT_EQ(r.name[5], '\0');
    EXPECT_EQ(r.name[13], '\0');   // the longer name's tail is gone
    r.SetGuildName("");
    EXPECT_EQ(r.GuildName(), "");
}

// The kind is 3 * (bodyType - 1) + school: school 2 with body type 2 gives 3 + 2 = 5. Values
// outside the table give 0 in either direction.
TEST(CharacterKinds, FollowSchoolAndBodyType) {
    struct Row { uint8_t school, bodyType, kind; };
    const Row kRows[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {1, 2, 4}, {2, 2, 5}, {3, 2, 6}};
    for (const Row& row : kRows) {
        EXPECT_EQ(CharacterKindOf(row.school, row.bodyType), row.kind);
        EXPECT_EQ(SchoolOfKind(row.kind), row.school);
    }
    EXPECT_EQ(CharacterKindOf(0, 1), 0);
    EXPECT_EQ(CharacterKindOf(1, 3), 0);
    EXPECT_EQ(SchoolOfKind(0), 0);
    EXPECT_EQ(SchoolOfKind(7), 0);
}

}  // namespace
