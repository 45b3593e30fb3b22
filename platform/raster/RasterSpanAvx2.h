#pragma once
// The span loops 8 pixels an iteration in AVX2, chosen at run time where the processor has it. Only
// these functions are compiled for AVX2 (a target attribute each), so the binary runs everywhere.
#include "platform/raster/RasterSpan.h"

#if defined(__x86_64__)
#define RASTER_WIDE_NS avx2
#define RASTER_WIDE_TARGET [[gnu::target("avx2")]]
#define RASTER_WIDE_LANES 8
#define RASTER_WIDE_ISA 1
#include "platform/raster/RasterSpanWide.h"
#endif
