#pragma once
// The polyphase synthesis filter bank of one output channel: 32 subband samples in, 32 >> shift
// 16-bit PCM samples out, with optional per-band equalizer gains.
#include <array>
#include <cstdint>

class MpegSynthesis {
public:
    MpegSynthesis() { Reset(); }
    void Reset();                                     // clears the history
    void SetShift(int shift) { m_shift = shift; }     // rate reduction 0, 1 or 2
    void SetGains(const float* gains);                // null removes them
    bool HasGains() const { return m_hasGains; }
    const float* Gains() const { return m_gains.data(); }
    // Filters one sample time; writes 32 >> shift samples to out, each stride samples apart.
    void Filter(const float* subbands, int16_t* out, int stride);
    // Filters one sample time of both channels into interleaved left, right pairs at out.
    static void FilterStereo(MpegSynthesis& left, const float* l, MpegSynthesis& right, const float* r, int16_t* out);

    // The window's dot products and the rounding to PCM, by instruction set; the scalar form is the
    // reference and the one other processors build.
    enum class Kernel { Scalar, Sse2, Avx2 };
    static bool Supported(Kernel kernel);
    static Kernel Best();                             // the fastest one this processor runs
    void SetKernel(Kernel kernel);                    // an unsupported one falls back to Best()

private:
    void Window(const float* subbands, float* sum);   // gains, DCT, history, window: 32 sums
    alignas(32) std::array<float, 2048> m_v;         // the 1024-value history, kept twice for plain indexing
    std::array<float, 32> m_gains;
    Kernel m_kernel = Best();
    int m_offset = 0;
    int m_shift = 0;
    bool m_hasGains = false;
};
