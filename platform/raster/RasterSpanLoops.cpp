// One form's span loops of one z mode. The build compiles this source once for every pair, with
// RASTER_SPAN_FORM (0 scalar, 1 SSE2, 2 AVX2, 3 AVX-512) and RASTER_SPAN_Z (a ZMode) defined.
#if RASTER_SPAN_FORM == 3
#include "platform/raster/RasterSpanAvx512.h"   // first: it turns contraction off for what follows
#elif RASTER_SPAN_FORM == 2
#include "platform/raster/RasterSpanAvx2.h"
#elif RASTER_SPAN_FORM == 1
#include "platform/raster/RasterSpanSse2.h"
#else
#include "platform/raster/RasterSpanScalar.h"
#endif

namespace platform::raster::span {

template <SpanForm F, int ZM>
SpanFn PickLoops(int tm, int bm, int cm) {
#if RASTER_SPAN_FORM == 0
    return PickTex<ScalarLoop, ZM>(tm, bm, cm);
#elif defined(__x86_64__)
    return PickTex<RASTER_WIDE_NS::WideLoop, ZM>(tm, bm, cm);
#else
    (void)tm, (void)bm, (void)cm;
    return nullptr;   // the vector forms are x86-64's
#endif
}

template SpanFn PickLoops<static_cast<SpanForm>(RASTER_SPAN_FORM), RASTER_SPAN_Z>(int, int, int);

}  // namespace platform::raster::span
