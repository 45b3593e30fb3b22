/*
 * Feeds hand-built talk, store-out and sale packets straight to NpcShopAnswers, with no socket
 * between, and checks the packets that come back. The talk pages are walked without a character;
 * the trades take a CharacterRecord that the answers change in place, so those tests compare both
 * the reply and the record. A refused request shows as an empty list of answers. Wire numbers are
 * low byte first, and bag and store slots count from 1 on the wire but from 0 in the record.
 */
#include "tools/loopback/NpcShopAnswers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CharacterRecord.h"

namespace {

constexpr uint16_t kNpc = 3000;

// A choice made on a dialog page. The npc goes in the packet as well as into Answer, and a
// mismatch between the two gets no answer.
std::vector<uint8_t> Talk(uint16_t npc, uint16_t dialog, uint16_t choice) {
    ByteWriter w;
    w.U16(0x70C);
    w.U16(npc);
    w.U16(dialog);
    w.U16(choice);
    return w.Data();
}

uint16_t TypeOf(const std::vector<uint8_t>& p) { return uint16_t(p[0] | p[1] << 8); }
// Meant for the 0x70D packet, which names the page to open next in bytes 4 and 5.
uint16_t NextOf(const std::vector<uint8_t>& p) { return uint16_t(p[4] | p[5] << 8); }

TEST(NpcShopAnswers, PagesLeadToTheirActions) {
    // The types are in sending order. The rows without an answer leave next at 0, which is not
    // compared.
    struct TalkCase { const char* name; std::vector<uint8_t> request; std::vector<uint16_t> types; uint16_t next; };
    const TalkCase cases[] = {
        {"a click opens the greeting", Talk(kNpc, 7, 0), {0x70D}, 1},
        {"trade page", Talk(kNpc, 1, 1), {0x70D}, 2},
        {"leave closes", Talk(kNpc, 1, 4), {0x70D}, 0xFFFF},
        {"buy brings the goods first", Talk(kNpc, 2, 1), {0x710, 0x70D}, 0xFFFE},
        {"sell brings the kinds first", Talk(kNpc, 2, 2), {0x710, 0x70D}, 0xFFFD},
        {"store-out brings the second store", Talk(kNpc, 3, 2), {0x730, 0x70D}, 0xFFFB},
        {"the warehouse", Talk(kNpc, 3, 3), {0x70D}, 0xFFF7},
        {"found a guild", Talk(kNpc, 4, 5), {0x70D}, 0xFFF6},
        {"a choice the page lacks", Talk(kNpc, 1, 5), {}, 0},
        {"another npc", Talk(kNpc + 1, 1, 1), {}, 0},
    };
    NpcShopAnswers shop;
    for (const TalkCase& c : cases) {
        const auto answers = shop.Answer(c.request, kNpc, nullptr);
        // Stops the test on a wrong count, because the loop below indexes both lists together.
        ASSERT_EQ(answers.size(), c.types.size()) << c.name;
        for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(TypeOf(answers[i]), c.types[i]) << c.name;
        if (!answers.empty()) {
            // Goods, kinds and store contents come ahead of the page that shows them, so the next
            // page is read from the last packet.
            EXPECT_EQ(NextOf(answers.back()), c.next) << c.name;
        }
    }
}

TEST(NpcShopAnswers, TradesChangeThePlayersRecord) {
    CharacterRecord r;
    LoginResponder::GiveSampleInventory(r);
    NpcShopAnswers shop;
    // Store out 2 of the 5 potions in second-store slot 1: 60 in fees, then the store.
    const std::vector<uint8_t> out{0x2A, 0x07, 1, 1, 2, 0, 0, 0};
    EXPECT_TRUE(shop.Answer(out, kNpc, nullptr).empty()) << "no placed character";
    const auto answers = shop.Answer(out, kNpc, &r);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (std::vector<uint8_t>{0x2A, 0x07, 2, 0, 1, 2, 0, 0, 0, 1, 60, 0, 0, 0}));
    EXPECT_EQ(TypeOf(answers[1]), 0x730);
    EXPECT_EQ(answers[1].size(), 2u + 32 * ItemSlot::kSize);
    EXPECT_EQ(r.storage[0].count, 3u);
    // The 2 potions join the 10 already there rather than taking a new slot.
    EXPECT_EQ(r.bag[4].count, 12u) << "onto the potions of bag slot 5";
    EXPECT_EQ(r.bag[0].count, 20000u - 60);
    const std::vector<uint8_t> tooMany{0x2A, 0x07, 1, 1, 9, 0, 0, 0};
    EXPECT_TRUE(shop.Answer(tooMany, kNpc, &r).empty()) << "more than the store holds";
    // B8 0B is 3000, the npc. The packet announces two entries but holds one, slot 2 with count 1;
    // that complete entry must not be sold before the shortage is noticed, hence the check on
    // bag[1].
    const std::vector<uint8_t> cut{0x15, 0x07, 0xB8, 0x0B, 2, 2, 1, 0, 0, 0};
    EXPECT_TRUE(shop.Answer(cut, kNpc, &r).empty()) << "a sale naming more entries than it holds";
    EXPECT_EQ(r.bag[1].itemId, kSampleWoodenSword) << "nothing of the refused sale was taken";
}

