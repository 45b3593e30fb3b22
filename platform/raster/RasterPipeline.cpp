#include "platform/raster/RasterPipeline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/raster/RasterSpan.h"

namespace platform::raster {

using namespace pixel;
using namespace span;

namespace {

constexpr int kSubBits = 4;                   // 28.4 vertex positions
constexpr int kSub = 1 << kSubBits;
constexpr float kMaxCoord = 16384.0f;
constexpr int kLongSpan = 33;                // 16 lanes pay for themselves from this many pixels on
constexpr int kRowBatch = 64;                 // rows handed to a span loop at once

int64_t FloorDiv(int64_t n, int64_t d) {   // d > 0: a remainder below zero means n / d was rounded up
    return n / d - (n % d < 0);
}

int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// CeilDiv(n, kSub) as a shift, which rounds a signed value down.
int64_t CeilSub(int64_t n) { return (n + kSub - 1) >> kSubBits; }

// floor(x) for |x| < 2^31: the truncation, one lower for negative fractions. The baseline
// processors have no rounding instruction, so std::floor expands to a longer sequence.
int64_t FloorToInt(float x) {
    const int32_t t = static_cast<int32_t>(x);
    return t - (x < static_cast<float>(t));
}

// The first pixel column at or right of an edge, row after row: ceil(x(row) / 16) kept as a
// quotient and remainder so that each row costs additions only.
struct EdgeWalk {
    int64_t q = 0, r = 0, sq = 0, sr = 0, d = 1;
    void Start(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t ys, int sub) {
        d = (by - ay) * sub;
        const int64_t n = ax * (by - ay) + (ys - ay) * (bx - ax);
        q = CeilDiv(n, d);
        r = q * d - n;
        const int64_t step = static_cast<int64_t>(sub) * (bx - ax);
        sq = FloorDiv(step, d);
        sr = step - sq * d;
    }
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

bool RasterPipeline::FormAvailable(SpanForm form) { return PickForm(form, kZOff, kTexNone, kBlendOpaque, kColorConst) != nullptr; }

// The SSE2 form is not chosen: its 8 lanes run as register pairs and measure slower than the
// scalar loops; it stays built and held equal to them for processors where that may differ.
SpanForm RasterPipeline::BestForm() {
    static const SpanForm best = FormAvailable(SpanForm::kAvx512) ? SpanForm::kAvx512
                                 : FormAvailable(SpanForm::kAvx2) ? SpanForm::kAvx2
                                                                  : SpanForm::kScalar;
    return best;
}

void RasterPipeline::SetForm(SpanForm form) {
    form_ = FormAvailable(form) ? form : SpanForm::kScalar;
    Configure(state_);
}

void RasterPipeline::SetShortcuts(bool on) {
    shortcuts_ = on;
    Configure(state_);
}

void RasterPipeline::Configure(const PixelState& state) {
    state_ = state;
    int zm = kZOff;
    if (state_.zEnable && state_.zbuffer) {
        if (state_.zFunc == kCmpLessEqual) zm = state_.zWrite ? kZLessEqualWrite : kZLessEqualNoWrite;
        else zm = kZOtherFunc;
    }
    int bm = kBlendOpaque;
    if (state_.blend) {
        if (state_.srcBlend == kBlendSrcAlpha && state_.destBlend == kBlendInvSrcAlpha) bm = kBlendAlpha;
        else if (state_.srcBlend == kBlendSrcAlpha && state_.destBlend == kBlendOne) bm = kBlendAdd;
        else if (state_.srcBlend == kBlendOne && state_.destBlend == kBlendOne && shortcuts_) bm = kBlendOneOne;
        else if (!(state_.srcBlend == kBlendOne && state_.destBlend == kBlendZero)) bm = kBlendAny;
    }
    textured_ = state_.texture != nullptr;
    // Whether a triangle is minified matters only where it can pick a mip level or another filter.
    lodMatters_ = state_.mipFilter != kMipNone || (state_.minFilter == kFilterLinear) != (state_.magFilter == kFilterLinear);
    // How the stage combines texel and diffuse colour, the same for every triangle of the draw.
    const PixelState& st = state_;
    combine_.readsTarget = st.destBlend != kBlendZero || st.srcBlend == kBlendDestColor || st.srcBlend == kBlendInvDestColor;
    combine_.fastCombine = st.colorOp == kTopModulate &&
                           ((st.colorArg1 == kTaTexture && (st.colorArg2 == kTaDiffuse || st.colorArg2 == kTaCurrent)) ||
                            (st.colorArg2 == kTaTexture && (st.colorArg1 == kTaDiffuse || st.colorArg1 == kTaCurrent)));
    const auto isDiffuse = [](uint32_t arg) { return arg == kTaDiffuse || arg == kTaCurrent; };
    if (st.alphaOp == kTopSelectArg1 && st.alphaArg1 == kTaTexture) combine_.alphaMode = 0;
    else if (st.alphaOp == kTopSelectArg2 && st.alphaArg2 == kTaTexture) combine_.alphaMode = 0;
    else if (st.alphaOp == kTopModulate && ((st.alphaArg1 == kTaTexture && isDiffuse(st.alphaArg2)) ||
                                            (st.alphaArg2 == kTaTexture && isDiffuse(st.alphaArg1))))
        combine_.alphaMode = 1;
    else if (st.alphaOp == kTopDisable || (st.alphaOp == kTopSelectArg1 && isDiffuse(st.alphaArg1)) ||
             (st.alphaOp == kTopSelectArg2 && isDiffuse(st.alphaArg2)))
        combine_.alphaMode = 2;
    else combine_.alphaMode = 3;
    combine_.modulate = combine_.fastCombine && combine_.alphaMode <= 1;
    combine_.alphaOr = combine_.alphaMode == 0 ? 0xFF000000u : 0u;
    for (int minified = 0; minified < 2; ++minified) {
        int tm = kTexNone;
        if (textured_) {
            const bool bilinear = (minified ? state_.minFilter : state_.magFilter) == kFilterLinear;
            tm = bilinear ? kTexBilinear : kTexAny;
        }
        for (int cm = 0; cm < 2; ++cm) {
            spans_[minified][cm] = PickForm(form_, zm, tm, bm, cm);
            // Below a long span the 8-lane loops are the quicker.
            midSpans_[minified][cm] = form_ == SpanForm::kAvx512 ? PickForm(SpanForm::kAvx2, zm, tm, bm, cm) : spans_[minified][cm];
        }
    }
}

void RasterPipeline::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                                  const ScreenVertex& flat) {
    const ScreenVertex* v[3] = {&a, &b, &c};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(v[i]->x) < kMaxCoord && std::fabs(v[i]->y) < kMaxCoord) || !(v[i]->q > 0) || !std::isfinite(v[i]->q))
            return;
        X[i] = FloorToInt(v[i]->x * kSub + 0.5f);
        Y[i] = FloorToInt(v[i]->y * kSub + 0.5f);
    }
    // Positive: clockwise on screen (y grows downwards).
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if ((state_.cull == kCullCCW && area < 0) || (state_.cull == kCullCW && area > 0)) return;
    // A triangle whose bounds cover no pixel centre of the viewport costs no set-up: with effects
    // and particles spread around the player most of them lie off screen.
    {
        const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
        const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
        const Rect& clip = state_.scissor;
        if (std::max<int64_t>(CeilSub(minY), clip.top) >= std::min<int64_t>(CeilSub(maxY), clip.bottom) ||
            std::max<int64_t>(CeilSub(minX), clip.left) >= std::min<int64_t>(CeilSub(maxX), clip.right))
            return;
    }

    // Every field is set below: zeroing the whole struct first took a string store, the set-up's
    // slowest instruction.
    Span s;
    std::fill_n(s.base, kAttrCount, 0.0f);
    std::fill_n(s.dx, kAttrCount, 0.0f);
    std::fill_n(s.dy, kAttrCount, 0.0f);
    const PixelState& st = state_;
    s.st = &state_;
    int pitch = 0;
    s.target = st.target->Lock(&pitch);
    if (!s.target) return;
    s.targetPitch = pitch;
    s.rowPixels = st.target->Width();
    s.rgb565 = st.target->Format() == PixelFormat::RGB565;
    s.zbuf = nullptr;
    s.zPitch = 0;
    if (st.zEnable && st.zbuffer) {
        s.zbuf = st.zbuffer->Lock(&s.zPitch);
        s.rowPixels = std::min(s.rowPixels, st.zbuffer->Width());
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
    s.twShift = s.thShift = 0;
    s.addressU = st.addressU;
    s.addressV = st.addressV;
    s.clampUV = st.addressU == kAddressClamp && st.addressV == kAddressClamp;
    s.bilinear = false;
    s.texBias = 0;
    if (textured_) {
        const Surface* level = st.texture;
        if (lodMatters_) {
            const float texArea = std::fabs((b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v)) *
                                  static_cast<float>(level->Width()) * static_cast<float>(level->Height());
            const float screenArea = std::fabs(static_cast<float>(area)) / (kSub * kSub);
            const float lod = (texArea > 0 ? 0.5f * std::log2(texArea / screenArea) : -1.0f) + st.lodBias;
            minified = lod > 0;
            if (st.mipFilter != kMipNone && minified) {
                int n = static_cast<int>(std::floor(lod + 0.5f));
                while (n-- > 0 && level->AttachedMip()) level = level->AttachedMip();
            }
        }
        s.texels = level->Texels();
        s.tw = level->Width();
        s.th = level->Height();
        s.twMask = (s.tw & (s.tw - 1)) == 0 ? s.tw - 1 : -1;
        s.twShift = s.twMask >= 0 ? std::countr_zero(static_cast<unsigned>(s.tw)) : -1;
        s.thMask = (s.th & (s.th - 1)) == 0 ? s.th - 1 : -1;
        s.thShift = s.thMask >= 0 ? std::countr_zero(static_cast<unsigned>(s.th)) : -1;
        s.bilinear = (minified ? st.minFilter : st.magFilter) == kFilterLinear;
        s.texBias = s.bilinear ? 32768.0f : 0.0f;
        uScale = static_cast<float>(s.tw) * 65536.0f;
        vScale = static_cast<float>(s.th) * 65536.0f;
    }
    s.flat = st.flat;
    s.specular = st.specular;
    // One colour over the whole triangle (flat shading, or three equal vertices) skips the
    // colour interpolation; specular highlights always interpolate.
    const ScreenVertex& c0 = st.flat ? flat : a;
    bool constant = !st.specular;
    if (!st.flat && constant) {
        // The four channels compared at once, as floats (0 equals -0, NaN equals nothing).
        typedef float Four __attribute__((vector_size(16)));
        typedef int32_t Same __attribute__((vector_size(16)));
        Four ca, cb, cc;
        std::memcpy(&ca, a.color, sizeof ca);
        std::memcpy(&cb, b.color, sizeof cb);
        std::memcpy(&cc, c.color, sizeof cc);
        const Same same = (ca == cb) & (ca == cc);
        constant = (same[0] & same[1] & same[2] & same[3]) != 0;
    }
    const auto channel = [&](int k) { return static_cast<uint32_t>(std::clamp(c0.color[k], 0.0f, 255.0f)); };
    s.constColor = channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
    const SpanFn fn = spans_[minified ? 1 : 0][constant ? 0 : 1];
    const SpanFn midFn = midSpans_[minified ? 1 : 0][constant ? 0 : 1];
    s.readsTarget = combine_.readsTarget;
    s.opaqueGroups = shortcuts_;
    s.fastCombine = combine_.fastCombine;
    s.alphaMode = combine_.alphaMode;
    s.modulate = combine_.modulate;
    s.alphaOr = combine_.alphaOr;
    s.passTexel = constant && s.constColor == 0xFFFFFFFFu && s.fastCombine && s.alphaMode <= 1;

    // Attribute planes over the snapped positions.
    float A[3][kAttrCount];
    for (int i = 0; i < 3; ++i) {
        const ScreenVertex& p = *v[i];
        const float q = p.q;
        A[i][kZ] = std::clamp(p.z, 0.0f, 1.0f);
        A[i][kQ] = q;
        A[i][kU] = p.u * q * uScale;
        A[i][kV] = p.v * q * vScale;
        if (constant) continue;   // no colour planes
        // Flat colours are constant planes, not divided by q.
        const float cq = s.flat ? 65536.0f : q * 65536.0f;
        const ScreenVertex& src = s.flat ? flat : p;
        for (int k = 0; k < 4; ++k) A[i][kR + k] = src.color[k] * cq;
        if (st.specular)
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
        const float d1 = A[1][k] - A[0][k], d2 = A[2][k] - A[0][k];
        s.base[k] = A[0][k];
        s.dx[k] = (d1 * e2y - d2 * e1y) * inv;
        s.dy[k] = (d2 * e1x - d1 * e2x) * inv;
    }
    s.dz = static_cast<int32_t>(std::clamp(s.dx[kZ] * kZScale, -kZScale, kZScale));

    // Edges, top to bottom. A pixel centre on an edge belongs to the triangle on its right (left
    // edges inclusive, right edges exclusive), so a shared edge is filled exactly once.
    // Three compare-and-swaps: std::sort's insertion step moves its elements with a library call.
    int order[3] = {0, 1, 2};
    const auto below = [&](int l, int r) { return Y[l] < Y[r] || (Y[l] == Y[r] && l < r); };
    if (below(order[1], order[0])) std::swap(order[0], order[1]);
    if (below(order[2], order[1])) std::swap(order[1], order[2]);
    if (below(order[1], order[0])) std::swap(order[0], order[1]);
    const int64_t x0 = X[order[0]], y0 = Y[order[0]], x1 = X[order[1]], y1 = Y[order[1]], x2 = X[order[2]], y2 = Y[order[2]];
    // On which side the middle vertex lies decides which edge chain is the left one.
    const bool middleLeft = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0) < 0;
    const int rowTop = static_cast<int>(std::max<int64_t>(CeilSub(y0), st.scissor.top));
    const int rowEnd = static_cast<int>(std::min<int64_t>(CeilSub(y2), st.scissor.bottom));
    if (rowTop < rowEnd) {
        EdgeWalk longEdge;
        longEdge.Start(x0, y0, x2, y2, static_cast<int64_t>(rowTop) * kSub, kSub);
        // Rows above the middle vertex follow the upper short edge, the rest the lower one.
        const int rowMid = static_cast<int>(std::clamp<int64_t>(CeilSub(y1), rowTop, rowEnd));
        // Rows by length, each kind to its loop (even a pixel alone costs less in 8 lanes than one
        // at a time); the kinds share a batch where their loop is the same.
        struct Batch {
            SpanFn fn;
            int count = 0;
            SpanRow rows[kRowBatch];
        };
        Batch batches[2];
        batches[0].fn = midFn;
        batches[1].fn = fn;
        Batch* kinds[2] = {&batches[0], fn == midFn ? &batches[0] : &batches[1]};
        // Read once: the rows' stores could otherwise alias them.
        const int64_t clipLeft = st.scissor.left, clipRight = st.scissor.right;
        uint8_t* const colour = s.target;
        uint8_t* const depth = s.zbuf;
        const size_t colourPitch = static_cast<size_t>(s.targetPitch), depthPitch = static_cast<size_t>(s.zPitch);
        // The rows from `from` up to `to` between the long edge and one short edge, on the side
        // of the middle vertex the tag gives. Inlined, so that the edges stay in registers.
        const auto walk = [&](auto middleLeftTag, EdgeWalk shortEdge, int from, int to)
                              __attribute__((always_inline)) {
            constexpr bool kMiddleLeft = decltype(middleLeftTag)::value;
            for (int row = from; row < to; ++row) {
                const int64_t left = std::max<int64_t>(kMiddleLeft ? shortEdge.q : longEdge.q, clipLeft);
                const int64_t right = std::min<int64_t>(kMiddleLeft ? longEdge.q : shortEdge.q, clipRight);
                if (left < right) {
                    const int64_t n = right - left;
                    Batch& batch = *kinds[n < kLongSpan ? 0 : 1];
                    batch.rows[batch.count++] = SpanRow{row, static_cast<int>(left), static_cast<int>(right)};
                    // The batch's rows are drawn after the edges have walked on: their lines of the
                    // target and depth arrive meanwhile.
                    const uint8_t* colourRow = colour + static_cast<size_t>(row) * colourPitch;
                    __builtin_prefetch(colourRow + left * 2, 1);
                    __builtin_prefetch(colourRow + (right - 1) * 2, 1);
                    if (depth) {
                        const uint8_t* depthRow = depth + static_cast<size_t>(row) * depthPitch;
                        __builtin_prefetch(depthRow + left * 2, 1);
                        __builtin_prefetch(depthRow + (right - 1) * 2, 1);
                    }
                    if (batch.count == kRowBatch) {
                        batch.fn(s, batch.rows, batch.count);
                        batch.count = 0;
                    }
                }
                longEdge.Next();
                shortEdge.Next();
            }
        };
        const auto halves = [&](auto middleLeftTag) {
            EdgeWalk shortEdge;
            if (rowTop < rowMid) {
                shortEdge.Start(x0, y0, x1, y1, static_cast<int64_t>(rowTop) * kSub, kSub);
                walk(middleLeftTag, shortEdge, rowTop, rowMid);
            }
            if (rowMid < rowEnd) {
                shortEdge.Start(x1, y1, x2, y2, static_cast<int64_t>(rowMid) * kSub, kSub);
                walk(middleLeftTag, shortEdge, rowMid, rowEnd);
            }
        };
        if (middleLeft) halves(std::true_type{});
        else halves(std::false_type{});
        for (Batch& batch : batches)
            if (batch.count) batch.fn(s, batch.rows, batch.count);
    }
    if (s.zbuf) st.zbuffer->Unlock();
    st.target->Unlock();
}

}  // namespace platform::raster
