// The packet catalogue against the dispatcher and the select scene: every dispatched row's minimum
// is the gate in front of its handler or window, the protocol's types are there each way with the
// lengths their bodies take, and the login server's rows stay out of the world.
#include "scenes/PacketCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "net/CNetPacket.h"
#include "scenes/CGameScene.h"
#include "support/RowName.h"

namespace {

CNetPacket Packet(uint16_t type, size_t length) {
    std::vector<uint8_t> p(length, 0);
    p[0] = uint8_t(type);
    p[1] = uint8_t(type >> 8);
    return CNetPacket(std::move(p));
}

bool Dispatched(const PacketRow& row) { return row.handler || row.menu != kNoWindow; }

// A payload one byte short of a dispatched row is refused before its handler or window; at the
// minimum the row takes it.
TEST(PacketCatalogue, EveryDispatchedRowsMinimumGuardsItsHandler) {
    size_t dispatched = 0;
    for (const PacketRow& row : PacketCatalogue()) {
        if (row.way != PacketWay::kReceived || !Dispatched(row)) continue;
        ++dispatched;
        ASSERT_GE(row.minLength, 2) << std::hex << row.type;
        EXPECT_EQ(CGameScene::AcceptedRow(Packet(row.type, row.minLength)), &row) << std::hex << row.type;
        if (row.minLength > 2) {
            EXPECT_EQ(CGameScene::AcceptedRow(Packet(row.type, row.minLength - 1u)), nullptr) << std::hex << row.type;
        }
    }
    EXPECT_GT(dispatched, 0u);
}

TEST(PacketCatalogue, OneRowATypeEachWay) {
    std::set<std::pair<uint16_t, PacketWay>> seen;
    for (const PacketRow& row : PacketCatalogue()) {
        EXPECT_TRUE(seen.insert({row.type, row.way}).second) << std::hex << row.type;
        EXPECT_FALSE(row.way == PacketWay::kSent && Dispatched(row)) << std::hex << row.type;
        EXPECT_TRUE(Dispatched(row) || row.by) << "a row names who builds or handles it: " << std::hex << row.type;
    }
}

// The protocol's types, each way, with the least payload its body takes (the type included).
struct ProtocolType {
    const char* name;
    uint16_t type;
    PacketWay way;
    uint16_t minLength;
    bool dispatched;   // received: the game dispatcher runs it
};
const ProtocolType kProtocolRows[] = {
    {"enter-game reply", 0x3E9, PacketWay::kReceived, 19, true},
    {"enter-game request", 0x3E9, PacketWay::kSent, 24, false},
    {"placement", 0x3FC, PacketWay::kReceived, 7, true},
    {"map reloaded", 0x3FC, PacketWay::kSent, 4, false},
    {"other player appears", 0x3EB, PacketWay::kReceived, 206, true},
    {"other player walks", 0x44E, PacketWay::kReceived, 9, true},
    {"npc appears", 0x514, PacketWay::kReceived, 30, true},
    {"monster appears", 0x578, PacketWay::kReceived, 14, true},
    {"monster steps", 0x57C, PacketWay::kReceived, 13, true},
    {"monster dies", 0x57F, PacketWay::kReceived, 5, true},
    {"monster hit", 0x643, PacketWay::kReceived, 14, true},
    {"ground item appears", 0x6A4, PacketWay::kReceived, 32, true},
    {"ground item removed", 0x6A5, PacketWay::kReceived, 4, true},
    {"reset after reviving", 0x5DC, PacketWay::kReceived, 10, true},
    {"map change", 0x3FD, PacketWay::kReceived, 3, true},
    {"one hit", 0x460, PacketWay::kReceived, 7, true},
    {"hit report", 0x460, PacketWay::kSent, 5, false},
    {"pick-up request", 0x452, PacketWay::kSent, 8, false},
    {"pick-up notice", 0x452, PacketWay::kReceived, 2, true},
    {"melee hit", 0x45A, PacketWay::kSent, 5, false},
    {"move request", 0x44D, PacketWay::kSent, 11, false},
    {"warp-gate request", 0x3F6, PacketWay::kSent, 4, false},
    {"talk to an npc", 0x70C, PacketWay::kSent, 8, false},
    {"equip answer to the inventory", 0x4B0, PacketWay::kReceived, 2, true},
    {"chat line to the chat window", 0x3ED, PacketWay::kReceived, 2, true},
    {"keep-alive", 0x7D4, PacketWay::kSent, 6, false},
    {"character-list request", 0x0008, PacketWay::kSent, 6, false},
    {"character list, the select scene's", 0x0008, PacketWay::kReceived, 3, false},
    {"deletion check", 0x0010, PacketWay::kSent, 20, false},
    {"keep-alive probe, never queued", 0x0000, PacketWay::kReceived, 2, false},
};

class ProtocolRow : public ::testing::TestWithParam<ProtocolType> {};

TEST_P(ProtocolRow, IsInTheCatalogue) {
    const ProtocolType& d = GetParam();
    const PacketRow* row = FindPacketRow(d.type, d.way);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->minLength, d.minLength);
    EXPECT_EQ(Dispatched(*row), d.dispatched);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProtocolRow, ::testing::ValuesIn(kProtocolRows), [](const auto& info) {
    return RowName(info.param.name);
});

// The login server's answers arriving in the world are dropped by the game dispatcher, and the types
// the server may send without a row, or only sends the other way, are dropped too.
TEST(PacketCatalogue, TheWorldDropsTheLoginServersTypesAndTheUnlisted) {
    for (const PacketRow& row : PacketCatalogue()) {
        if (row.type >= kFirstGameServerType) continue;
        EXPECT_EQ(CGameScene::AcceptedRow(Packet(row.type, 600)), nullptr) << row.type;
    }
    for (uint16_t type : {0x71A, 0x71C, 0x725, 0x726, 0x44D, 0x7D4})
        EXPECT_EQ(CGameScene::AcceptedRow(Packet(type, 600)), nullptr) << std::hex << type;
}

}  // namespace
