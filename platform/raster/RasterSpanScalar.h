/*
 * Draws the rows of a triangle into a 16-bit colour target, with an optional 16-bit depth buffer.
 * Each row is cut by BlockWalker into blocks, and every pixel of a block goes through depth test,
 * colour and texel, alpha test, blend and store in that order. Depth runs on from block to block
 * along the row, while texture coordinates and colours restart from the values the walker gives
 * each block. The template parameters fix the depth, texture, blend and colour modes at compile
 * time, so the tests on them cost nothing per pixel.
 */
#pragma once
// The scalar span loops: one pixel at a time, the reference every other form matches to the bit,
// and the form of processors without a vector unit we know.
#include <type_traits>

#include "platform/raster/RasterSpan.h"

namespace platform::raster::span {

using namespace pixel;

namespace {

// U and V are 16.16 texel coordinates. The shift rounds down, so U = 0x28000 is column 2, half way
// to column 3, and a small negative U gives column -1, which AddressOf then maps into the texture.
[[gnu::always_inline]] inline Px Sample(const Span& s, int32_t U, int32_t V) {
    const PixelState& st = *s.st;
    const int ix = U >> 16, iy = V >> 16;
    if (!s.bilinear) {
        const int x = AddressOf(ix, s.tw, s.twMask, st.addressU);
        const int y = AddressOf(iy, s.th, s.thMask, st.addressV);
        return ToPx(s.texels[y * s.tw + x]);
    }
    // Each neighbour is addressed on its own, not as xa + 1: wrapping a width of 64, column 63 has
    // column 0 to its right.
    const int xa = AddressOf(ix, s.tw, s.twMask, st.addressU), xb = AddressOf(ix + 1, s.tw, s.twMask, st.addressU);
    const int ya = AddressOf(iy, s.th, s.thMask, st.addressV), yb = AddressOf(iy + 1, s.th, s.thMask, st.addressV);
    const uint32_t* ra = s.texels + ya * s.tw;
    const uint32_t* rb = s.texels + yb * s.tw;
    return Bilerp(ra[xa], ra[xb], rb[xa], rb[xb], WeightOffset(U, V));
}

// Sample's bilinear case with both sides clamped, without looking at the address mode per tap. At
// ix = -1 both columns become 0, and at ix = tw - 1 both stay tw - 1, so the edge texel is
// filtered with itself.
[[gnu::always_inline]] inline Px SampleBilinearClamp(const Span& s, int32_t U, int32_t V) {
    const int ix = U >> 16, iy = V >> 16;
    const int xa = std::clamp(ix, 0, s.tw - 1), xb = std::clamp(ix + 1, 0, s.tw - 1);
    const int ya = std::clamp(iy, 0, s.th - 1), yb = std::clamp(iy + 1, 0, s.th - 1);
    const uint32_t* ra = s.texels + ya * s.tw;
    const uint32_t* rb = s.texels + yb * s.tw;
    return Bilerp(ra[xa], ra[xb], rb[xa], rb[xb], WeightOffset(U, V));
}

template <int ZM, int TM, int BM, int CM>
struct ScalarLoop {
    static void Run(const Span& s, const SpanRow* rows, int count) {
        for (int i = 0; i < count; ++i) Row(s, rows[i].y, rows[i].x0, rows[i].x1);
    }
    // Inlined into Run: the state a triangle's rows share is then read once a batch.
    [[gnu::always_inline]] static void Row(const Span& s, int y, int x0, int x1);
};

// Covers x0 up to but not including x1. Settings are copied to locals first, since they hold for
// the whole row.
template <int ZM, int TM, int BM, int CM>
inline void ScalarLoop<ZM, TM, BM, CM>::Row(const Span& s, int y, int x0, int x1) {
    const PixelState& st = *s.st;
    uint16_t* dst = reinterpret_cast<uint16_t*>(s.target + static_cast<size_t>(y) * s.targetPitch);
    // Null with depth off; every later use is behind a test that is then false.
    uint16_t* zrow = ZM != kZOff ? reinterpret_cast<uint16_t*>(s.zbuf + static_cast<size_t>(y) * s.zPitch) : nullptr;
    // Held in 64 bits, because the sums of a steep triangle can leave the 32-bit range.
    int64_t zf = ZM != kZOff ? StartDepth(s, y, x0) : 0;
    const int64_t dzf = s.dz;
    const bool zWrites = ZM == kZLessEqualWrite || (ZM == kZOtherFunc && st.zWrite);
    const bool alphaTest = st.alphaTest;
    const bool rgb565 = s.rgb565;
    const bool specular = CM == kColorGouraud && s.specular;
    const bool passTexel = s.passTexel;
    const bool modulate = s.modulate;
    const uint32_t alphaOr = s.alphaOr;
    const bool opaqueGroups = s.opaqueGroups;
    const uint32_t constColor = s.constColor;
    const PackRule& packRule = rgb565 ? kPack565 : kPack555;
    const Px constLanes = ToPx(constColor | alphaOr);

    BlockWalker<TM, CM> walk(s, y, x0, x1);
    for (Block k; walk.Next(k);) {
        const int bx = k.x, m = k.count;
        int32_t u = k.u, v = k.v;
        const int32_t du = k.du, dv = k.dv;
        // Working copies that the pixel loop advances; the steps stay in k.
        int32_t c[4] = {k.c[0], k.c[1], k.c[2], k.c[3]}, sc[3] = {k.sc[0], k.sc[1], k.sc[2]};
        // The pixel loop, compiled once for each of: inner texels only, texel passed unchanged.
        const auto pixels = [&](auto interiorTag, auto passTag) {
            // The tags carry the flags as types, which makes them constants inside the loop.
            constexpr bool kInterior = decltype(interiorTag)::value;
            constexpr bool kPassTexel = decltype(passTag)::value;
            for (int i = 0; i < m; ++i) {
                const int x = bx + i;
                uint32_t znew = 0;
                bool pass = true;
                if (ZM != kZOff) {
                    // Depth has 15 fraction bits: adding half and shifting rounds to nearest, so
                    // 49152 (1.5) gives 2. The clamp comes after the rounding and keeps sums that
                    // overshoot at an edge from wrapping in 16 bits.
                    znew = static_cast<uint32_t>(std::clamp<int64_t>((zf + (1 << 14)) >> 15, 0, 0xFFFF));
                    const uint32_t zold = zrow[x];
                    if (ZM == kZOtherFunc) pass = Compare(st.zFunc, znew, zold);
                    else pass = znew <= zold;
                    // Stepped before the result is acted on, so hidden pixels advance the depth
                    // too.
                    zf += dzf;
                }
                if (pass) {
                    uint32_t diffuse = constColor;
                    // The sums are red, green, blue, alpha in 16.16, packed as ARGB. Each must
                    // stay within 0 to 255 in its whole part, or it would spill into the channel
                    // above.
                    if (CM == kColorGouraud)
                        diffuse = static_cast<uint32_t>(c[3] >> 16) << 24 | static_cast<uint32_t>(c[0] >> 16) << 16 |
                                  static_cast<uint32_t>(c[1] >> 16) << 8 | static_cast<uint32_t>(c[2] >> 16);
                    uint32_t color = diffuse;
                    bool handled = false;
                    if constexpr (TM != kTexNone) {
                        Px texel;
                        // The unaddressed read needs all four taps inside the texture, which only
                        // an interior block promises; other blocks go through an addressing
                        // sampler.
                        if (TM == kTexBilinear && kInterior)
                            texel = BilerpInterior(s.texels + (v >> 16) * s.tw + (u >> 16), s.tw, WeightOffset(u, v));
                        else if (TM == kTexBilinear && s.clampUV) texel = SampleBilinearClamp(s, u, v);
                        else texel = Sample(s, u, v);
                        if (!kPassTexel) {
                            // A factor of 255 leaves a channel unchanged, as (t x 255 + 255) / 256
                            // rounds down to t.
                            if (modulate) texel = ModulatePx(texel, CM == kColorConst ? constLanes : ToPx(diffuse | alphaOr));
                            else texel = ToPx(Combine(s, FromPx(texel), diffuse));
                        }
                        // Opaque or alpha-blended without highlights: straight from the lanes to the target.
                        if (BM == kBlendOpaque && !specular) {
                            if (!alphaTest || Compare(st.alphaFunc, AlphaOf(texel), st.alphaRef)) {
                                dst[x] = static_cast<uint16_t>(PackPx(texel, packRule));
                                if (zWrites) zrow[x] = static_cast<uint16_t>(znew);
                            }
                            // Keeps the packed path below from drawing the pixel a second time.
                            handled = true;
                        } else if (BM == kBlendAlpha && !specular) {
                            if (!alphaTest || Compare(st.alphaFunc, AlphaOf(texel), st.alphaRef)) {
                                // Of alpha 255 the blend gives the source: the target is not read.
                                const bool opaque = opaqueGroups && AlphaOf(texel) == 255;
                                dst[x] = static_cast<uint16_t>(
                                    PackPx(opaque ? texel : BlendAlphaPx(texel, ToPx(Unpack(dst[x], rgb565))), packRule));
                                if (zWrites) zrow[x] = static_cast<uint16_t>(znew);
                            }
                            handled = true;
                        } else {
                            color = FromPx(texel);
                        }
                    }
                    if (!handled) {
                        // The highlight is added after the texel is combined, so the texture does
                        // not darken it. It carries no alpha, so the alpha test and blend still
                        // see the colour's own.
                        if (specular)
                            color = AddSaturate(color, static_cast<uint32_t>(sc[0] >> 16) << 16 |
                                                           static_cast<uint32_t>(sc[1] >> 16) << 8 | static_cast<uint32_t>(sc[2] >> 16));
                        if (!alphaTest || Compare(st.alphaFunc, color >> 24, st.alphaRef)) {
                            if (BM == kBlendOpaque) {
                                dst[x] = static_cast<uint16_t>(Pack(color, rgb565));
                            } else if (BM == kBlendAlpha) {
                                const bool opaque = opaqueGroups && color >> 24 == 255;
                                dst[x] = static_cast<uint16_t>(Pack(opaque ? color : BlendAlpha(color, Unpack(dst[x], rgb565)), rgb565));
                            } else if (BM == kBlendAdd) {
                                const uint32_t sa = color >> 24, old = Unpack(dst[x], rgb565);
                                uint32_t out = 0;
                                // Blue, green and red only, as the target stores no alpha. With
                                // source 200, alpha 128 and target 180, the sum 100 + 180 is held
                                // at 255.
                                for (int shift = 0; shift <= 16; shift += 8)
                                    out |= std::min(255u, Mul255(Channel(color, shift), sa) + Channel(old, shift)) << shift;
                                dst[x] = static_cast<uint16_t>(Pack(out, rgb565));
                            } else if (BM == kBlendOneOne) {
                                dst[x] = static_cast<uint16_t>(Pack(AddSaturate(color, Unpack(dst[x], rgb565)), rgb565));
                            } else {
                                const uint32_t old = s.readsTarget ? Unpack(dst[x], rgb565) : 0;
                                dst[x] = static_cast<uint16_t>(Pack(BlendAny(st.srcBlend, st.destBlend, color, old), rgb565));
                            }
                            // Reached only after both tests pass: a pixel cut out by the alpha
                            // test leaves the old depth, so what lies behind can still be drawn
                            // there.
                            if (zWrites) zrow[x] = static_cast<uint16_t>(znew);
                        }
                    }
                }
                // Outside the depth test's branch: a skipped pixel must still move the coordinates
                // and colours on, or the rest of the block would shift.
                if (TM != kTexNone) {
                    u += du;
                    v += dv;
                }
                if (CM == kColorGouraud) {
                    for (int j = 0; j < 4; ++j) c[j] += k.dc[j];
                    if (specular)
                        for (int j = 0; j < 3; ++j) sc[j] += k.ds[j];
                }
            }
        };
        if constexpr (TM == kTexNone) {
            pixels(std::false_type{}, std::false_type{});
        } else if constexpr (TM == kTexBilinear) {
            // Chosen block by block, since one row can have blocks both inside and across the
            // texture's edge.
            if (k.interior) {
                if (passTexel) pixels(std::true_type{}, std::true_type{});
                else pixels(std::true_type{}, std::false_type{});
            } else {
                if (passTexel) pixels(std::false_type{}, std::true_type{});
                else pixels(std::false_type{}, std::false_type{});
            }
        } else {
            // The interior tag is false because only the bilinear mode looks at it.
            if (passTexel) pixels(std::false_type{}, std::true_type{});
            else pixels(std::false_type{}, std::false_type{});
        }
    }
}

}  // namespace

}  // namespace platform::raster::span
