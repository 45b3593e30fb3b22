// The AVX-512 span loops that test depth without the usual write, or by any comparison; reached only
// through PickAvx512, after its processor check.
#include "platform/RasterSpanAvx512.h"

namespace raster::span {

SpanFn PickAvx512ZTest(int zm, int tm, int bm, int cm) {
#if defined(__x86_64__)
    return zm == kZLessEqual ? avx512::PickZ<kZLessEqual>(tm, bm, cm) : avx512::PickZ<kZAny>(tm, bm, cm);
#else
    (void)zm, (void)tm, (void)bm, (void)cm;
    return nullptr;
#endif
}

}  // namespace raster::span
