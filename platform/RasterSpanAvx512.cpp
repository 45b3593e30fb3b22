// The AVX-512 span loops by mode, and those without depth; RasterSpanAvx512Z*.cpp have the rest.
#include "platform/RasterSpanAvx512.h"

namespace raster::span {

#if defined(__x86_64__)
// Explicit instantiation: the depthless loops are compiled into this object file from the template
// in the header.
template SpanFn avx512::PickZMode<kZOff>(int, int, int);
#endif

SpanFn PickAvx512(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    // All four features must be present, or null goes back before a loop is chosen.
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw") ||
        !__builtin_cpu_supports("avx512vl") || !__builtin_cpu_supports("avx512dq"))
        return nullptr;
    switch (zm) {
    case kZOff: return avx512::PickZMode<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return avx512::PickZMode<kZLessEqualWrite>(tm, bm, cm);
    case kZLessEqual: return avx512::PickZMode<kZLessEqual>(tm, bm, cm);
    // Any zm besides the three above lands here, so an unknown mode gets the general comparison
    // and not null.
    default: return avx512::PickZMode<kZAny>(tm, bm, cm);
    }
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
