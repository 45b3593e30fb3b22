// The span loops 8 pixels an iteration in AVX2, chosen at run time where the processor has it. Only
// these functions are compiled for AVX2 (a target attribute each), so the binary runs everywhere.
#include "platform/RasterSpan.h"

#if defined(__x86_64__)
#define RASTER_WIDE_NS avx2
#define RASTER_WIDE_TARGET [[gnu::target("avx2")]]
#define RASTER_WIDE_AVX2 1
#include "platform/RasterSpanWide.h"
#endif

namespace raster::span {

SpanFn PickAvx2(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) return nullptr;
    return avx2::Pick(zm, tm, bm, cm);
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
