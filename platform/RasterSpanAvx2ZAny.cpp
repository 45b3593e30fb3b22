// The AVX2 span loops that test depth by any comparison;
// reached through PickAvx2, after its processor check.
#include "platform/RasterSpanAvx2.h"

#if defined(__x86_64__)
template raster::span::SpanFn raster::span::avx2::PickZMode<raster::span::kZAny>(int, int, int);
#endif
