#pragma once
// What a payload owes the packet catalogue (CataloguedRow, the rule the client holds its packets to):
// empty when it meets its row, else what is wrong.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scenes/PacketCatalogue.h"

inline std::string Uncatalogued(const std::vector<uint8_t>& payload, PacketWay way) {
    if (CataloguedRow(payload, way)) return "";
    if (payload.size() < 2) return "a payload without a type";
    char text[96];
    const char* verb = way == PacketWay::kSent ? "sent" : "received";
    const uint16_t type = uint16_t(payload[0] | payload[1] << 8);
    const PacketRow* row = FindPacketRow(type, way);
    if (!row) std::snprintf(text, sizeof text, "0x%04X is %s but has no %s row", type, verb, verb);
    else std::snprintf(text, sizeof text, "0x%04X is %s with %zu bytes, its row asks %u", type, verb, payload.size(),
                       unsigned(row->minLength));
    return text;
}

inline std::string UncataloguedSend(const std::vector<uint8_t>& payload) {
    return Uncatalogued(payload, PacketWay::kSent);
}

// What a payload a server sends owes the catalogue: a received row of its type and that row's length.
inline std::string UncataloguedAnswer(const std::vector<uint8_t>& payload) {
    return Uncatalogued(payload, PacketWay::kReceived);
}

// The same for a whole frame as the connection hands it to its sink.
inline std::string UncataloguedFrame(const uint8_t* frame, size_t n) {
    if (n < 6) return "a frame without a payload";
    return UncataloguedSend(std::vector<uint8_t>(frame + 4, frame + n - 2));
}
