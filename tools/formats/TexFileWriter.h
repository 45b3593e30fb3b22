#pragma once
// Writes texture archives (.tex): the header, the type bytes, the offsets, then the blocks in order.
#include <cstdint>
#include <vector>

struct TexBlock {
    uint8_t type = 0;             // 1: colour block whose alpha block is the next one
    std::vector<uint8_t> block;   // an encoded image block
};

// textures is the announced texture count; the mip-mapped kind passes blocks / 4.
std::vector<uint8_t> WriteTexFile(const std::vector<TexBlock>& blocks, uint16_t textures);
