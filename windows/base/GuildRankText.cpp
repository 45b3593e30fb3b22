/*
 * Turns rank, title and school numbers into text-script lines and picks the rank colour. Callers
 * should clear their buffer first, because it keeps its old content when a number is out of range
 * or the line is missing.
 */
#include "windows/base/GuildRankText.h"

#include <algorithm>
#include <cstring>

#include "data/CTextScript.h"
#include "windows/base/CGuildData.h"

namespace {

constexpr int kFirstRankLine = 31, kFirstTitleLine = 20, kFirstHighTitleLine = 552, kFirstSchoolLine = 44;
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

void CopyLine(int number, char* out, size_t size) {
    if (!out || size == 0 || !TextScript) return;
    const char* line = TextScript->GetLine(number);
    if (!line) return;
    // One byte is kept for the terminator, so a size of 5 takes at most 4 characters.
    const size_t n = std::min(std::strlen(line), size - 1);
    std::memcpy(out, line, n);
    out[n] = 0;
}

}  // namespace

void GetGuildRankText(uint8_t rank, char* out, unsigned outSize) {
    if (rank >= 1 && rank <= 13) CopyLine(kFirstRankLine + rank, out, outSize);
}

void GetTitleText(uint8_t grade, char* out, size_t size) {
    if (grade >= 1 && grade <= 9) CopyLine(kFirstTitleLine + grade, out, size);
    else if (grade >= 10 && grade <= 14) CopyLine(kFirstHighTitleLine + grade, out, size);
}

void GetSchoolText(uint8_t school, char* out, size_t size) {
    if (school >= 1 && school <= 3) CopyLine(kFirstSchoolLine + school, out, size);
}

uint32_t GetGuildRankColour(uint8_t rank) {
    if (rank == kGuildViceMaster) return Rgb(248, 228, 88);
    if (rank == kGuildMaster) return Rgb(240, 200, 128);
    return Rgb(255, 255, 255);
}
