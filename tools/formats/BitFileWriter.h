#pragma once
// Writes icon banks (.bit): the count, six zero bytes, the offsets, then the blocks in order.
#include <cstdint>
#include <vector>

std::vector<uint8_t> WriteBitFile(const std::vector<std::vector<uint8_t>>& blocks);
