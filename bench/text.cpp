// Text as the frame draws it: chat lines, a word-wrapped balloon and the extents of labels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Text.h"

namespace {

struct Screen {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, 0);
    text::DeviceContext dc;
    Screen() {
        dc.target = {pixels.data(), 640 * 2, 640, 480, text::kRgb565};
        dc.font = text::CreateFont(12, 6, 100, "돋움");
        dc.textColour = 0xE0F0F8;
        dc.backgroundMode = text::kTransparent;
    }
};

const std::string& ChatLine() {
    static const std::string line =
        codepage::FromUtf8("무림고수 : 오늘 저녁에 파티 구합니다 lv 35 이상 whisper me", codepage::kCp949);
    return line;
}

void BM_TextOutChatLine(benchmark::State& state) {
    Screen s;
    const std::string& line = ChatLine();
    for (auto _ : state) {
        text::TextOut(s.dc, 12, 446, line.data(), line.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}
BENCHMARK(BM_TextOutChatLine);

void BM_DrawTextBalloon(benchmark::State& state) {
    Screen s;
    const std::string& line = ChatLine();
    for (auto _ : state) {
        text::Rect r{200, 100, 320, 100};
        int h = text::DrawText(s.dc, line.data(), int(line.size()), &r,
                               text::DT_CALCRECT | text::DT_WORDBREAK | text::DT_CENTER | text::DT_EDITCONTROL);
        r = {200, 100, 320, 100 + h};
        text::DrawText(s.dc, line.data(), int(line.size()), &r, text::DT_WORDBREAK | text::DT_CENTER | text::DT_EDITCONTROL);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTextBalloon);

void BM_TextExtentLabel(benchmark::State& state) {
    Screen s;
    const std::string label = codepage::FromUtf8("천하제일문파", codepage::kCp949);
    for (auto _ : state) benchmark::DoNotOptimize(text::GetTextExtent(s.dc.font, label.data(), label.size()));
}
BENCHMARK(BM_TextExtentLabel);

// A frame's worth: the five chat lines, the two notice lines twice (shadow) and twenty labels.
void BM_TextFrame(benchmark::State& state) {
    Screen s;
    const std::string& line = ChatLine();
    const std::string label = codepage::FromUtf8("천하제일문파", codepage::kCp949);
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) text::TextOut(s.dc, 12, 390 + 14 * i, line.data(), line.size());
        for (int i = 0; i < 4; ++i) text::TextOut(s.dc, 80, 340 + i, line.data(), line.size());
        for (int i = 0; i < 20; ++i) {
            text::Rect r{20 * i, 40, 20 * i + 120, 52};
            text::DrawText(s.dc, label.data(), int(label.size()), &r, text::DT_CENTER | text::DT_NOCLIP | text::DT_EXPANDTABS);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextFrame);

}  // namespace
