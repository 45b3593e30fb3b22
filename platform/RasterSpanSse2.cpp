// The span loops 8 pixels an iteration in SSE2, which every x86-64 processor has.
#include "platform/RasterSpan.h"

#if defined(__x86_64__)
// Functions of 32-byte vectors exist only inlined here: the ABI GCC warns about is never used.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#define RASTER_WIDE_NS sse2
#define RASTER_WIDE_TARGET
#define RASTER_WIDE_AVX2 0
#include "platform/RasterSpanWide.h"
#endif

namespace raster::span {

SpanFn PickSse2(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    return sse2::Pick(zm, tm, bm, cm);
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
