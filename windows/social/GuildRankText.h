#pragma once
// The guild line's rank text and colour.
#include <cstdint>

// Copies text-script line 31 + rank into out for ranks 1..13; leaves out as it is otherwise. out
// holds at least outSize bytes; the copy is cut to fit.
void GetGuildRankText(uint8_t rank, char* out, unsigned outSize);
// The colour of the guild line as 0x00BBGGRR: the vice-master's, the master's, or white.
uint32_t GetGuildRankColour(uint8_t rank);
