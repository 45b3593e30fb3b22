#pragma once
// What the span loops of the raster device share: the per-triangle set-up they read, their modes,
// and the walk over a span in blocks of 16 pixels with exact perspective divides at the block ends.
// Every form of the loops (the scalar reference, SSE2, AVX2, AVX-512) walks the same blocks, so they agree
// on every texel coordinate and colour to the bit.
#include <algorithm>
#include <cstdint>

#include "platform/raster/RasterPipeline.h"
#include "platform/raster/RasterPixel.h"

namespace platform::raster {

namespace span {

constexpr float kZScale = 65535.0f * 32768.0f;   // depth in 16.15 fixed point fits an int32
constexpr int kBlock = 16;                       // pixels between exact perspective divides
constexpr float kMaxTex = 32767.0f * 65536.0f;
constexpr float kMaxColor = 255.0f * 65536.0f;

enum Attr { kZ, kQ, kU, kV, kR, kG, kB, kA, kSR, kSG, kSB, kAttrCount };

// Z modes, texture modes and blend modes of the specialised inner loops. kZOtherFunc: every depth
// comparison but less-or-equal, with or without the write.
enum ZMode { kZOff, kZLessEqualWrite, kZLessEqualNoWrite, kZOtherFunc };
enum TexMode { kTexNone, kTexAny, kTexBilinear };   // kTexBilinear: in any address mode, blocks folded
// kBlendAdd: source x its alpha plus the target; kBlendOneOne: source plus target; both held at 255.
enum BlendMode { kBlendOpaque, kBlendAlpha, kBlendAdd, kBlendOneOne, kBlendAny };
enum ColorMode { kColorConst, kColorGouraud };

}  // namespace span

struct RasterPipeline::Span {
    float x0, y0;                     // the plane origin (vertex 0)
    float base[span::kAttrCount], dx[span::kAttrCount], dy[span::kAttrCount];
    uint8_t* target;
    int targetPitch;
    uint8_t* zbuf;
    int zPitch;
    int rowPixels;                    // pixels in a row of the target and of the z-buffer
    bool rgb565;
    int32_t dz;                       // depth step per pixel, 16.15
    const PixelState* st;
    const uint32_t* texels;
    int tw, th, twMask, thMask;       // masks are -1 for sides that are not powers of two
    int twShift, thShift;             // log2 of the sides, -1 for a side that is not a power of two
    uint32_t addressU, addressV;
    bool clampUV;                     // both sides clamp: the scalar loops clamp the edge blocks' taps
    bool bilinear;
    float texBias;                    // half a texel in 16.16 for bilinear
    bool flat;                        // colours are constant, not divided by q
    bool specular;
    bool fastCombine;                 // colour modulate texture x diffuse
    bool modulate;                    // fastCombine, alpha from the texture or the product
    uint32_t alphaOr;                 // with texture alpha the diffuse alpha counts as 1
    bool passTexel;                   // the stage gives the texel unchanged (white, opaque diffuse)
    bool readsTarget;                 // the blend factors need the target's colour
    bool opaqueGroups;                // source-alpha blending writes opaque groups without reading the target
    uint32_t constColor;              // the diffuse colour of a triangle without gradients
    uint32_t alphaMode;               // 0 texture, 1 modulate, 2 diffuse, 3 generic

