// The scalar span loops without depth or with depth written; RasterSpanScalarZTest.cpp has the rest.
#include "platform/RasterSpanScalar.h"

namespace raster::span {

SpanFn PickScalar(int zm, int tm, int bm, int cm) {
    switch (zm) {
    case kZOff: return PickScalarZ<kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return PickScalarZ<kZLessEqualWrite>(tm, bm, cm);
    default: return PickScalarZTest(zm, tm, bm, cm);
    }
}

}  // namespace raster::span
