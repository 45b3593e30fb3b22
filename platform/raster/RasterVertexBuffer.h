#pragma once
// A vertex buffer of the raster device: count vertices of one vertex format, written between
// Lock and Unlock and drawn by the device while unlocked.
#include <cstdint>
#include <memory>
#include <vector>

class RasterVertexBuffer {
public:
    // Null for an unknown vertex format or a count of 0 or above 65535.
    static std::unique_ptr<RasterVertexBuffer> Create(uint32_t fvf, uint32_t count);

    // The whole buffer and its size in bytes; null when locked already.
    uint8_t* Lock(uint32_t* sizeBytes);
    void Unlock() { locked_ = false; }
    bool IsLocked() const { return locked_; }

    uint32_t Fvf() const { return fvf_; }
    uint32_t Count() const { return count_; }
    uint32_t Stride() const { return stride_; }
    const uint8_t* Data() const { return data_.data(); }

    // Bytes per vertex of a vertex format; 0 when the device does not know the format.
    static uint32_t StrideOf(uint32_t fvf);

private:
    RasterVertexBuffer(uint32_t fvf, uint32_t count, uint32_t stride);
    uint32_t fvf_, count_, stride_;
    std::vector<uint8_t> data_;
    bool locked_ = false;
};
