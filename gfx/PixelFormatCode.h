#pragma once
// Pixel layouts of the display and of the textures, as the graphics device classifies them. Art is
// stored as RGB565; pixels bound for a target whose code is kPixelRgb555 are converted.
#include <cstdint>

enum PixelFormatCode : uint8_t {
    kPixelRgb555 = 0,
    kPixelRgb565 = 1,
    kPixelOther16 = 2,
    kPixelBits24 = 3,
    kPixelBits32 = 4,
    kPixelOther = 5,
};

// Set by CGraphicsDevice::Init; images for 2D surfaces follow the first, images for textures the second.
extern uint8_t DisplayPixelFormat;
extern uint8_t TexturePixelFormat;

// An RGB565 pixel as RGB555, dropping the lowest green bit.
constexpr uint16_t Rgb565To555(uint16_t v) { return uint16_t(((v >> 1) & 0x7FE0) | (v & 0x1F)); }
// Whether pixels for this target kind (0 a 2D surface, 1 a texture) are converted to RGB555.
inline bool ConvertsTo555(uint8_t formatSelect) {
    return (formatSelect == 0 ? DisplayPixelFormat : TexturePixelFormat) == kPixelRgb555;
}
// Classifies a pixel layout by its depth and masks.
uint8_t ClassifyPixelFormat(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue);
