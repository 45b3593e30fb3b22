// A block's texel window folded into the texture's first period must read, at every pixel, the
// texels the address mode names under the weights the bilinear filter gives them, and blocks that
// stay within one period (or a mirrored half) must fold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include "platform/raster/RasterSpan.h"

using namespace platform::raster;

namespace {

// The taps of one side at a 16.16 coordinate: texel (as the mode addresses it) to weight in
// sixteenths, the taps of weight 0 left out.
std::map<int, int> Taps(int32_t t, int n, uint32_t mode) {
    const int ix = t >> 16, fx = (t >> 12) & 15;
    const int mask = (n & (n - 1)) == 0 ? n - 1 : -1;
    std::map<int, int> taps;
    if (16 - fx) taps[pixel::AddressOf(ix, n, mask, mode)] += 16 - fx;
    if (fx) taps[pixel::AddressOf(ix + 1, n, mask, mode)] += fx;
    return taps;
}

// The taps an inner block reads at folded coordinates, without addressing; -1 marks a tap
// outside the texture.
std::map<int, int> InnerTaps(int32_t t, int n) {
    const int ix = t >> 16, fx = (t >> 12) & 15;
    const auto inside = [n](int x) { return x >= 0 && x < n ? x : -1; };
    std::map<int, int> taps;
    if (16 - fx) taps[inside(ix)] += 16 - fx;
    if (fx) taps[inside(ix + 1)] += fx;
    return taps;
}

int FloorDiv(int a, int n) { return a >= 0 ? a / n : -((n - 1 - a) / n); }

struct SideCase {
    const char* name;
    int n;
    uint32_t mode;
};
const SideCase kSides[] = {
    {"wrap, power of two", 16, kAddressWrap},
    {"wrap, 12 texels", 12, kAddressWrap},
    {"mirror, power of two", 16, kAddressMirror},
    {"mirror, 12 texels", 12, kAddressMirror},
    {"mirror, 1 texel", 1, kAddressMirror},
    {"mirror, 2 texels", 2, kAddressMirror},
    {"clamp, power of two", 16, kAddressClamp},
    {"clamp, 12 texels", 12, kAddressClamp},
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class FoldSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(FoldSides, FoldedBlocksReadTheAddressedTexelsUnderTheSameWeights) {
    const SideCase& c = GetParam();
    const int shift = (c.n & (c.n - 1)) == 0 ? __builtin_ctz(static_cast<unsigned>(c.n)) : -1;
    std::mt19937 rng(77 + c.n);
    // Starts over five periods either side, on texel edges and in sixteenths as often as between.
    std::uniform_int_distribution<int32_t> start(-5 * 2 * c.n * 65536, 5 * 2 * c.n * 65536);
    std::uniform_int_distribution<int32_t> step(-3 * 65536, 3 * 65536);
    for (int i = 0; i < 20000; ++i) {
        int32_t t0 = start(rng), dt0 = step(rng);
        if (i % 3 == 0) t0 &= ~0xFFF;
        if (i % 5 == 0) dt0 &= ~0xFFF;
        const int32_t last = static_cast<int32_t>(rng() % span::kBlock);
        int32_t t = t0, dt = dt0;
        const bool ok = span::FoldSide(t, dt, last, c.n, shift, c.mode);
        if (!ok) {
            ASSERT_EQ(t, t0) << c.name << ": an unfolded block keeps its start";
            ASSERT_EQ(dt, dt0) << c.name;
            // Taps at least a texel inside one period (clamp: the texture), or one half under
            // mirror, must fold.
            const int32_t e0 = t0 + last * dt0;
            const int lo = (std::min(t0, e0) >> 16) - 1, hi = (std::max(t0, e0) >> 16) + 2;
            const bool within = c.mode == kAddressClamp ? lo >= 0 && hi < c.n : FloorDiv(lo, c.n) == FloorDiv(hi, c.n);
            ASSERT_FALSE(within) << c.name << ": start " << t0 << " step " << dt0 << " last " << last;
            continue;
        }
        for (int32_t k = 0; k <= last; ++k) {
            const int32_t at = t0 + k * dt0, there = t + k * dt;
            ASSERT_EQ(InnerTaps(there, c.n), Taps(at, c.n, c.mode))
                << c.name << ": start " << t0 << " step " << dt0 << " pixel " << k << " folded to " << there;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FoldSides, ::testing::ValuesIn(kSides), [](const ::testing::TestParamInfo<SideCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
