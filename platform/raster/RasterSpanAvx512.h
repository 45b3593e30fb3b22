#pragma once
// The span loops 16 pixels an iteration in AVX-512, chosen at run time where the processor has it:
// a span of up to 16 pixels, most of a frame's, is one iteration. Only these functions are compiled
// for AVX-512 (a target attribute each), so the binary runs everywhere.
//
// AVX-512 brings fused multiply-add, which would round the set-up's sums of products differently
// from the other forms: contraction stays off in the sources that include this first.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#else
#pragma GCC optimize("fp-contract=off")
#endif

#include "platform/raster/RasterSpan.h"

#if defined(__x86_64__)
#define RASTER_WIDE_NS avx512
#define RASTER_WIDE_TARGET [[gnu::target("avx512f,avx512bw,avx512vl,avx512dq")]]
#define RASTER_WIDE_LANES 16
#define RASTER_WIDE_ISA 2
#include "platform/raster/RasterSpanWide.h"
#endif
