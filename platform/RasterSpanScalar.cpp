// The scalar span loops by mode, and those without depth; RasterSpanScalarZ*.cpp have the rest.
#include "platform/RasterSpanScalar.h"

namespace raster::span {

template SpanFn PickScalarZ<kZOff>(int, int, int);

SpanFn PickScalar(int zm, int tm, int bm, int cm) {
    switch (zm) {
    case kZOff: return PickScalarZ<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return PickScalarZ<kZLessEqualWrite>(tm, bm, cm);
    case kZLessEqual: return PickScalarZ<kZLessEqual>(tm, bm, cm);
    default: return PickScalarZ<kZAny>(tm, bm, cm);
    }
}

}  // namespace raster::span
