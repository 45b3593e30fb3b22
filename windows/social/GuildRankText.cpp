/*
 * Maps a guild rank to a text-script line and to a packed colour; each function stands alone and
 * keeps no state.
 */
#include "windows/social/GuildRankText.h"

#include <algorithm>
#include <cstring>

#include "data/CTextScript.h"

namespace {

constexpr int kFirstRankLine = 31;
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

}  // namespace

void GetGuildRankText(uint8_t rank, char* out, unsigned outSize) {
    if (rank < 1 || rank > 13 || !out || outSize == 0 || !TextScript) return;
    const char* line = TextScript->GetLine(kFirstRankLine + rank);
    if (!line) return;
    const size_t n = std::min<size_t>(std::strlen(line), outSize - 1);
    std::memcpy(out, line, n);
    out[n] = 0;
}

uint32_t GetGuildRankColour(uint8_t rank) {
    if (rank == 12) return Rgb(248, 228, 88);
    if (rank == 13) return Rgb(240, 200, 128);
    return Rgb(255, 255, 255);
}
