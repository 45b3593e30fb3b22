/*
 * Feeds hand-built request payloads to the loopback side's trade and party answers and checks the
 * payloads that come back, along with the changes made to the player's record. No connection is
 * involved: Request puts the two type bytes before a body, and Answer returns the list of replies.
 * A SocialAnswers object remembers the trade or party between calls, so the requests of one test
 * must come in the order of play, and each scenario starts with a new object.
 */
#include "tools/loopback/SocialAnswers.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/ItemSlot.h"
#include "platform/ByteReader.h"

namespace {

// Both ids fit in one byte, so {kOther, 0} in a body spells the two-byte id, low byte first. Being
// constants, they may stand in a byte list without a narrowing error.
constexpr uint16_t kPlayer = 100, kOther = 200;

// The type goes in low byte first: 0x717 with the body {50, 0} becomes 17 07 32 00.
std::vector<uint8_t> Request(uint16_t type, std::vector<uint8_t> body = {}) {
    // Prepended: GCC 12's optimiser misreads an append of a possibly empty range as out of bounds.
    body.insert(body.begin(), {uint8_t(type), uint8_t(type >> 8)});
    return body;
}

// at() throws on a payload shorter than its type, so a cut answer fails the test instead of being
// read past its end.
uint16_t TypeOf(const std::vector<uint8_t>& p) { return uint16_t(p.at(0) | p.at(1) << 8); }

TEST(SocialAnswers, ATradeWithTheOtherPlayerExchangesTheGoods) {
    SocialAnswers social;
    CharacterRecord me;
    me.SetName("Hero");
    // The bag counts from 0 and the requests from 1: slot 1 below is bag[0], slot 2 is bag[1].
    me.bag[0].itemId = 39, me.bag[0].count = 1;
    me.bag[1].itemId = ItemSlot::kMoneyId, me.bag[1].count = 100;
    auto ask = [&](const std::vector<uint8_t>& r) { return social.Answer(r, &me, kPlayer, kOther, "Wanderer"); };

    EXPECT_TRUE(ask(Request(0x717, {50, 0})).empty()) << "nobody else answers";
    const auto opened = ask(Request(0x717, {kOther, 0}));
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], Request(0x718, {kOther, 0, 8}));
    EXPECT_EQ(opened[1], Request(0x718, {kOther, 0, 0})) << "accepted: the trade opens";
    EXPECT_EQ(TypeOf(opened[2]), 0x71D);
    EXPECT_EQ(opened[4], Request(0x719, {1}));

    // The body is the bag slot and a four-byte count, low byte first: one piece from slot 1.
    const auto ack = ask(Request(0x71D, {1, 1, 0, 0, 0}));
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(ack[0].size(), 2u + 26u) << "the flag-0 form of the add";
    EXPECT_EQ(ack[0][2], 0);
    // 40 coins are offered and taken back before 60 are offered, so the final sum shows whether a
    // withdrawn offer is really left out.
    ask(Request(0x71D, {2, 40, 0, 0, 0}));
    EXPECT_EQ(ask(Request(0x71E, {5})), std::vector<std::vector<uint8_t>>{Request(0x71E, {0, 5})});
    ask(Request(0x71D, {2, 60, 0, 0, 0}));

    const auto done = ask(Request(0x71A));
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1], Request(0x71B, {3})) << "ended as done";
    EXPECT_EQ(me.bag[0].itemId, SocialAnswers::kHerb) << "the sword went, the herbs took its slot";
    // 100 - 60 leaves 40 of the player's own coins, and the other side's money is added to the
    // same stack.
    EXPECT_EQ(me.bag[1].count, 100u - 60u + SocialAnswers::kMoney) << "the withdrawn 40 stayed";
    ByteReader in(done[0].data(), done[0].size());
    in.U16();
    const uint8_t n = in.U8();
    EXPECT_EQ(n, 2);
    // Two entries of 25 bytes must fill the rest of the payload exactly, 50 bytes with nothing
    // after them.
    EXPECT_EQ(in.Remaining(), n * 25u);
}

