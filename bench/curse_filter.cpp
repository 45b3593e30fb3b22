// The forbidden-word filter on every sent chat line: an 80-byte CP949 line against a 1000-line
// list, once with nothing found and once with three words replaced.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "tools/formats/CurseListWriter.h"
#include "windows/social/ForbiddenWords.h"

namespace {

// A thousand two-syllable Hangul words that no test line holds, and three that the dirty line does.
std::string List() {
    std::vector<CurseRow> rows;
    for (int i = 0; i < 997; ++i) {
        const uint8_t lead = uint8_t(0xB0 + i % 20), trail = uint8_t(0xA1 + i / 20);
        rows.push_back({std::string{char(0xC8), char(0xFE), char(lead), char(trail)}, "**"});
    }
    for (const char* w : {"바보", "멍청", "나쁜"})
        rows.push_back({platform::codepage::FromUtf8(w, platform::codepage::kCp949), "**"});
    return CurseListContent(rows);
}

std::string Line(bool dirty) {
    std::string line = platform::codepage::FromUtf8(dirty ? "오늘 저녁 바보 파티 구합니다 멍청 lv 35 이상 나쁜 whisper"
                                                : "오늘 저녁에 파티 구합니다 lv 35 이상 귓속말 주세요 whisper",
                                          platform::codepage::kCp949);
    while (line.size() < 80) line += ' ';
    return line.substr(0, 80);
}

void Run(benchmark::State& state, bool dirty) {
    platform::codepage::SetGameCodePage(platform::codepage::kCp949);
    const std::string list = List();
    const std::string line = Line(dirty);
    char text[100];
    for (auto _ : state) {
        std::memcpy(text, line.c_str(), line.size() + 1);
        benchmark::DoNotOptimize(FilterForbiddenWords(list.c_str(), text, sizeof text));
        benchmark::ClobberMemory();
    }
}

void BM_FilterCleanLine(benchmark::State& state) { Run(state, false); }
void BM_FilterThreeWords(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_FilterCleanLine);
BENCHMARK(BM_FilterThreeWords);

}  // namespace
