/*
 * Draws triangles in software into a locked 16-bit target, with optional depth, texture, blend and
 * highlights. Configure copies the render state and picks four inner loops for it, by filter and
 * by colour mode, so it has to run before DrawTriangle. DrawTriangle snaps the vertices, locks the
 * surfaces, turns each needed vertex value into a plane over the screen and walks the edges row by
 * row. The run of pixels found in a row goes to the chosen SpanLoop together with a Span, which
 * holds what stays fixed for the triangle. Depth, blend and texture modes are template arguments,
 * so the pixel loop doesn't branch on them at run time.
 */
#include "platform/RasterPipeline.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/RasterPixel.h"

namespace raster {

using namespace pixel;

namespace {

constexpr int kSubBits = 4;                   // 28.4 vertex positions
constexpr int kSub = 1 << kSubBits;
constexpr float kZScale = 65535.0f * 32768.0f;   // depth in 16.15 fixed point fits an int32
constexpr int kBlock = 16;                     // pixels between exact perspective divides
// Vertices at or past this limit are dropped. Snapped positions thus stay within 2^18, their
// differences within 2^19 and the products in the area and edge sums near 2^38, which is why those
// sums are kept in 64 bits.
constexpr float kMaxCoord = 16384.0f;

// The order matters. DrawTriangle solves planes from the front of the list and stops at kR for a
// constant colour or at kSR without highlights, and the loops reach the channels as kR + i and kSR
// + i, matching color[i] and spec[i].
enum Attr { kZ, kQ, kU, kV, kR, kG, kB, kA, kSR, kSG, kSB, kAttrCount };

// Z modes, texture modes and blend modes of the specialised inner loops.
enum ZMode { kZOff, kZLessEqualWrite, kZLessEqual, kZAny };
enum TexMode { kTexNone, kTexAny, kTexBilinearClamp };
enum BlendMode { kBlendOpaque, kBlendAlpha, kBlendAdd, kBlendAny };
// The values double as the second index of spans_: Configure fills it by cm and DrawTriangle picks
// 0 for a constant colour, 1 otherwise.
enum ColorMode { kColorConst, kColorGouraud };

// Integer division truncates towards zero, so a negative inexact quotient is moved down by one: -7
// / 4 gives -1 with remainder -3, and the result is -2.
int64_t FloorDiv(int64_t n, int64_t d) {   // d > 0
    int64_t q = n / d;
    if ((n % d) != 0 && n < 0) --q;
    return q;
}

int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// The first pixel column at or right of an edge, row after row: ceil(x(row) / 16) kept as a
// quotient and remainder so that each row costs additions only.
struct EdgeWalk {
    int64_t q = 0, r = 0, sq = 0, sr = 0, d = 1;
    // Needs by > ay, or d would not be positive. The column is n / d, with q its ceiling and r = q
    // * d - n, kept in 0..d-1. The step per row is split the same way into sq and sr. For an edge
    // from (0, 0) to (16, 48) in sixteenths, d is 768 and each row adds 256 to n, so sq is 0 and
    // sr is 256.
    void Start(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t ys, int sub) {
        d = (by - ay) * sub;
        const int64_t n = ax * (by - ay) + (ys - ay) * (bx - ax);
        q = CeilDiv(n, d);
        r = q * d - n;
        const int64_t step = static_cast<int64_t>(sub) * (bx - ax);
        sq = FloorDiv(step, d);
        sr = step - sq * d;
    }
    // Moves n on by one row without dividing. When r can't cover sr the ceiling goes up by one and
    // r gains d. In the example of Start, r runs 0, 512, 256, 0 and q runs 0, 1, 1, 1, the
    // ceilings of 0, 1/3, 2/3 and 1.
    void Next() {
        q += sq;
        if (sr > r) {
            q += 1;
            r += d - sr;
        } else {
            r -= sr;
        }
    }
};

}  // namespace

// Lives for one DrawTriangle call: st points at the pipeline's own state, and the surface pointers
// hold only while the surfaces are locked. Planes that the chosen loop doesn't read may be left at
// zero.
struct RasterPipeline::Span {
    float x0, y0;                     // the plane origin (vertex 0)
    float base[kAttrCount], dx[kAttrCount], dy[kAttrCount];
    uint8_t* target;
    int targetPitch;
    uint8_t* zbuf;
    int zPitch;
    bool rgb565;
    int32_t dz;                       // depth step per pixel, 16.15
    const PixelState* st;
    const uint32_t* texels;
    int tw, th, twMask, thMask;       // masks are -1 for sides that are not powers of two
    bool bilinear;
    float texBias;                    // half a texel in 16.16 for bilinear
    float maxU, maxV;                 // the last texel pair's left column and upper row, 16.16
    bool flat;                        // colours are constant, not divided by q
    bool specular;
    bool fastCombine;                 // colour modulate texture x diffuse
    bool modulate;                    // fastCombine, alpha from the texture or the product
    uint32_t alphaOr;                 // with texture alpha the diffuse alpha counts as 1
    bool passTexel;                   // the stage gives the texel unchanged (white, opaque diffuse)
    bool readsTarget;                 // the blend factors need the target's colour
    uint32_t constColor;              // the diffuse colour of a triangle without gradients
    const uint32_t* unpack;           // target pixel to ARGB8888
    uint32_t alphaMode;               // 0 texture, 1 modulate, 2 diffuse, 3 generic

