// The SSE2 span loops that test depth without the usual write, or by any comparison.
#include "platform/RasterSpanSse2.h"

namespace raster::span {

SpanFn PickSse2ZTest(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    return zm == kZLessEqual ? sse2::PickZ<kZLessEqual>(tm, bm, cm) : sse2::PickZ<kZAny>(tm, bm, cm);
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
