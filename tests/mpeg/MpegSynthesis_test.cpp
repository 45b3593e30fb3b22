// The vector forms of the synthesis window against the scalar reference, on the same subband input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "mpeg/MpegSynthesis.h"

namespace {

using Kernel = MpegSynthesis::Kernel;

// Feeds identical random subband samples to synthesis objects set to different kernels and
// compares their PCM, with the scalar kernel as the yardstick. Three suites share this scheme: one
// channel written at a stride, two channels written as pairs by FilterStereo, and kernel values
// that are not supported and must act like the best one. Filter carries history from call to call,
// so the objects being compared must get the same inputs in the same order from the start. Kernels
// the processor lacks are skipped.
struct KernelCase {
    const char* name;   // the fault the row would catch
    Kernel kernel;
    float scale;        // subband amplitude: 1.0 is full scale
    int shift;
    int stride;
};
// The scale picks the fault. At 0.01 the output is small and rounding weighs most; 40 overloads 16
// bits. At 1e6 a sum can reach about 1e6 x 32768 = 3.3e10, beyond 2^31, where the SSE and AVX
// conversions return 0x80000000, so a positive peak would turn into -32768 unless it is limited
// first.
const KernelCase kKernelCases[] = {
    {"sse2 history blocks or window taps misplaced", Kernel::Sse2, 0.3f, 0, 1},
    {"sse2 interleaved stereo writes the wrong slots", Kernel::Sse2, 0.3f, 0, 2},
    {"sse2 rounding differs from round-half-even", Kernel::Sse2, 0.01f, 0, 1},
    {"sse2 overload wraps instead of saturating", Kernel::Sse2, 40.0f, 0, 2},
    {"sse2 sums beyond the 32-bit range come out negative", Kernel::Sse2, 1e6f, 0, 1},
    {"sse2 rate reduction picks the wrong samples", Kernel::Sse2, 0.3f, 2, 1},
    {"avx2 history blocks or window taps misplaced", Kernel::Avx2, 0.3f, 0, 1},
    {"avx2 interleaved stereo writes the wrong slots", Kernel::Avx2, 0.3f, 0, 2},
    {"avx2 rounding differs from round-half-even", Kernel::Avx2, 0.01f, 0, 1},
    {"avx2 overload wraps instead of saturating", Kernel::Avx2, 40.0f, 0, 2},
    {"avx2 sums beyond the 32-bit range come out negative", Kernel::Avx2, 1e6f, 0, 1},
    {"avx2 rate reduction picks the wrong samples", Kernel::Avx2, 0.3f, 1, 2},
};

class SynthesisKernel : public testing::TestWithParam<KernelCase> {};

TEST_P(SynthesisKernel, MatchesTheScalarReference) {
    const KernelCase& c = GetParam();
    if (!MpegSynthesis::Supported(c.kernel)) GTEST_SKIP() << "the processor lacks " << c.name;
    MpegSynthesis reference, vector;
    reference.SetKernel(Kernel::Scalar);
    vector.SetKernel(c.kernel);
    reference.SetShift(c.shift);
    vector.SetShift(c.shift);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-c.scale, c.scale);
    // One call spans (32 >> shift) samples spaced stride apart: shift 2 with stride 1 takes 8
    // slots, shift 1 with stride 2 takes 32.
    const int perTime = (32 >> c.shift) * c.stride;
    const int times = 200;   // several turns of the 16-slot history
    // Both buffers start with the same marker, so a slot that a kernel should leave alone can be
    // recognised afterwards.
    std::vector<int16_t> a(size_t(perTime * times), 0x5A5A), b(a);
    int saturated = 0;
    for (int t = 0; t < times; ++t) {
        float s[32];
        for (float& v : s) v = sample(random);
        reference.Filter(s, a.data() + t * perTime, c.stride);
        vector.Filter(s, b.data() + t * perTime, c.stride);
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // One LSB is allowed because the vector forms may add the same float products in another
        // order, which can tip a rounding.
        ASSERT_LE(std::abs(a[i] - b[i]), 1) << c.name << " at " << i;
        if (c.stride == 2 && i % 2 == 1) {
            ASSERT_EQ(b[i], 0x5A5A) << c.name << ": wrote the other channel's slot";
        }
        saturated += a[i] == 32767 || a[i] == -32768;
    }
    // Without this check an overload row could pass on input that stayed inside the 16-bit range.
    if (c.scale > 1.0f) {
        EXPECT_GT(saturated, 0) << c.name << ": the input never reached the limits";
    }
}

