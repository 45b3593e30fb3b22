/*
 * Works out the size of a vertex from its format bits, and creates zero-filled buffers to match.
 * Create refuses a format whose stride comes out as 0, so an existing buffer has a usable stride.
 * Lock hands out the storage once, until Unlock clears the flag.
 */
#include "platform/raster/RasterVertexBuffer.h"

#include "platform/raster/RasterTypes.h"

using namespace platform::raster;

uint32_t RasterVertexBuffer::StrideOf(uint32_t fvf) {
    constexpr uint32_t kKnown = kFvfXyz | kFvfXyzRhw | kFvfNormal | kFvfReserved1 | kFvfDiffuse | kFvfSpecular | 0xF00;
    if (fvf & ~kKnown) return 0;
    uint32_t stride;
    switch (fvf & 0xE) {
    case kFvfXyz: stride = 12; break;
    case kFvfXyzRhw:
        if (fvf & kFvfNormal) return 0;   // a screen position has no normal
        stride = 16;
        break;
    default: return 0;
    }
    // Each bit adds the size of its field: 0x1E2 gives 12 + 4 + 4 + 4 + 8 = 32 bytes.
    if (fvf & kFvfNormal) stride += 12;
    if (fvf & kFvfReserved1) stride += 4;
    if (fvf & kFvfDiffuse) stride += 4;
    if (fvf & kFvfSpecular) stride += 4;
    const uint32_t texCount = (fvf >> 8) & 0xF;
    if (texCount > 8) return 0;
    return stride + texCount * 8;
}

RasterVertexBuffer::RasterVertexBuffer(uint32_t fvf, uint32_t count, uint32_t stride)
    : fvf_(fvf), count_(count), stride_(stride), data_(static_cast<size_t>(count) * stride, 0) {}

std::unique_ptr<RasterVertexBuffer> RasterVertexBuffer::Create(uint32_t fvf, uint32_t count) {
    const uint32_t stride = StrideOf(fvf);
    if (stride == 0 || count == 0 || count > 65535) return nullptr;
    return std::unique_ptr<RasterVertexBuffer>(new RasterVertexBuffer(fvf, count, stride));
}

uint8_t* RasterVertexBuffer::Lock(uint32_t* sizeBytes) {
    if (locked_) return nullptr;
    locked_ = true;
    if (sizeBytes) *sizeBytes = static_cast<uint32_t>(data_.size());
    return data_.data();
}