    // Takes whole pixel numbers with no half added: a pixel's centre lies on integer coordinates
    // here, the same convention as the edge walk, which rounds an edge up to the next integer
    // column.
    float Eval(int a, float x, float y) const { return base[a] + dx[a] * (x - x0) + dy[a] * (y - y0); }
};

namespace {

using Span = RasterPipeline::Span;

// Texel coordinates and colours at one pixel, in 16.16 fixed point.
struct Fixed {
    float u, v, c[4], s[3];
};

// Keeps texel coordinates inside an int32 after the cast: 32767 * 65536 lies just below 2^31.
constexpr float kMaxTex = 32767.0f * 65536.0f;
constexpr float kMaxColor = 255.0f * 65536.0f;

// The perspective-correct values from the q-multiplied running sums.
struct Running {
    // These change linearly along a row, so they can be stepped by addition; u / q and v / q
    // can't. With flat shading the colours carry no factor of q.
    float q, u, v, c[4], s[3];
};

// Runs at block boundaries only, as the one place that divides by q. A q that is tiny, negative or
// NaN yields w = 0, which avoids an infinity or NaN in the values later cast to integers.
template <int TM, int CM>
inline Fixed Divide(const Span& s, const Running& r) {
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

// Gives the 16.16 change per pixel over a block: a channel going from 102 to 118 in 16 pixels
// steps by 65536, one unit. The clamp to 2^30 keeps the cast defined when u or v swings from one
// end of its range to the other.
inline int32_t Step(float from, float to, float inv) {
    return static_cast<int32_t>(std::clamp((to - from) * inv, -1073741824.0f, 1073741824.0f));
}

// The general sampler, for point filtering and for address modes other than clamp on both axes. It
// decides filter and addressing at run time, per pixel.
[[gnu::always_inline]] inline Px Sample(const Span& s, int32_t U, int32_t V) {
    const PixelState& st = *s.st;
    // The shift rounds down, also below zero: a bilinear u of 0 becomes -32768 after the
    // half-texel bias and lands in column -1, which AddressOf then has to map into the texture.
    const int ix = U >> 16, iy = V >> 16;
    if (!s.bilinear) {
        const int x = AddressOf(ix, s.tw, s.twMask, st.addressU);
        const int y = AddressOf(iy, s.th, s.thMask, st.addressV);
        return ToPx(s.texels[y * s.tw + x]);
    }
    const int xa = AddressOf(ix, s.tw, s.twMask, st.addressU), xb = AddressOf(ix + 1, s.tw, s.twMask, st.addressU);
    const int ya = AddressOf(iy, s.th, s.thMask, st.addressV), yb = AddressOf(iy + 1, s.th, s.thMask, st.addressV);
    const uint32_t* ra = s.texels + ya * s.tw;
    const uint32_t* rb = s.texels + yb * s.tw;
    return Bilerp(ra[xa], ra[xb], rb[xa], rb[xb], WeightOffset(U, V));
}

// Clamps the two columns and the two rows separately, so outside the texture both fall on the same
// edge texel: ix = -1 gives columns 0 and 0, and ix = tw - 1 gives the last column twice.
[[gnu::always_inline]] inline Px SampleBilinearClamp(const Span& s, int32_t U, int32_t V) {
    const int ix = U >> 16, iy = V >> 16;
    const int xa = std::clamp(ix, 0, s.tw - 1), xb = std::clamp(ix + 1, 0, s.tw - 1);
    const int ya = std::clamp(iy, 0, s.th - 1), yb = std::clamp(iy + 1, 0, s.th - 1);
    const uint32_t* ra = s.texels + ya * s.tw;
    const uint32_t* rb = s.texels + yb * s.tw;
    return Bilerp(ra[xa], ra[xb], rb[xa], rb[xb], WeightOffset(U, V));
}

// The stage-0 colour and alpha operations.
[[gnu::always_inline]] inline uint32_t Combine(const Span& s, uint32_t texel, uint32_t diffuse) {
    uint32_t rgb;
    if (s.fastCombine) {
        rgb = Mul255(Channel(texel, 16), Channel(diffuse, 16)) << 16 | Mul255(Channel(texel, 8), Channel(diffuse, 8)) << 8 |
              Mul255(texel & 255, diffuse & 255);
    } else {
        const PixelState& st = *s.st;
        // A disabled colour operation lets the diffuse colour through, but alpha is still chosen
        // on its own by alphaMode below.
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

// Draws the pixels x0 up to, but not including, x1 of row y. The perspective divide is done at
// block ends and u, v and colours run linearly in between. A span of 40 pixels gives blocks of 16,
// 16 and 8, the last measured over 7 steps. The caller must have clipped the range, since nothing
// here checks it against the target.
template <int ZM, int TM, int BM, int CM>
void SpanLoop(const Span& s, int y, int x0, int x1) {
    const PixelState& st = *s.st;
    uint16_t* dst = reinterpret_cast<uint16_t*>(s.target + static_cast<size_t>(y) * s.targetPitch);
    uint16_t* zrow = ZM != kZOff ? reinterpret_cast<uint16_t*>(s.zbuf + static_cast<size_t>(y) * s.zPitch) : nullptr;
    const float fy = static_cast<float>(y);
    // Depth in 16.15 with a per-triangle step; the headroom below 2^31 absorbs rounding at z = 1.
    // 64 bits: a steep triangle's step carries the depth far outside 0..1 across a span.
    int64_t zf = 0;
    const int64_t dzf = s.dz;
    if (ZM != kZOff) zf = static_cast<int64_t>(std::clamp(s.Eval(kZ, static_cast<float>(x0), fy) * kZScale, 0.0f, kZScale));
    const bool alphaTest = st.alphaTest;
    const bool rgb565 = s.rgb565;
    const bool specular = CM == kColorGouraud && s.specular;
    const bool passTexel = s.passTexel;
    const bool modulate = s.modulate;
    const uint32_t alphaOr = s.alphaOr;
    const uint32_t constColor = s.constColor;
    const uint32_t* unpack = s.unpack;
    const PackRule& packRule = rgb565 ? kPack565 : kPack555;
    // With texture alpha, alphaOr sets the diffuse alpha to 255, so the lane multiply leaves the
    // texel's alpha as it is and needs no separate case.
    const Px constLanes = ToPx(constColor | alphaOr);

    Running r{};
    const float fx0 = static_cast<float>(x0);
    r.q = s.Eval(kQ, fx0, fy);
    if (TM != kTexNone) {
        r.u = s.Eval(kU, fx0, fy);
        r.v = s.Eval(kV, fx0, fy);
    }
    if (CM == kColorGouraud) {
        for (int i = 0; i < 4; ++i) r.c[i] = s.Eval(kR + i, fx0, fy);
        for (int i = 0; i < 3; ++i) r.s[i] = s.Eval(kSR + i, fx0, fy);
    }
    Fixed a = Divide<TM, CM>(s, r);
    for (int bx = x0; bx < x1;) {
        const int m = std::min(kBlock, x1 - bx);
        // The block ends on the next block's first pixel, or on the span's last one.
        const int len = bx + kBlock < x1 ? kBlock : m - 1;
        // The last block ends on its own last pixel because one step further would evaluate q
        // outside the span. If it holds a single pixel, len is 0 and an inv of 0 makes the steps
        // zero instead of dividing by zero.
        const float fl = static_cast<float>(len), inv = len > 0 ? 1.0f / fl : 0.0f;
        Running e = r;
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
        int32_t u = static_cast<int32_t>(a.u), v = static_cast<int32_t>(a.v);
        const int32_t du = TM != kTexNone ? Step(a.u, b.u, inv) : 0, dv = TM != kTexNone ? Step(a.v, b.v, inv) : 0;
        // Within the texture's inner texels no edge clamping is needed; u and v change monotonically
        // along a span, so the block's ends tell.
        bool interior = false;
        if (TM == kTexBilinearClamp) {
            // The upper limit leaves room for the right and lower neighbours: with 64 columns maxU
            // is 63 * 65536, so the left column is at most 62 and the right one at most 63. A
            // texture one texel wide or high never qualifies.
            interior = a.u >= 0 && b.u >= 0 && a.u < s.maxU && b.u < s.maxU && a.v >= 0 && b.v >= 0 && a.v < s.maxV && b.v < s.maxV;
        }
        int32_t c[4] = {}, dc[4] = {}, sc[3] = {}, ds[3] = {};
        if (CM == kColorGouraud) {
            for (int i = 0; i < 4; ++i) {
                c[i] = static_cast<int32_t>(a.c[i]);
                dc[i] = Step(a.c[i], b.c[i], inv);
            }
            if (specular)
                for (int i = 0; i < 3; ++i) {
                    sc[i] = static_cast<int32_t>(a.s[i]);
                    ds[i] = Step(a.s[i], b.s[i], inv);
                }
        }
        // The pixel loop, compiled once for each of: inner texels only, texel passed unchanged.
        const auto pixels = [&](auto interiorTag, auto passTag) {
            constexpr bool kInterior = decltype(interiorTag)::value;
            constexpr bool kPassTexel = decltype(passTag)::value;
            for (int i = 0; i < m; ++i) {
                const int x = bx + i;
                uint32_t znew = 0;
                bool pass = true;
                if (ZM != kZOff) {
                    // Rounds 16.15 to the nearest 16-bit depth: 0.5 is held as 32767.5 units and
                    // becomes 32768. The clamp is needed for each pixel, as zf itself may run
                    // outside the range and come back.
                    znew = static_cast<uint32_t>(std::clamp<int64_t>((zf + (1 << 14)) >> 15, 0, 0xFFFF));
                    const uint32_t zold = zrow[x];
                    if (ZM == kZAny) pass = Compare(st.zFunc, znew, zold);
                    else pass = znew <= zold;
                    zf += dzf;
                }
                if (pass) {
                    uint32_t diffuse = constColor;
                    if (CM == kColorGouraud)
                        diffuse = static_cast<uint32_t>(c[3] >> 16) << 24 | static_cast<uint32_t>(c[0] >> 16) << 16 |
                                  static_cast<uint32_t>(c[1] >> 16) << 8 | static_cast<uint32_t>(c[2] >> 16);
                    uint32_t color = diffuse;
                    bool handled = false;
                    if constexpr (TM != kTexNone) {
                        Px texel;
                        if (TM == kTexBilinearClamp && kInterior)
                            texel = BilerpInterior(s.texels + (v >> 16) * s.tw + (u >> 16), s.tw, WeightOffset(u, v));
                        else if (TM == kTexBilinearClamp) texel = SampleBilinearClamp(s, u, v);
                        else texel = Sample(s, u, v);
                        if (!kPassTexel) {
                            if (modulate) texel = ModulatePx(texel, CM == kColorConst ? constLanes : ToPx(diffuse | alphaOr));
                            else texel = ToPx(Combine(s, FromPx(texel), diffuse));
                        }
                        // Opaque or alpha-blended without highlights: straight from the lanes to the target.
                        if (BM == kBlendOpaque && !specular) {
                            if (!alphaTest || Compare(st.alphaFunc, AlphaOf(texel), st.alphaRef)) {
                                dst[x] = static_cast<uint16_t>(PackPx(texel, packRule));
                                // Depth is written only after the alpha test, so a cut-out texel
                                // doesn't hide what is drawn behind it later. The kZAny loop also
                                // serves states that don't write depth, hence its look at zWrite.
                                if (ZM == kZLessEqualWrite || (ZM == kZAny && st.zWrite)) zrow[x] = static_cast<uint16_t>(znew);
                            }
                            handled = true;
                        } else if (BM == kBlendAlpha && !specular) {
                            if (!alphaTest || Compare(st.alphaFunc, AlphaOf(texel), st.alphaRef)) {
                                dst[x] = static_cast<uint16_t>(PackPx(BlendAlphaPx(texel, ToPx(unpack[dst[x]])), packRule));
                                if (ZM == kZLessEqualWrite || (ZM == kZAny && st.zWrite)) zrow[x] = static_cast<uint16_t>(znew);
                            }
                            handled = true;
                        } else {
                            // Additive and general blending, and anything with highlights, go on
                            // below in packed ARGB.
                            color = FromPx(texel);
                        }
                    }
                    if (!handled) {
                        // Highlights are added after the texture stage, so a dark texel doesn't
                        // dim them. Their top byte is zero.
                        if (specular)
                            color = AddSaturate(color, static_cast<uint32_t>(sc[0] >> 16) << 16 |
                                                           static_cast<uint32_t>(sc[1] >> 16) << 8 | static_cast<uint32_t>(sc[2] >> 16));
                        if (!alphaTest || Compare(st.alphaFunc, color >> 24, st.alphaRef)) {
                            if (BM == kBlendOpaque) {
                                dst[x] = static_cast<uint16_t>(Pack(color, rgb565));
                            } else if (BM == kBlendAlpha) {
                                dst[x] = static_cast<uint16_t>(Pack(BlendAlpha(color, unpack[dst[x]]), rgb565));
                            } else if (BM == kBlendAdd) {
                                // Source times its alpha, plus the target, capped per channel: 200
                                // at alpha 128 gives about 100, and over a target of 180 the sum
                                // stops at 255 rather than spilling into the next channel.
                                const uint32_t sa = color >> 24, old = unpack[dst[x]];
                                uint32_t out = 0;
                                for (int shift = 0; shift <= 16; shift += 8)
                                    out |= std::min(255u, Mul255(Channel(color, shift), sa) + Channel(old, shift)) << shift;
                                dst[x] = static_cast<uint16_t>(Pack(out, rgb565));
                            } else {
                                // The target is read and unpacked only if a blend factor uses it;
                                // otherwise 0 stands in.
                                const uint32_t old = s.readsTarget ? unpack[dst[x]] : 0;
                                dst[x] = static_cast<uint16_t>(Pack(BlendAny(st.srcBlend, st.destBlend, color, old), rgb565));
                            }
                            if (ZM == kZLessEqualWrite || (ZM == kZAny && st.zWrite)) zrow[x] = static_cast<uint16_t>(znew);
                        }
                    }
                }
                // The values advance for rejected pixels too, or the next visible pixel would take
                // its neighbour's texel and colour.
                if (TM != kTexNone) {
                    u += du;
                    v += dv;
                }
                if (CM == kColorGouraud) {
                    for (int k = 0; k < 4; ++k) c[k] += dc[k];
                    if (specular)
                        for (int k = 0; k < 3; ++k) sc[k] += ds[k];
                }
            }
        };
        if constexpr (TM == kTexNone) {
            pixels(std::false_type{}, std::false_type{});
        } else if constexpr (TM == kTexBilinearClamp) {
            // Decided per block, so one span can clamp near the texture's edge and skip the
            // clamping further in.
            if (interior) {
                if (passTexel) pixels(std::true_type{}, std::true_type{});
                else pixels(std::true_type{}, std::false_type{});
            } else {
                if (passTexel) pixels(std::false_type{}, std::true_type{});
                else pixels(std::false_type{}, std::false_type{});
            }
        } else {
            if (passTexel) pixels(std::false_type{}, std::true_type{});
            else pixels(std::false_type{}, std::false_type{});
        }
        // For a full block, e already stands on the next block's first pixel, so its divide is
        // reused and each further block costs one. After the last block the values are not used
        // again.
        r = e;
        a = b;
        bx += m;
    }
}

// The Pick functions turn one run-time mode each into a template argument, down to the address of
// a finished loop. With 4 depth, 3 texture, 4 blend and 2 colour modes that makes 96 loops, so a
// new mode multiplies the code size.
template <int ZM, int TM, int BM>
RasterPipeline::SpanFn PickColor(int cm) {
    return cm == kColorConst ? &SpanLoop<ZM, TM, BM, kColorConst> : &SpanLoop<ZM, TM, BM, kColorGouraud>;
}

template <int ZM, int TM>
RasterPipeline::SpanFn PickBlend(int bm, int cm) {
    switch (bm) {
    case kBlendOpaque: return PickColor<ZM, TM, kBlendOpaque>(cm);
    case kBlendAlpha: return PickColor<ZM, TM, kBlendAlpha>(cm);
    case kBlendAdd: return PickColor<ZM, TM, kBlendAdd>(cm);
    default: return PickColor<ZM, TM, kBlendAny>(cm);
    }
}

template <int ZM>
RasterPipeline::SpanFn PickTex(int tm, int bm, int cm) {
    switch (tm) {
    case kTexNone: return PickBlend<ZM, kTexNone>(bm, cm);
    case kTexBilinearClamp: return PickBlend<ZM, kTexBilinearClamp>(bm, cm);
    default: return PickBlend<ZM, kTexAny>(bm, cm);
    }
}

RasterPipeline::SpanFn Pick(int zm, int tm, int bm, int cm) {
    switch (zm) {
    case kZOff: return PickTex<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return PickTex<kZLessEqualWrite>(tm, bm, cm);
    case kZLessEqual: return PickTex<kZLessEqual>(tm, bm, cm);
    default: return PickTex<kZAny>(tm, bm, cm);
    }
}

}  // namespace

// Filter and colour mode can't be settled here, as they depend on each triangle's size and vertex
// colours. A loop is therefore stored for each of the four combinations.
void RasterPipeline::Configure(const PixelState& state) {
    state_ = state;
    int zm = kZOff;
    // Depth testing without a depth buffer counts as off, the same condition under which
    // DrawTriangle locks the buffer. The two must agree, or a loop would index a null zbuf.
    if (state_.zEnable && state_.zbuffer) {
        if (state_.zFunc == kCmpLessEqual) zm = state_.zWrite ? kZLessEqualWrite : kZLessEqual;
        else zm = kZAny;
    }
    int bm = kBlendOpaque;
    // Blending with factors one and zero just overwrites the target, so it stays with the opaque
    // loop.
    if (state_.blend) {
        if (state_.srcBlend == kBlendSrcAlpha && state_.destBlend == kBlendInvSrcAlpha) bm = kBlendAlpha;
        else if (state_.srcBlend == kBlendSrcAlpha && state_.destBlend == kBlendOne) bm = kBlendAdd;
        else if (!(state_.srcBlend == kBlendOne && state_.destBlend == kBlendZero)) bm = kBlendAny;
    }
    textured_ = state_.texture != nullptr;
    for (int minified = 0; minified < 2; ++minified) {
        int tm = kTexNone;
        if (textured_) {
            // Has to match the choice of s.bilinear in DrawTriangle: the clamp loop filters
            // without looking at that flag, but relies on the texBias derived from it.
            const bool bilinear = (minified ? state_.minFilter : state_.magFilter) == kFilterLinear;
            tm = bilinear && state_.addressU == kAddressClamp && state_.addressV == kAddressClamp ? kTexBilinearClamp : kTexAny;
        }
        for (int cm = 0; cm < 2; ++cm) spans_[minified][cm] = Pick(zm, tm, bm, cm);
    }
}

// With flat shading, the vertex passed as flat supplies colour and highlight for the whole
// triangle; the other three still give position, depth and texture coordinates.
void RasterPipeline::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                                  const ScreenVertex& flat) {
    const ScreenVertex* v[3] = {&a, &b, &c};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        // The tests are phrased so that a NaN fails them and the triangle is dropped before any
        // cast to an integer.
        if (!(std::fabs(v[i]->x) < kMaxCoord && std::fabs(v[i]->y) < kMaxCoord) || !(v[i]->q > 0) || !std::isfinite(v[i]->q))
            return;
        // Rounds to the nearest sixteenth, and floor does so alike on both sides of zero: 10.3
        // becomes 165, that is 10.3125.
        X[i] = static_cast<int64_t>(std::floor(v[i]->x * kSub + 0.5f));
        Y[i] = static_cast<int64_t>(std::floor(v[i]->y * kSub + 0.5f));
    }
    // Positive: clockwise on screen (y grows downwards).
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    // Such a triangle covers no pixels and would lead to a division by zero when the planes are
    // solved.
    if (area == 0) return;
    if ((state_.cull == kCullCCW && area < 0) || (state_.cull == kCullCW && area > 0)) return;

    Span s{};
    const PixelState& st = state_;
    s.st = &state_;
    int pitch = 0;
    s.target = st.target->Lock(&pitch);
    if (!s.target) return;
    s.targetPitch = pitch;
    s.rgb565 = st.target->Format() == PixelFormat::RGB565;
    s.unpack = UnpackTable(s.rgb565);
    s.zbuf = nullptr;
    s.zPitch = 0;
    if (st.zEnable && st.zbuffer) {
        s.zbuf = st.zbuffer->Lock(&s.zPitch);
        // From here on the target is locked, so each way out must unlock it, and the depth buffer
        // too once that is locked.
        if (!s.zbuf) {
            st.target->Unlock();
            return;
        }
    }

    // Texture level and filter for the whole triangle, from its texel to pixel area ratio.
    bool minified = false;
    float uScale = 0, vScale = 0;
    s.texels = nullptr;
    s.tw = s.th = 1;
    s.twMask = s.thMask = 0;
    s.bilinear = false;
    s.texBias = 0;
    if (textured_) {
        const Surface* level = st.texture;
        const float texArea = std::fabs((b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v)) *
                              static_cast<float>(level->Width()) * static_cast<float>(level->Height());
        const float screenArea = std::fabs(static_cast<float>(area)) / (kSub * kSub);
        // Both areas are doubled, so the factor cancels. Half the log of their ratio is the log of
        // texels per pixel along one side: 64 x 64 texels over 32 x 32 pixels gives a ratio of 4
        // and a lod of 1 before the bias. No texture area counts as magnified, with -1.
        const float lod = (texArea > 0 ? 0.5f * std::log2(texArea / screenArea) : -1.0f) + st.lodBias;
        minified = lod > 0;
        if (st.mipFilter != kMipNone && minified) {
            // Rounds to the nearest level and stops at the smallest one there is. A lod of 0.3
            // stays on the top level yet still uses the minifying filter.
            int n = static_cast<int>(std::floor(lod + 0.5f));
            while (n-- > 0 && level->AttachedMip()) level = level->AttachedMip();
        }
        s.texels = level->Texels();
        s.tw = level->Width();
        s.th = level->Height();
        s.twMask = (s.tw & (s.tw - 1)) == 0 ? s.tw - 1 : -1;
        s.thMask = (s.th & (s.th - 1)) == 0 ? s.th - 1 : -1;
        s.bilinear = (minified ? st.minFilter : st.magFilter) == kFilterLinear;
        // Texel centres lie at half coordinates. A position of 10.5 texels becomes 10.0, so texel
        // 10 gets the full weight and its neighbour none.
        s.texBias = s.bilinear ? 32768.0f : 0.0f;
        s.maxU = static_cast<float>(s.tw - 1) * 65536.0f;
        s.maxV = static_cast<float>(s.th - 1) * 65536.0f;
        uScale = static_cast<float>(s.tw) * 65536.0f;
        vScale = static_cast<float>(s.th) * 65536.0f;
    }
    s.flat = st.flat;
    s.specular = st.specular;
    // One colour over the whole triangle (flat shading, or three equal vertices) skips the
    // colour interpolation; specular highlights always interpolate.
    const ScreenVertex& c0 = st.flat ? flat : a;
    bool constant = !st.specular;
    if (!st.flat)
        for (int k = 0; k < 4 && constant; ++k) constant = a.color[k] == b.color[k] && a.color[k] == c.color[k];
    const auto channel = [&](int k) { return static_cast<uint32_t>(std::clamp(c0.color[k], 0.0f, 255.0f)); };
    s.constColor = channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
    const SpanFn fn = spans_[minified ? 1 : 0][constant ? 0 : 1];
    s.readsTarget = st.destBlend != kBlendZero || st.srcBlend == kBlendDestColor || st.srcBlend == kBlendInvDestColor;
    // The product doesn't depend on the order of its arguments, so both orders count. In the first
    // stage the current colour is the diffuse one.
    s.fastCombine = st.colorOp == kTopModulate &&
                    ((st.colorArg1 == kTaTexture && (st.colorArg2 == kTaDiffuse || st.colorArg2 == kTaCurrent)) ||
                     (st.colorArg2 == kTaTexture && (st.colorArg1 == kTaDiffuse || st.colorArg1 == kTaCurrent)));
    const auto isDiffuse = [](uint32_t arg) { return arg == kTaDiffuse || arg == kTaCurrent; };
    if (st.alphaOp == kTopSelectArg1 && st.alphaArg1 == kTaTexture) s.alphaMode = 0;
    else if (st.alphaOp == kTopSelectArg2 && st.alphaArg2 == kTaTexture) s.alphaMode = 0;
    else if (st.alphaOp == kTopModulate && ((st.alphaArg1 == kTaTexture && isDiffuse(st.alphaArg2)) ||
                                            (st.alphaArg2 == kTaTexture && isDiffuse(st.alphaArg1))))
        s.alphaMode = 1;
    else if (st.alphaOp == kTopDisable || (st.alphaOp == kTopSelectArg1 && isDiffuse(st.alphaArg1)) ||
             (st.alphaOp == kTopSelectArg2 && isDiffuse(st.alphaArg2)))
        s.alphaMode = 2;
    else s.alphaMode = 3;
    s.modulate = s.fastCombine && s.alphaMode <= 1;
    s.alphaOr = s.alphaMode == 0 ? 0xFF000000u : 0u;
    s.passTexel = constant && s.constColor == 0xFFFFFFFFu && s.fastCombine && s.alphaMode <= 1;

    // Attribute planes over the snapped positions.
    float A[3][kAttrCount];
    for (int i = 0; i < 3; ++i) {
        const ScreenVertex& p = *v[i];
        const float q = p.q;
        A[i][kZ] = std::clamp(p.z, 0.0f, 1.0f);
        A[i][kQ] = q;
        // Multiplying by q makes the value linear on screen, and Divide takes the factor out
        // again. With u = 0.5, 64 columns and q = 0.25 the plane holds 8 texels in 16.16, and
        // dividing by q gives column 32.
        A[i][kU] = p.u * q * uScale;
        A[i][kV] = p.v * q * vScale;
        // Flat colours are constant planes, not divided by q.
        const float cq = s.flat ? 65536.0f : q * 65536.0f;
        const ScreenVertex& src = s.flat ? flat : p;
        for (int k = 0; k < 4; ++k) A[i][kR + k] = src.color[k] * cq;
        for (int k = 0; k < 3; ++k) A[i][kSR + k] = src.spec[k] * cq;
    }
    const float fx[3] = {X[0] / float(kSub), X[1] / float(kSub), X[2] / float(kSub)};
    const float fyv[3] = {Y[0] / float(kSub), Y[1] / float(kSub), Y[2] / float(kSub)};
    const float e1x = fx[1] - fx[0], e1y = fyv[1] - fyv[0], e2x = fx[2] - fx[0], e2y = fyv[2] - fyv[0];
    const float inv = 1.0f / (e1x * e2y - e2x * e1y);
    s.x0 = fx[0];
    s.y0 = fyv[0];
    // Planes only for what the span loop reads.
    const int used = constant ? kR : (st.specular ? kAttrCount : kSR);
    for (int k = 0; k < used; ++k) {
        if (!textured_ && (k == kU || k == kV)) continue;
        // Solves the plane through the three vertices from two edge vectors. With vertices (0, 0),
        // (10, 0), (0, 10) and values 0, 20, 30, dx is 20 * 10 / 100 = 2 and dy is 30 * 10 / 100 =
        // 3.
        const float d1 = A[1][k] - A[0][k], d2 = A[2][k] - A[0][k];
        s.base[k] = A[0][k];
        s.dx[k] = (d1 * e2y - d2 * e1y) * inv;
        s.dy[k] = (d2 * e1x - d1 * e2x) * inv;
    }
    // A sliver can have an enormous depth slope; the limit of one full depth range per pixel keeps
    // the cast defined.
    s.dz = static_cast<int32_t>(std::clamp(s.dx[kZ] * kZScale, -kZScale, kZScale));

    // Edges, top to bottom. A pixel centre on an edge belongs to the triangle on its right (left
    // edges inclusive, right edges exclusive), so a shared edge is filled exactly once.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int l, int r) { return Y[l] < Y[r] || (Y[l] == Y[r] && l < r); });
    const int64_t x0 = X[order[0]], y0 = Y[order[0]], x1 = X[order[1]], y1 = Y[order[1]], x2 = X[order[2]], y2 = Y[order[2]];
    // On which side the middle vertex lies decides which edge chain is the left one.
    const bool middleLeft = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0) < 0;
    // The first row is the one at or below the top vertex, and the end row is excluded: y from 1.5
    // to 5.0 fills rows 2, 3 and 4.
    const int rowTop = static_cast<int>(std::max<int64_t>(CeilDiv(y0, kSub), st.scissor.top));
    const int rowEnd = static_cast<int>(std::min<int64_t>(CeilDiv(y2, kSub), st.scissor.bottom));
    if (rowTop < rowEnd) {
        const int64_t ys0 = static_cast<int64_t>(rowTop) * kSub;
        EdgeWalk longEdge, shortEdge;
        longEdge.Start(x0, y0, x2, y2, ys0, kSub);
        // False from the start if the top edge is horizontal or the scissor begins below the
        // middle vertex. The upper short edge is then never started, which matters because a
        // horizontal one would have d = 0.
        bool upper = ys0 < y1;
        if (upper) shortEdge.Start(x0, y0, x1, y1, ys0, kSub);
        else shortEdge.Start(x1, y1, x2, y2, ys0, kSub);
        for (int row = rowTop; row < rowEnd; ++row) {
            const int64_t ys = static_cast<int64_t>(row) * kSub;
            // Restarts exactly from the middle vertex, so the step that Next made along the upper
            // edge is discarded.
            if (upper && ys >= y1) {
                upper = false;
                shortEdge.Start(x1, y1, x2, y2, ys, kSub);
            }
            int64_t left = middleLeft ? shortEdge.q : longEdge.q, right = middleLeft ? longEdge.q : shortEdge.q;
            left = std::max<int64_t>(left, st.scissor.left);
            // Clipping needs no correction of the attributes, because SpanLoop evaluates the
            // planes at whatever first column it is given.
            right = std::min<int64_t>(right, st.scissor.right);
            if (left < right) fn(s, row, static_cast<int>(left), static_cast<int>(right));
            // Both edges step once per row, even when the row was empty or clipped away; skipping
            // one would shift the rows below.
            longEdge.Next();
            shortEdge.Next();
        }
    }
    if (s.zbuf) st.zbuffer->Unlock();
    st.target->Unlock();
}

}  // namespace raster
