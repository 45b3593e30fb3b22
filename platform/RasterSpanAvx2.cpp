// The AVX2 span loops by mode, and those without depth; RasterSpanAvx2Z*.cpp have the rest.
#include "platform/RasterSpanAvx2.h"

namespace raster::span {

#if defined(__x86_64__)
template SpanFn avx2::PickZMode<kZOff>(int, int, int);
#endif

SpanFn PickAvx2(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) return nullptr;
    switch (zm) {
    case kZOff: return avx2::PickZMode<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return avx2::PickZMode<kZLessEqualWrite>(tm, bm, cm);
    case kZLessEqual: return avx2::PickZMode<kZLessEqual>(tm, bm, cm);
    default: return avx2::PickZMode<kZAny>(tm, bm, cm);
    }
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
