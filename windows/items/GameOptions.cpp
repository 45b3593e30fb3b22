/*
 * Holds the one shared set of option bytes, zero until written.
 */
#include "windows/items/GameOptions.h"

std::array<uint8_t, kGameOptionCount> GameOptions{};
