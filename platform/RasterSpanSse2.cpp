#include "platform/RasterSpan.h"

namespace raster::span {

SpanFn PickSse2(int, int, int, int) { return nullptr; }

}  // namespace raster::span
