// Property lists: types, watchers, the exact serialised form, and deserialising outside bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mpeg/DecoderModule.h"
#include "mpeg/PropertyList.h"

namespace {

// Exercises property lists through their free functions: typed sets and gets, watcher callbacks,
// and the byte form in both directions. Byte blocks are written as spaced hex text, which Hex
// turns into vectors, so expected and damaged blocks can be read field by field. Watch records
// callbacks as text in a Seen passed as the user pointer, and the tests compare results and events
// exactly.
std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == ' ') continue;
        out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
        // Together with the loop's own step this moves past both digits. Spaces may stand between
        // bytes but not inside one, and a single digit left at the end is dropped.
        ++i;
    }
    return out;
}

struct Seen {
    std::vector<std::string> events;
};
void Watch(void* user, const char* name, const void* value) {
    // A null value marks a deletion; the value itself is not read, so the callback works for
    // either type.
    static_cast<Seen*>(user)->events.push_back(std::string(name) + (value ? " set" : " deleted"));
}

} // namespace

TEST(PropertyList, TypesAreKept) {
    std::unique_ptr<PropertyList> list;
    ASSERT_EQ(PropertyListNew(&list), kDecoderOk);
    ASSERT_EQ(PropertySetString(list.get(), "id3/year", "1999"), kDecoderOk);
    // A property keeps the type it was first set with: the integer is refused and the text stays
    // readable below.
    EXPECT_EQ(PropertySetInteger(list.get(), "id3/year", 1999), kDecoderWrongPropertyType);
    char text[16];
    ASSERT_EQ(PropertyGetString(list.get(), "id3/year", text, sizeof text), kDecoderOk);
    EXPECT_STREQ(text, "1999");
    int32_t value = 0;
    EXPECT_EQ(PropertyGetInteger(list.get(), "id3/year", &value), kDecoderWrongPropertyType);
    EXPECT_EQ(PropertyGetInteger(list.get(), "Id3/year", &value), kDecoderNoSuchProperty);
    char small[3];
    ASSERT_EQ(PropertyGetString(list.get(), "id3/year", small, sizeof small), kDecoderOk);
    EXPECT_STREQ(small, "19");   // cut to the caller's buffer, never past it
    EXPECT_EQ(PropertyDelete(list.get(), "nothing"), kDecoderNoSuchProperty);
}

TEST(PropertyList, WatchersSeeSetsAndDeletes) {
    std::unique_ptr<PropertyList> list;
    PropertyListNew(&list);
    Seen seen;
    PropertyWatcher* handle = nullptr;
    ASSERT_EQ(PropertyWatch(list.get(), "n", &seen, Watch, &handle), kDecoderOk);
    PropertySetInteger(list.get(), "n", 1);
    PropertySetInteger(list.get(), "other", 1);
    PropertyDelete(list.get(), "n");
    EXPECT_EQ(seen.events, (std::vector<std::string>{"n set", "n deleted"}));
    EXPECT_EQ(PropertyUnwatch(list.get(), handle), kDecoderOk);
    // The handle was removed by the line before, so a second removal has to report failure.
    EXPECT_EQ(PropertyUnwatch(list.get(), handle), kDecoderFailure);
    PropertySetInteger(list.get(), "n", 2);
    EXPECT_EQ(seen.events.size(), 2u);
}

TEST(PropertyList, SerialisedFormIsExact) {
    std::unique_ptr<PropertyList> list;
    PropertyListNew(&list);
    PropertySetString(list.get(), "a", "b");
    PropertySetInteger(list.get(), "n", 1);
    const PropertySnapshot* snap = nullptr;
    ASSERT_EQ(PropertyListEnumerate(list.get(), &snap), kDecoderOk);
    // PropertyListSerialize gets no buffer size, so the buffer must be sized from the same
    // snapshot beforehand.
    std::vector<uint8_t> bytes(PropertyListSerializedSize(*snap));
    ASSERT_EQ(PropertyListSerialize(*snap, bytes.data()), bytes.size());
    // A big-endian 32-bit count comes first. An entry is a type byte (01 integer, 00 string), a
    // 16-bit name length without the terminating zero, the name with its zero, then the value. The
    // later "n" comes before "a", and the size is 4 + 9 + 9 = 22.
    EXPECT_EQ(bytes, Hex("00000002 01 0001 6E00 00000001 00 0001 6100 0001 6200"));

    PropertySnapshot back;
    EXPECT_EQ(PropertyListDeserialize(&back, bytes.data(), bytes.size()), 22);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_STREQ(back.entries[0].name, "n");
    EXPECT_EQ(back.entries[0].intValue, 1);
    EXPECT_STREQ(back.entries[1].stringValue, "b");
}

TEST(PropertyList, DeserialisingRefusesLyingBlocks) {
    struct LieCase {
        const char* name;
        std::string hex;
    };
    // Each block breaks one field and must be refused whole. In the last row the value claims 0x10
    // = 16 characters while 2 bytes remain.
    const LieCase cases[] = {
        {"shorter than the count", "0000"},
        {"a count the block cannot hold", "7FFFFFFF 01 0001 6E00 00000001"},
        {"a name running past the end", "00000001 01 00FF 6E00 00000001"},
        {"a name without its terminating zero", "00000001 01 0001 6E41 00000001"},
        {"a zero inside a name", "00000001 01 0002 0061 00 00000001"},
        {"an integer cut short", "00000001 01 0001 6E00 0000"},
        {"a string value running past the end", "00000001 00 0001 6100 0010 6200"},
    };
    for (const LieCase& c : cases) {
        std::vector<uint8_t> bytes = Hex(c.hex);
        PropertySnapshot out;
        EXPECT_EQ(PropertyListDeserialize(&out, bytes.data(), bytes.size()), kDecoderInvalidParameters) << c.name;
    }
}
