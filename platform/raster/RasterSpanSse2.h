#pragma once
// The span loops 8 pixels an iteration in SSE2, which every x86-64 processor has.
#include "platform/raster/RasterSpan.h"

#if defined(__x86_64__)
// Functions of 32-byte vectors are local to each source that includes this: no call crosses an ABI
// boundary, so the change of ABI GCC and clang warn about never matters.
#pragma GCC diagnostic ignored "-Wpsabi"
#define RASTER_WIDE_NS sse2
#define RASTER_WIDE_TARGET
#define RASTER_WIDE_LANES 8
#define RASTER_WIDE_ISA 0
#include "platform/raster/RasterSpanWide.h"
#endif
