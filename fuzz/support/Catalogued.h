#pragma once
// The loopback server's answers owe the client's packet catalogue a received row of their type and
// at least that row's length; an answer that does not stops the run.
#include <cstdint>
#include <vector>

#include "scenes/PacketCatalogue.h"

inline void TrapUncatalogued(const std::vector<std::vector<uint8_t>>& answers) {
    for (const auto& a : answers) {
        if (a.size() < 2) __builtin_trap();
        const PacketRow* row = FindPacketRow(uint16_t(a[0] | a[1] << 8), PacketWay::kReceived);
        if (!row || a.size() < row->minLength) __builtin_trap();
    }
}
