// The SSE2 span loops without depth or with depth written; RasterSpanSse2ZTest.cpp has the rest.
#include "platform/RasterSpanSse2.h"

namespace raster::span {

SpanFn PickSse2(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    switch (zm) {
    case kZOff: return sse2::PickZ<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return sse2::PickZ<kZLessEqualWrite>(tm, bm, cm);
    default: return PickSse2ZTest(zm, tm, bm, cm);
    }
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
