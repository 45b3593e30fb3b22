/*
 * Turns an RGB565 picture into a 24-bit BMP in the folder the environment names, and does nothing
 * without one.
 */
#include "support/LookedAtScreens.h"

#include <cstdlib>
#include <fstream>

#include "support/PixelColour.h"
#include "tools/formats/BmpWriter.h"

void SaveForLooking(const std::vector<uint16_t>& pixels, int width, int height, const std::string& name) {
    const char* folder = std::getenv("ORVEN_SCREENS");
    // An empty variable counts as unset, and a picture with too few pixels is skipped, as the loop
    // would read past its end.
    if (!folder || !*folder || pixels.size() < size_t(width) * size_t(height)) return;
    std::vector<uint32_t> rgb(size_t(width) * size_t(height));
    for (size_t i = 0; i < rgb.size(); ++i) {
        const Rgb c = Rgb565To888(pixels[i]);
        rgb[i] = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
    }
    const std::vector<uint8_t> bmp = WriteBmp24(width, height, rgb);
    std::ofstream(std::string(folder) + "/" + name + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
}
