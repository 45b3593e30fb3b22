#pragma once
// The span loops 8 pixels an iteration in SSE2, which every x86-64 processor has; instantiated by
// two sources, by z mode, so that neither takes long to compile.
#include "platform/RasterSpan.h"

#if defined(__x86_64__)
// Functions of 32-byte vectors exist only inlined here: the ABI GCC warns about is never used.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#define RASTER_WIDE_NS sse2
#define RASTER_WIDE_TARGET
#define RASTER_WIDE_AVX2 0
#include "platform/RasterSpanWide.h"
#endif
