// The frame pacer on a counter the test moves, with the wait it is given noted instead of slept.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/FramePacer.h"
#include "platform/System.h"
#include "support/RowName.h"

namespace {

constexpr int64_t kMs = 1000000;   // counter ticks a millisecond, at a nanosecond counter
// The pacer hands over an unsigned count, so -1 stays distinct from every real wait, even one of
// 0.
constexpr int64_t kNoWait = -1;

struct PaceCase {
    const char* name;
    std::vector<int64_t> frameStarts;   // the counter as each frame begins
    std::vector<int64_t> waits;         // microseconds waited as each begins, or kNoWait
};

// A period is 16666 whole microseconds. In the fourth row the second frame, begun at 1 ms, was due
// at 16.666 ms, so the third is due at 33.333 ms and, begun at 18 ms, waits 15333. Counted from 1
// ms it would be late and wait nothing.
const PaceCase kPaceCases[] = {
    {"the first frame waits for nothing before it", {0}, {kNoWait}},
    {"an early frame waits out the rest of 1/60 s", {0, 1 * kMs}, {kNoWait, 15666}},
    {"a late frame waits nothing", {0, 20 * kMs}, {kNoWait, kNoWait}},
    {"the next period counts from when the frame was due, not from when it was early",
     {0, 1 * kMs, 18 * kMs}, {kNoWait, 15666, 15333}},
    {"a late frame starts the next period from itself", {0, 20 * kMs, 21 * kMs}, {kNoWait, kNoWait, 15666}},
    {"a counter gone back waits nothing and starts again from there",
     {10 * kMs, 5 * kMs, 6 * kMs}, {kNoWait, kNoWait, 15666}},
};

class FramePacerPace : public ::testing::TestWithParam<PaceCase> {
protected:
    // The hook outlives the test body, while its counter lambda refers to a local there.
    void TearDown() override { platform::sys::SetPerformanceCounterHook(nullptr, nullptr); }
};

TEST_P(FramePacerPace, WaitsWhatIsLeftOfTheFrame) {
    const PaceCase& c = GetParam();
    int64_t counter = 0;
    platform::sys::SetPerformanceCounterHook([](int64_t* perSecond) { *perSecond = 1000 * kMs; return true; },
                                             [&] { return counter; });
    int64_t waited = kNoWait;
    FramePacer pacer([&](uint32_t microseconds) { waited = microseconds; });
    std::vector<int64_t> waits;
    for (int64_t start : c.frameStarts) {
        counter = start;
        // Cleared each time, or a frame that waits nothing would record the wait before it.
        waited = kNoWait;
        pacer.BeginFrame();
        waits.push_back(waited);
    }
    EXPECT_EQ(waits, c.waits) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FramePacerPace, ::testing::ValuesIn(kPaceCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(FramePacerCounter, WithoutAFineCounterNothingWaits) {
    platform::sys::SetPerformanceCounterHook([](int64_t*) { return false; }, [] { return int64_t(0); });
    bool waited = false;
    FramePacer pacer([&](uint32_t) { waited = true; });
    pacer.BeginFrame();
    // The first frame never waits, so this second one decides: with the counter stuck at 0, a
    // usable frequency would make it wait a whole period.
    pacer.BeginFrame();
    EXPECT_FALSE(waited);
    platform::sys::SetPerformanceCounterHook(nullptr, nullptr);
}

}  // namespace