TEST(SocialAnswers, TheOtherPlayerJoinsThePartyWhenInvited) {
    SocialAnswers social;
    CharacterRecord me;
    me.SetName("Hero");
    // The name travels in a fixed field of 14 bytes; the zeros after its 8 letters end it.
    std::vector<uint8_t> name(14, 0);
    std::copy_n("Wanderer", 8, name.begin());
    const auto joined = social.Answer(Request(0x780, name), &me, kPlayer, kOther, "Wanderer");
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(TypeOf(joined[0]), 0x785);
    // Three bytes come before the rows, then two rows of 28: 59 bytes in all. The first row starts
    // at byte 3 with the leader's id.
    EXPECT_EQ(joined[0].size(), 3u + 2u * 28u);
    EXPECT_EQ(joined[0][3], kPlayer) << "the player leads";
    EXPECT_EQ(social.Answer(Request(0x783), &me, kPlayer, kOther, "Wanderer"),
              std::vector<std::vector<uint8_t>>{Request(0x783, {0, kPlayer, 0})});
}

// How a trade ends: the reason picks the notice the client shows.
struct EndCase {
    const char* name;
    std::vector<uint8_t> last;   // the request that ends it
    uint8_t reason;
};
// Each name tells the mistake its row guards against; the number is the reason expected instead.
const EndCase kEnds[] = {
    {"a confirmed trade told as cancelled by the other side", Request(0x71A), 3},
    {"the player's own cancel told as done", Request(0x71B), 2},
};

TEST(SocialAnswers, ATradeEndsWithTheReasonOfHowItEnded) {
    for (const EndCase& c : kEnds) {
        // A new object for each row, so the trade ended in one cannot affect the next.
        SocialAnswers social;
        CharacterRecord me;
        me.SetName("Hero");
        me.bag[0].itemId = ItemSlot::kMoneyId, me.bag[0].count = 100;
        auto ask = [&](const std::vector<uint8_t>& r) { return social.Answer(r, &me, kPlayer, kOther, "Wanderer"); };
        ASSERT_FALSE(ask(Request(0x717, {kOther, 0})).empty()) << c.name;
        const auto ended = ask(c.last);
        ASSERT_FALSE(ended.empty()) << c.name;
        // The reason is looked for in the last answer, because a confirmed trade sends another
        // answer before it.
        EXPECT_EQ(ended.back(), Request(0x71B, {c.reason})) << c.name;
    }
}

// Each row of the party list carries its member's own level, whoever invited whom.
struct PartyCase {
    const char* name;
    bool otherInvites;
    size_t playerRow, otherRow;   // 0 leads
};
// Whoever invites leads and takes row 0, so the player's row moves from 0 to 1 when the other side
// invites.
const PartyCase kParties[] = {
    {"the player's invitation shows another level in the player's row", false, 0, 1},
    {"the other's invitation shows another level in the player's row", true, 1, 0},
};

TEST(SocialAnswers, PartyRowsShowEachMembersOwnLevel) {
    // Must differ from kOtherStartLevel, or two swapped levels would go unseen.
    constexpr uint8_t kOwnLevel = 12;
    constexpr size_t kRow = 28, kLevelAt = 16;
    for (const PartyCase& c : kParties) {
        SocialAnswers social;
        CharacterRecord me;
        me.SetName("Hero");
        me.level = kOwnLevel;
        std::vector<std::vector<uint8_t>> joined;
        if (c.otherInvites) {
            // The invitation has to be made first: the 0x782 answer below accepts the one that the
            // object remembers.
            ASSERT_FALSE(social.Act(SocialAnswers::Deed::kInvite, &me, kPlayer, kOther, "Wanderer").empty()) << c.name;
            joined = social.Answer(Request(0x782, {0}), &me, kPlayer, kOther, "Wanderer");
        } else {
            std::vector<uint8_t> name(14, 0);
            std::copy_n("Wanderer", 8, name.begin());
            joined = social.Answer(Request(0x780, name), &me, kPlayer, kOther, "Wanderer");
        }
        ASSERT_EQ(joined.size(), 1u) << c.name;
        const std::vector<uint8_t>& list = joined[0];
        ASSERT_EQ(list.size(), 3u + 2 * kRow) << c.name;
        // With the player in row 1 the row starts at 3 + 28 = 31 and its level is at 31 + 16 = 47.
        const size_t player = 3 + c.playerRow * kRow, other = 3 + c.otherRow * kRow;
        EXPECT_EQ(list[player] | list[player + 1] << 8, kPlayer) << c.name;
        EXPECT_EQ(list[player + kLevelAt], kOwnLevel) << c.name;
        EXPECT_EQ(list[other] | list[other + 1] << 8, kOther) << c.name;
        EXPECT_EQ(list[other + kLevelAt], SocialAnswers::kOtherStartLevel) << c.name;
    }
}

}  // namespace
