// The SSE2 span loops that test depth without the usual write; reached through PickSse2.
#include "platform/RasterSpanSse2.h"

#if defined(__x86_64__)
template raster::span::SpanFn raster::span::sse2::PickZMode<raster::span::kZLessEqual>(int, int, int);
#endif