    float Eval(int a, float x, float y) const { return base[a] + dx[a] * (x - x0) + dy[a] * (y - y0); }
};

namespace span {

using Span = RasterPipeline::Span;
using SpanFn = RasterPipeline::SpanFn;
using SpanRow = RasterPipeline::SpanRow;

// The span loops of a form, by mode; null for a form this build or processor lacks.
SpanFn PickForm(SpanForm form, int zm, int tm, int bm, int cm);
// One form's loops of one z mode, by the other modes. RasterSpanLoops.cpp is compiled once for
// each pair and instantiates that pair alone, so that no unit takes long to compile.
template <SpanForm F, int ZM>
SpanFn PickLoops(int tm, int bm, int cm);

// Texel coordinates and colours at one pixel, in 16.16 fixed point.
struct Fixed {
    float u, v, c[4], s[3];
};

// The perspective-correct values from the q-multiplied running sums.
struct Running {
    float q, u, v, c[4], s[3];
};

template <int TM, int CM>
[[gnu::always_inline]] inline Fixed Divide(const Span& s, const Running& r) {
    Fixed f{};
    const float w = r.q > 1e-30f ? 1.0f / r.q : 0.0f;
    if (TM != kTexNone) {
        f.u = std::clamp(r.u * w - s.texBias, -kMaxTex, kMaxTex);
        f.v = std::clamp(r.v * w - s.texBias, -kMaxTex, kMaxTex);
    }
    if (CM == kColorGouraud) {
        const float cw = s.flat ? 1.0f : w;
        // Half a unit up, so that a colour held at 102 by every vertex does not come out as 101.
        for (int i = 0; i < 4; ++i) f.c[i] = std::clamp(r.c[i] * cw + 32768.0f, 0.0f, kMaxColor);
        if (s.specular)
            for (int i = 0; i < 3; ++i) f.s[i] = std::clamp(r.s[i] * cw + 32768.0f, 0.0f, kMaxColor);
    }
    return f;
}

[[gnu::always_inline]] inline int32_t Step(float from, float to, float inv) {
    return static_cast<int32_t>(std::clamp((to - from) * inv, -1073741824.0f, 1073741824.0f));
}

// The depth at a span's first pixel, 16.15 in 64 bits: a steep triangle's step carries the depth
// far outside 0..1 across a span; the headroom below 2^31 absorbs rounding at z = 1.
[[gnu::always_inline]] inline int64_t StartDepth(const Span& s, int y, int x0) {
    return static_cast<int64_t>(
        std::clamp(s.Eval(kZ, static_cast<float>(x0), static_cast<float>(y)) * kZScale, 0.0f, kZScale));
}

// One block of a span: its first pixel, its length, and the fixed-point values at its first pixel
// with their steps per pixel.
struct Block {
    int x, count;
    int32_t u, v, du, dv;
    int32_t c[4], dc[4], sc[3], ds[3];
    bool interior;   // every bilinear tap lies inside the texture at u, v (folded): no edge addressing needed
};

// Taps within 8192 texels (the largest side) of the origin fold without leaving 32 bits.
constexpr int kFoldLimit = 8192;

// One side of a block's texel window folded into the texture's first period. Where every tap the
// bilinear filter reads at the block's pixels lies within one period (wrap) or one half period
// (mirror), the address of each tap is a plain offset from it, or in a reflected half a reversal:
// there t' = C - t (with C's low 12 bits set) puts each tap pair on the reversed texels with the
// weights swapped, and the filter's integer sums do not depend on their order. The taps then lie
// inside the texture at the folded coordinates, as a clamped inner block's do, and stay the same
// texels under the same weights for any addressing. t and dt are the side's value at the block's
// first pixel and its step, `last` the block's last pixel; false (a window across an edge) leaves
// them as they were. The block's ends lie within kMaxTex, so the sum at its last pixel does not wrap.
[[gnu::always_inline]] inline bool FoldSide(int32_t& t, int32_t& dt, int32_t last, int n, int shift, uint32_t mode) {
    const auto wrapped = [](int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(x)); };
    const int32_t e = wrapped(int64_t(t) + int64_t(last) * dt);
    // The columns of the first and last taps: u runs straight along the block.
    const int32_t lo = std::min(t, e) >> 16, hi = std::max(t, e) >> 16;
    if (lo >= 0 && hi + 1 < n) return true;
    if (mode == kAddressClamp || lo < -kFoldLimit || hi >= kFoldLimit) return false;
    const int32_t q = shift >= 0 ? lo >> shift : (lo >= 0 ? lo / n : -((n - 1 - lo) / n));   // the period or half
    const int32_t base = q * n;
    const bool reflect = mode == kAddressMirror && (q & 1) != 0;
    const int32_t c = ((base + n - 1) << 16) + 4095, off = base << 16;
    const int32_t ft = reflect ? c - t : t - off, fe = reflect ? c - e : e - off;
    if ((std::min(ft, fe) >> 16) < 0 || (std::max(ft, fe) >> 16) + 1 >= n) return false;
    t = ft;
    if (reflect) dt = -dt;
    return true;
}

// Both sides of a block folded where each can be; whether all its taps then lie inside the texture.
[[gnu::always_inline]] inline bool FoldBlock(const Span& s, Block& k) {
    const int32_t last = k.count - 1;
    const bool u = FoldSide(k.u, k.du, last, s.tw, s.twShift, s.addressU);
    const bool v = FoldSide(k.v, k.dv, last, s.th, s.thShift, s.addressV);
    return u && v;
}

// Walks a span in blocks: `for (Block k; walk.Next(k);)`.
template <int TM, int CM>
class BlockWalker {
public:
    [[gnu::always_inline]] BlockWalker(const Span& s, int y, int x0, int x1) : s_(s), bx_(x0), x1_(x1) {
        const float fy = static_cast<float>(y), fx0 = static_cast<float>(x0);
        r_.q = s.Eval(kQ, fx0, fy);
        if (TM != kTexNone) {
            r_.u = s.Eval(kU, fx0, fy);
            r_.v = s.Eval(kV, fx0, fy);
        }
        if (CM == kColorGouraud) {
            for (int i = 0; i < 4; ++i) r_.c[i] = s.Eval(kR + i, fx0, fy);
            for (int i = 0; i < 3; ++i) r_.s[i] = s.Eval(kSR + i, fx0, fy);
        }
        a_ = Divide<TM, CM>(s, r_);
    }

