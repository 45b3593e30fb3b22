// The scalar span loops that test depth and write it; reached through PickScalar.
#include "platform/RasterSpanScalar.h"

template raster::span::SpanFn raster::span::PickScalarZ<raster::span::kZLessEqualWrite>(int, int, int);
