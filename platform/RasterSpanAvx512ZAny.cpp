// The AVX-512 span loops that test depth by any comparison;
// reached through PickAvx512, after its processor check.
#include "platform/RasterSpanAvx512.h"

#if defined(__x86_64__)
template raster::span::SpanFn raster::span::avx512::PickZMode<raster::span::kZAny>(int, int, int);
#endif