// A sale pays what the shop window showed for it: the price with its options, less the wear.
struct SaleCase {
    // Names the mistake the row would catch.
    const char* name;
    ItemSlot item;
    uint32_t count, paid;
};
// Fills only the first option; type 0 means none.
ItemSlot Held(uint16_t id, uint16_t durability, uint32_t count, uint8_t optionType = 0, uint8_t optionLevel = 0) {
    ItemSlot s;
    s.itemId = id;
    s.durability = durability;
    s.count = count;
    s.optionType[0] = optionType;
    s.optionLevel[0] = optionLevel;
    return s;
}
// The sample's prices: price value 0 is half of what the shop asks, 200 for the wooden sword (kind 7,
// id 39, lasting 100) and 45 for a potion; an option adds 100 x its level. The sell rate is 100.
const SaleCase kSales[] = {
    {"a sword worn to 40 paid as new", Held(kSampleWoodenSword, 40, 1), 1, 200 - 60 * (200 / 100)},
    {"an option's price left out", Held(kSampleWoodenSword, 100, 1, 1, 5), 1, 200 + 500},
    {"the durability an option adds taken for wear", Held(kSampleWoodenSword, 106, 1, 7, 2), 1, 200 + 200},
    {"potions, which do not wear, charged for wear", Held(kSamplePotion, 0, 5), 2, 2 * 45},
};

// For the worn sword, 60 of 100 points are lost at 200 / 100 = 2 each, so it pays 200 - 120 = 80.
// Durability above 100 takes nothing off.
TEST(NpcShopAnswers, ASalePaysWhatTheShopShowed) {
    for (const SaleCase& c : kSales) {
        CharacterRecord r;
        r.bag[0] = Held(ItemSlot::kMoneyId, 0, 1000);
        r.bag[1] = c.item;
        NpcShopAnswers shop;
        ByteWriter sale;
        // One entry: bag slot 2, which is bag[1], and the count to sell.
        sale.U16(0x715), sale.U16(kNpc), sale.U8(1), sale.U8(2), sale.U32(c.count);
        const auto answers = shop.Answer(sale.Data(), kNpc, &r);
        ASSERT_EQ(answers.size(), 1u) << c.name;
        ByteReader in(answers[0].data(), answers[0].size());
        in.Skip(2);
        // Two entries follow, the sold one and the money, each a slot byte and a 32-bit number.
        ASSERT_EQ(in.U8(), 2) << c.name;
        in.Skip(5);   // the sold entry
        EXPECT_EQ(in.U8(), 1) << c.name << ": onto the money";
        EXPECT_EQ(in.U32(), c.paid) << c.name;
        // Confirms that the reads above stayed inside the answer.
        EXPECT_TRUE(in.Ok()) << c.name;
        EXPECT_EQ(r.bag[0].count, 1000 + c.paid) << c.name;
    }
}

}  // namespace
