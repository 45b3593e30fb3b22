// The scalar span loops that test depth by any comparison; reached through PickScalar.
#include "platform/RasterSpanScalar.h"

template raster::span::SpanFn raster::span::PickScalarZ<raster::span::kZAny>(int, int, int);
