/*
 * Holds the current format codes and derives a code from a depth and, at 16 bits only, the colour
 * masks.
 */
#include "gfx/PixelFormatCode.h"

// Until one is set to kPixelRgb555, ConvertsTo555 answers false.
uint8_t DisplayPixelFormat = kPixelRgb565;
uint8_t TexturePixelFormat = kPixelRgb565;

uint8_t ClassifyPixelFormat(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue) {
    switch (bitsPerPixel) {
    case 16:
        if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F) return kPixelRgb555;
        if (red == 0xF800 && green == 0x07E0 && blue == 0x001F) return kPixelRgb565;
        return kPixelOther16;
    case 24: return kPixelBits24;
    case 32: return kPixelBits32;
    default: return kPixelOther;
    }
}