// Rows are named by index because gtest names cannot hold the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(Kernels, SynthesisKernel, testing::ValuesIn(kKernelCases),
                         [](const testing::TestParamInfo<KernelCase>& info) { return "row" + std::to_string(info.index); });

struct StereoCase {
    const char* name;
    Kernel kernel;
    int shift;
};
const StereoCase kStereoCases[] = {
    {"sse2 pairs swapped or out of order", Kernel::Sse2, 0},
    {"avx2 pairs swapped or out of order", Kernel::Avx2, 0},
    {"rate reduction leaves the pairs to the strided path", MpegSynthesis::Best(), 1},
};

class StereoPairs : public testing::TestWithParam<StereoCase> {};

TEST_P(StereoPairs, MatchTwoStridedChannels) {
    const StereoCase& c = GetParam();
    if (!MpegSynthesis::Supported(c.kernel)) GTEST_SKIP() << "the processor lacks " << c.name;
    MpegSynthesis refLeft, refRight, left, right;
    refLeft.SetKernel(Kernel::Scalar);
    refRight.SetKernel(Kernel::Scalar);
    left.SetKernel(c.kernel);
    right.SetKernel(c.kernel);
    for (MpegSynthesis* s : {&refLeft, &refRight, &left, &right}) s->SetShift(c.shift);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-0.4f, 0.4f);
    // Here the count covers both channels: 64 slots at full rate, 32 at shift 1.
    const int perTime = 2 * (32 >> c.shift);
    std::vector<int16_t> a(size_t(perTime * 64)), b(a.size());
    for (int t = 0; t < 64; ++t) {
        float l[32], r[32];
        for (float& v : l) v = sample(random);
        // At half the level, a swapped pair differs far beyond the tolerance.
        for (float& v : r) v = 0.5f * sample(random);   // the channels differ in level
        // The two strided calls build the expected layout, left on even slots and right on odd
        // ones, which FilterStereo must produce in a single call.
        refLeft.Filter(l, a.data() + t * perTime, 2);
        refRight.Filter(r, a.data() + t * perTime + 1, 2);
        MpegSynthesis::FilterStereo(left, l, right, r, b.data() + t * perTime);
    }
    for (size_t i = 0; i < a.size(); ++i) ASSERT_LE(std::abs(a[i] - b[i]), 1) << c.name << " at " << i;
}

INSTANTIATE_TEST_SUITE_P(Kernels, StereoPairs, testing::ValuesIn(kStereoCases),
                         [](const testing::TestParamInfo<StereoCase>& info) { return "row" + std::to_string(info.index); });

// The samples of one channel filtered by the kernel the decoder was set to.
std::vector<int16_t> FilteredBy(Kernel kernel) {
    MpegSynthesis s;
    s.SetKernel(kernel);
    // The fixed seed gives every call the same input, so two results differ only through the
    // kernel.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> sample(-0.3f, 0.3f);
    std::vector<int16_t> out(size_t(32 * 100));
    for (size_t t = 0; t < 100; ++t) {
        float sub[32];
        for (float& v : sub) v = sample(random);
        s.Filter(sub, out.data() + t * 32, 1);
    }
    return out;
}

struct UnsupportedCase {
    const char* name;
    Kernel kernel;
};
const UnsupportedCase kUnsupportedCases[] = {
    {"a value past the last form", Kernel(3)},
    {"a negative value", Kernel(-1)},
    {"a value far past the forms", Kernel(1000)},
};

class UnsupportedKernel : public testing::TestWithParam<UnsupportedCase> {};

TEST_P(UnsupportedKernel, FallsBackToTheBest) {
    const UnsupportedCase& c = GetParam();
    // If a new kernel takes one of these values, this stops the row before it compares two
    // different valid kernels.
    ASSERT_FALSE(MpegSynthesis::Supported(c.kernel)) << c.name;
    // Equality is exact here: the one-LSB tolerance of the other suites would also accept a
    // fallback to a different kernel.
    EXPECT_EQ(FilteredBy(c.kernel), FilteredBy(MpegSynthesis::Best())) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kernels, UnsupportedKernel, testing::ValuesIn(kUnsupportedCases),
                         [](const testing::TestParamInfo<UnsupportedCase>& info) { return "row" + std::to_string(info.index); });

} // namespace
