#pragma once
// What a payload the client sends owes the packet catalogue: a sent row of its type, and at least
// that row's length. Empty when it does, else what is wrong.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scenes/PacketCatalogue.h"

inline std::string UncataloguedSend(const std::vector<uint8_t>& payload) {
    char text[96];
    if (payload.size() < 2) return "a payload without a type";
    const uint16_t type = uint16_t(payload[0] | payload[1] << 8);
    const PacketRow* row = FindPacketRow(type, PacketWay::kSent);
    if (!row) {
        std::snprintf(text, sizeof text, "0x%04X is sent but has no sent row", type);
        return text;
    }
    if (payload.size() < row->minLength) {
        std::snprintf(text, sizeof text, "0x%04X is sent with %zu bytes, its row asks %u", type, payload.size(),
                      unsigned(row->minLength));
        return text;
    }
    return "";
}

// The same for a whole frame as the connection hands it to its sink.
inline std::string UncataloguedFrame(const uint8_t* frame, size_t n) {
    if (n < 6) return "a frame without a payload";
    return UncataloguedSend(std::vector<uint8_t>(frame + 4, frame + n - 2));
}