    [[gnu::always_inline]] bool Next(Block& k) {
        if (bx_ >= x1_) return false;
        const Span& s = s_;
        const bool specular = CM == kColorGouraud && s.specular;
        const int m = std::min(kBlock, x1_ - bx_);
        // The block ends on the next block's first pixel, or on the span's last one.
        const int len = bx_ + kBlock < x1_ ? kBlock : m - 1;
        const float fl = static_cast<float>(len), inv = len > 0 ? 1.0f / fl : 0.0f;
        Running e = r_;
        e.q += s.dx[kQ] * fl;
        if (TM != kTexNone) {
            e.u += s.dx[kU] * fl;
            e.v += s.dx[kV] * fl;
        }
        if (CM == kColorGouraud) {
            for (int i = 0; i < 4; ++i) e.c[i] += s.dx[kR + i] * fl;
            if (specular)
                for (int i = 0; i < 3; ++i) e.s[i] += s.dx[kSR + i] * fl;
        }
        const Fixed b = Divide<TM, CM>(s, e);
        const Fixed& a = a_;
        k = Block{};
        k.x = bx_;
        k.count = m;
        if (TM != kTexNone) {
            k.u = static_cast<int32_t>(a.u);
            k.v = static_cast<int32_t>(a.v);
            k.du = Step(a.u, b.u, inv);
            k.dv = Step(a.v, b.v, inv);
        }
        if (TM == kTexBilinear) k.interior = FoldBlock(s, k);
        if (CM == kColorGouraud) {
            for (int i = 0; i < 4; ++i) {
                k.c[i] = static_cast<int32_t>(a.c[i]);
                k.dc[i] = Step(a.c[i], b.c[i], inv);
            }
            if (specular)
                for (int i = 0; i < 3; ++i) {
                    k.sc[i] = static_cast<int32_t>(a.s[i]);
                    k.ds[i] = Step(a.s[i], b.s[i], inv);
                }
        }
        r_ = e;
        a_ = b;
        bx_ += m;
        return true;
    }

private:
    const Span& s_;
    int bx_, x1_;
    Running r_{};
    Fixed a_{};
};

// The stage-0 colour and alpha operations.
[[gnu::always_inline]] inline uint32_t Combine(const Span& s, uint32_t texel, uint32_t diffuse) {
    using namespace pixel;
    uint32_t rgb;
    if (s.fastCombine) {
        rgb = Mul255(Channel(texel, 16), Channel(diffuse, 16)) << 16 | Mul255(Channel(texel, 8), Channel(diffuse, 8)) << 8 |
              Mul255(texel & 255, diffuse & 255);
    } else {
        const PixelState& st = *s.st;
        if (st.colorOp == kTopDisable) {
            rgb = diffuse & 0xFFFFFF;
        } else {
            const uint32_t a = Arg(st.colorArg1, texel, diffuse), b = Arg(st.colorArg2, texel, diffuse);
            rgb = Op(st.colorOp, a, b, 16) << 16 | Op(st.colorOp, a, b, 8) << 8 | Op(st.colorOp, a, b, 0);
        }
    }
    uint32_t alpha;
    switch (s.alphaMode) {
    case 0: alpha = texel >> 24; break;
    case 1: alpha = Mul255(texel >> 24, diffuse >> 24); break;
    case 2: alpha = diffuse >> 24; break;
    default: {
        const PixelState& st = *s.st;
        alpha = Op(st.alphaOp, Arg(st.alphaArg1, texel, diffuse), Arg(st.alphaArg2, texel, diffuse), 24);
    }
    }
    return alpha << 24 | rgb;
}

// Picks one instantiation of a span loop template `Loop<ZM, TM, BM, CM>` by the four modes.
template <template <int, int, int, int> class Loop, int ZM, int TM, int BM>
SpanFn PickColor(int cm) {
    return cm == kColorConst ? &Loop<ZM, TM, BM, kColorConst>::Run : &Loop<ZM, TM, BM, kColorGouraud>::Run;
}

template <template <int, int, int, int> class Loop, int ZM, int TM>
SpanFn PickBlend(int bm, int cm) {
    switch (bm) {
    case kBlendOpaque: return PickColor<Loop, ZM, TM, kBlendOpaque>(cm);
    case kBlendAlpha: return PickColor<Loop, ZM, TM, kBlendAlpha>(cm);
    case kBlendAdd: return PickColor<Loop, ZM, TM, kBlendAdd>(cm);
    case kBlendOneOne: return PickColor<Loop, ZM, TM, kBlendOneOne>(cm);
    default: return PickColor<Loop, ZM, TM, kBlendAny>(cm);
    }
}

template <template <int, int, int, int> class Loop, int ZM>
SpanFn PickTex(int tm, int bm, int cm) {
    switch (tm) {
    case kTexNone: return PickBlend<Loop, ZM, kTexNone>(bm, cm);
    case kTexBilinear: return PickBlend<Loop, ZM, kTexBilinear>(bm, cm);
    default: return PickBlend<Loop, ZM, kTexAny>(bm, cm);
    }
}

}  // namespace span
}  // namespace platform::raster
