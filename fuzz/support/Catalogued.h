#pragma once
// The loopback server's answers owe the client's packet catalogue what the client holds its received
// packets to (CataloguedRow); an answer that does not stops the run.
#include <cstdint>
#include <vector>

#include "scenes/PacketCatalogue.h"

inline void TrapUncatalogued(const std::vector<std::vector<uint8_t>>& answers) {
    for (const auto& a : answers) {
        if (!CataloguedRow(a, PacketWay::kReceived)) __builtin_trap();
    }
}
