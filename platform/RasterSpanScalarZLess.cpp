// The scalar span loops that test depth without the usual write; reached through PickScalar.
#include "platform/RasterSpanScalar.h"

template raster::span::SpanFn raster::span::PickScalarZ<raster::span::kZLessEqual>(int, int, int);
