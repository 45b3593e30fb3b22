// Text as the frame draws it: chat lines, a word-wrapped balloon and the extents of labels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Text.h"

namespace {

// A 640 by 480 16-bit surface with its drawing context. dc holds a raw pointer into pixels, so the
// vector must not be resized, and a copied Screen would still draw into the original's pixels.
struct Screen {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, 0);
    platform::text::DeviceContext dc;
    Screen() {
        // The pitch is in bytes: 640 pixels of 2 bytes make 1280 per row.
        dc.target = {pixels.data(), 640 * 2, 640, 480, platform::text::kRgb565};
        dc.font = platform::text::CreateFont(12, 6, 100, "돋움");
        dc.textColour = 0xE0F0F8;
        dc.backgroundMode = platform::text::kTransparent;
    }
};

const std::string& ChatLine() {
    // Converted once and kept, so the loops time drawing and not the conversion. size() counts
    // CP949 bytes, two for each Hangul syllable.
    static const std::string line =
        platform::codepage::FromUtf8("무림고수 : 오늘 저녁에 파티 구합니다 lv 35 이상 whisper me", platform::codepage::kCp949);
    return line;
}

void BM_TextOutChatLine(benchmark::State& state) {
    Screen s;
    const std::string& line = ChatLine();
    for (auto _ : state) {
        platform::text::TextOut(s.dc, 12, 446, line.data(), line.size());
        // Makes the compiler treat the pixel writes as observed, so it cannot drop them.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}
BENCHMARK(BM_TextOutChatLine);

void BM_DrawTextBalloon(benchmark::State& state) {
    Screen s;
    const std::string& line = ChatLine();
    for (auto _ : state) {
        // Set again in each iteration, with zero height, so the measuring pass never starts from
        // the previous balloon's rectangle.
        platform::text::Rect r{200, 100, 320, 100};
        int h = platform::text::DrawText(s.dc, line.data(), int(line.size()), &r,
                                         platform::text::DT_CALCRECT | platform::text::DT_WORDBREAK |
                                             platform::text::DT_CENTER | platform::text::DT_EDITCONTROL);
        // The measured height sets the bottom edge for the drawing pass: h = 24 gives 100 to 124,
        // at the same width of 120 so the wrapping matches.
        r = {200, 100, 320, 100 + h};
        platform::text::DrawText(s.dc, line.data(), int(line.size()), &r,
                                 platform::text::DT_WORDBREAK | platform::text::DT_CENTER | platform::text::DT_EDITCONTROL);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTextBalloon);

void BM_TextExtentLabel(benchmark::State& state) {
    Screen s;
    const std::string label = platform::codepage::FromUtf8("천하제일문파", platform::codepage::kCp949);
    // The extent is otherwise unused, so DoNotOptimize keeps the call from being removed.
    for (auto _ : state) benchmark::DoNotOptimize(platform::text::GetTextExtent(s.dc.font, label.data(), label.size()));
}
BENCHMARK(BM_TextExtentLabel);

// A frame's worth: the five chat lines, the two notice lines twice (shadow) and twenty labels.
void BM_TextFrame(benchmark::State& state) {
    Screen s;
    const std::string& line = ChatLine();
    const std::string label = platform::codepage::FromUtf8("천하제일문파", platform::codepage::kCp949);
    for (auto _ : state) {
        // Rows at y = 390, 404, 418, 432 and 446.
        for (int i = 0; i < 5; ++i) platform::text::TextOut(s.dc, 12, 390 + 14 * i, line.data(), line.size());
        for (int i = 0; i < 4; ++i) platform::text::TextOut(s.dc, 80, 340 + i, line.data(), line.size());
        for (int i = 0; i < 20; ++i) {
            // Boxes 120 wide start 20 apart, so neighbours overlap; the last spans x = 380 to 500.
            platform::text::Rect r{20 * i, 40, 20 * i + 120, 52};
            platform::text::DrawText(s.dc, label.data(), int(label.size()), &r,
                                     platform::text::DT_CENTER | platform::text::DT_NOCLIP | platform::text::DT_EXPANDTABS);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextFrame);

}  // namespace
