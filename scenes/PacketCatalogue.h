#pragma once
// The protocol's catalogue: every packet type in both directions, one row each way, with the least
// payload length (the type included), who builds it or who handles it. The game dispatcher runs its
// rows' handlers and window routes, the select scene takes the login server's rows, and the tests
// hold what is sent and received against it.
#include <cstdint>
#include <span>

class ByteReader;
class CGameScene;

enum class PacketWay : uint8_t { kReceived, kSent };

// The menu id of a row whose body no window reads; no window has id 0.
constexpr uint8_t kNoWindow = 0;

struct PacketRow {
    uint16_t type;
    uint16_t minLength;                            // payload bytes with the type; shorter is dropped unread
    bool (CGameScene::*handler)(ByteReader& in);   // the dispatcher's; true ends the frame's loop
    bool ends;                                     // END: the frame is drawn before the next packet
    PacketWay way = PacketWay::kReceived;
    uint8_t menu = kNoWindow;   // the window that reads the body itself, by its menu id
    const char* by = nullptr;   // who builds it, or who handles it outside the dispatcher
};

// Login-server types lie below this one; the select scene handles them, the game dispatcher drops them.
constexpr uint16_t kFirstGameServerType = 0x100;

std::span<const PacketRow> PacketCatalogue();   // every row, in the table's order
// The row of the type in that direction, or null.
const PacketRow* FindPacketRow(uint16_t type, PacketWay way);
// The row a payload (its type first) meets: the row of its type in that direction, when the payload
// is at least that row's length; null otherwise. What the dispatcher, the select scene and the tests
// hold every payload to.
const PacketRow* CataloguedRow(std::span<const uint8_t> payload, PacketWay way);
