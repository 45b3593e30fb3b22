#pragma once
// The pixel half of the raster device: triangle setup in 28.4 fixed point with the top-left fill
// rule (pixel centres at integer coordinates), then spans drawn by one of a set of inner loops
// specialised for the z, texture and blend states, chosen once per draw.
#include <cstdint>

#include "platform/Surface.h"
#include "platform/raster/RasterTypes.h"

namespace platform::raster {

// A vertex after transform, lighting and clipping.
struct ScreenVertex {
    float x, y, z;   // pixels, depth 0..1
    float q;         // 1/w; 1 everywhere for affine interpolation
    float u, v;      // texture coordinates
    float color[4];  // diffuse r, g, b, a, 0..255
    float spec[3];   // specular r, g, b, 0..255
};

// The pixel states of one draw, as the device hands them over.
struct PixelState {
    Surface* target = nullptr;     // RGB565 or RGB555
    Surface* zbuffer = nullptr;    // Z16 or null
    Rect scissor;                  // the viewport, within the target
    uint32_t cull = kCullCCW;
    bool zEnable = false, zWrite = true;
    uint32_t zFunc = kCmpLessEqual;
    bool alphaTest = false;
    uint32_t alphaFunc = kCmpAlways, alphaRef = 0;
    bool blend = false;
    uint32_t srcBlend = kBlendOne, destBlend = kBlendZero;
    bool flat = false, specular = false;
    const Surface* texture = nullptr;   // level 0 of the bound texture, or null
    uint32_t colorOp = kTopModulate, colorArg1 = kTaTexture, colorArg2 = kTaCurrent;
    uint32_t alphaOp = kTopSelectArg1, alphaArg1 = kTaTexture, alphaArg2 = kTaCurrent;
    uint32_t addressU = kAddressWrap, addressV = kAddressWrap;
    uint32_t magFilter = kFilterPoint, minFilter = kFilterPoint, mipFilter = kMipNone;
    float lodBias = 0;
};

// The forms of the span loops: the scalar reference, 8 pixels an iteration in SSE2 (every x86-64
// processor) or AVX2, and 16 in AVX-512 (each chosen at run time where the processor has it). All
// give equal pixels.
enum class SpanForm { kScalar, kSse2, kAvx2, kAvx512 };

class RasterPipeline {
public:
    static bool FormAvailable(SpanForm form);   // built in, and the processor runs it
    static SpanForm BestForm();                 // the widest the processor has, SSE2 aside
    void SetForm(SpanForm form);                // an unavailable form falls back to the scalar one
    // On (the start): ONE/ONE blending has loops of its own, and source-alpha blending writes a
    // group of pixels whose alpha is 255 throughout without reading the target. Off, both go the
    // longer way, through the general blender and a blend of every pixel: the same pixels.
    void SetShortcuts(bool on);

    void Configure(const PixelState& state);
    // Culls by the winding on screen, then fills. `flat` gives the colours under flat shading.
    void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const ScreenVertex& flat);

    struct Span;   // per-triangle setup, shared with the inner loops
    struct SpanRow {
        int y, x0, x1;   // pixels x0 up to x1 of row y
    };
    // The rows of a triangle go to the span loops in batches: the per-call set-up is paid once a batch.
    using SpanFn = void (*)(const Span&, const SpanRow* rows, int count);

private:
    PixelState state_;
    SpanForm form_ = BestForm();
    bool shortcuts_ = true;
    SpanFn spans_[2][2] = {};        // [magnified, minified][constant colour, interpolated]
    SpanFn midSpans_[2][2] = {};     // the same for spans shorter than 16 lanes pay for
    bool textured_ = false;
    bool lodMatters_ = true;   // the triangle's texel to pixel ratio picks its level or filter
    struct Combining {   // the stage's colour and alpha operations, as the span set-up reads them
        bool readsTarget = false, fastCombine = false, modulate = false;
        uint32_t alphaMode = 0, alphaOr = 0;
    } combine_;
};

}  // namespace platform::raster
