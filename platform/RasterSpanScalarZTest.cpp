// The scalar span loops that test depth without the usual write, or by any comparison.
#include "platform/RasterSpanScalar.h"

namespace raster::span {

SpanFn PickScalarZTest(int zm, int tm, int bm, int cm) {
    return zm == kZLessEqual ? PickScalarZ<kZLessEqual>(tm, bm, cm) : PickScalarZ<kZAny>(tm, bm, cm);
}

}  // namespace raster::span
