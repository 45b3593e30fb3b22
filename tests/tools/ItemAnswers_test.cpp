/*
 * Runs item requests against a bare character record and checks both the changed record and the
 * answer. For each row the setup fills bag or equipment, Handles must accept the request's type,
 * Answer edits the record in place and returns one packet, and the row's own check then reads the
 * record. Requests count bag slots from 1 and the array from 0, so moving 1 to 4 swaps bag[0] and
 * bag[3].
 */
#include "tools/loopback/ItemAnswers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ByteReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The other fields keep their defaults, so an emptied slot must equal ItemSlot{} as a whole, not
// just have a count of zero.
ItemSlot Slot(uint16_t id, uint32_t count = 1) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    return s;
}

TEST(ItemAnswers, RequestsChangeTheRecordAsAServerWould) {
    struct AnswerCase {
        const char* name;
        Bytes request;
        std::function<void(CharacterRecord&)> setup, expect;
        uint16_t answerType;
        size_t answerSize;
    };
    // A 0x71f answer takes three bytes plus 25 for each slot it reports: 53 for a swap, 28 for one
    // slot, 3 when nothing changed. A 0x723 answer is 62 bytes even if the piece stays on.
    // Discarding 2 of 5 leaves 3, while 9 of 5 empties the slot instead of wrapping below zero.
    const AnswerCase cases[] = {
        {"a move swaps two bag slots", {0x21, 0x07, 1, 4}, [](CharacterRecord& r) { r.bag[0] = Slot(7); },
         [](CharacterRecord& r) { EXPECT_EQ(r.bag[3], Slot(7)); EXPECT_EQ(r.bag[0], ItemSlot{}); }, 0x71f, 3 + 50},
        {"a move naming slot 33 changes nothing", {0x21, 0x07, 1, 33}, [](CharacterRecord& r) { r.bag[0] = Slot(7); },
         [](CharacterRecord& r) { EXPECT_EQ(r.bag[0], Slot(7)); }, 0x71f, 3},
        {"onto the body swaps with the worn piece", {0xB5, 0x04, 1, 2},
         [](CharacterRecord& r) { r.bag[1] = Slot(5); r.equipment[5] = Slot(6); },
         [](CharacterRecord& r) { EXPECT_EQ(r.equipment[5], Slot(5)); EXPECT_EQ(r.bag[1], Slot(6)); }, 0x723, 62},
        {"off the body onto a taken slot goes to the first free one", {0xB5, 0x04, 0, 1},
         [](CharacterRecord& r) { r.bag[0] = Slot(9); r.equipment[5] = Slot(5); },
         [](CharacterRecord& r) { EXPECT_EQ(r.bag[1], Slot(5)); EXPECT_EQ(r.equipment[5], ItemSlot{}); }, 0x723, 62},
        {"off the body with a full bag stays on", {0xB5, 0x04, 0, 1},
         [](CharacterRecord& r) { for (auto& s : r.bag) s = Slot(9); r.equipment[5] = Slot(5); },
         [](CharacterRecord& r) { EXPECT_EQ(r.equipment[5], Slot(5)); }, 0x723, 62},
        {"a discard takes the amount", {0x20, 0x07, 3, 2, 0, 0, 0}, [](CharacterRecord& r) { r.bag[2] = Slot(9, 5); },
         [](CharacterRecord& r) { EXPECT_EQ(r.bag[2].count, 3u); }, 0x71f, 28},
        {"a discard of more than the stack empties it", {0x20, 0x07, 3, 9, 0, 0, 0},
         [](CharacterRecord& r) { r.bag[2] = Slot(9, 5); }, [](CharacterRecord& r) { EXPECT_EQ(r.bag[2], ItemSlot{}); },
         0x71f, 28},
        {"a use spends one", {0x22, 0x07, 3}, [](CharacterRecord& r) { r.bag[2] = Slot(9, 5); },
         [](CharacterRecord& r) { EXPECT_EQ(r.bag[2].count, 4u); }, 0x71f, 28},
        {"a short use still answers", {0x22, 0x07}, [](CharacterRecord&) {}, [](CharacterRecord&) {}, 0x71f, 3},
    };
    for (const AnswerCase& c : cases) {
        // A new record per row, so nothing carries over.
        CharacterRecord r;
        c.setup(r);
        // Stops the whole test, not just this row, so the name is printed to tell which one it
        // was.
        ASSERT_TRUE(ItemAnswers::Handles(uint16_t(c.request[0] | c.request[1] << 8))) << c.name;
        const auto answers = ItemAnswers::Answer(c.request, r);
        c.expect(r);
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_EQ(answers[0][0] | answers[0][1] << 8, c.answerType) << c.name;
        EXPECT_EQ(answers[0].size(), c.answerSize) << c.name;
    }
}

}  // namespace
