// The AVX2 span loops without depth or with depth written; RasterSpanAvx2ZTest.cpp has the rest.
#include "platform/RasterSpanAvx2.h"

namespace raster::span {

SpanFn PickAvx2(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) return nullptr;
    switch (zm) {
    case kZOff: return avx2::PickZ<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return avx2::PickZ<kZLessEqualWrite>(tm, bm, cm);
    default: return PickAvx2ZTest(zm, tm, bm, cm);
    }
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
