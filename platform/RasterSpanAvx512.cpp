// The AVX-512 span loops without depth or with depth written; RasterSpanAvx512ZTest.cpp has the rest.
#include "platform/RasterSpanAvx512.h"

namespace raster::span {

SpanFn PickAvx512(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw") ||
        !__builtin_cpu_supports("avx512vl") || !__builtin_cpu_supports("avx512dq"))
        return nullptr;
    switch (zm) {
    case kZOff: return avx512::PickZ<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return avx512::PickZ<kZLessEqualWrite>(tm, bm, cm);
    default: return PickAvx512ZTest(zm, tm, bm, cm);
    }
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
