// The SSE2 span loops by mode, and those without depth; RasterSpanSse2Z*.cpp have the rest.
#include "platform/RasterSpanSse2.h"

namespace raster::span {

#if defined(__x86_64__)
template SpanFn sse2::PickZMode<kZOff>(int, int, int);
#endif

SpanFn PickSse2(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    switch (zm) {
    case kZOff: return sse2::PickZMode<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return sse2::PickZMode<kZLessEqualWrite>(tm, bm, cm);
    case kZLessEqual: return sse2::PickZMode<kZLessEqual>(tm, bm, cm);
    default: return sse2::PickZMode<kZAny>(tm, bm, cm);
    }
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
