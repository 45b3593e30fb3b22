#include "gfx/TargaImage.h"

#include "platform/ByteReader.h"

namespace {

uint32_t ReadPixel(ByteReader& in, bool hasAlpha) {
    uint32_t b = in.U8(), g = in.U8(), r = in.U8();
    uint32_t a = hasAlpha ? in.U8() : 255;
    return r << 24 | g << 16 | b << 8 | a;
}

}  // namespace

std::optional<TargaImage> ReadTarga(std::span<const uint8_t> file) {
    ByteReader in(file);
    uint8_t idLength = in.U8();
    uint8_t colourMapType = in.U8();
    uint8_t imageType = in.U8();
    in.Skip(5 + 4);   // colour-map description, x and y origin
    TargaImage image;
    image.width = in.U16();
    image.height = in.U16();
    uint8_t depth = in.U8();
    uint8_t descriptor = in.U8();
    in.Skip(idLength);
    if (!in.Ok() || colourMapType != 0 || (imageType != 2 && imageType != 10)) return std::nullopt;
    const bool hasAlpha = depth == 32;
    const uint64_t bytesPerPixel = hasAlpha ? 4 : 3;
    const uint64_t count = uint64_t(image.width) * image.height;
    // The data must be able to hold the pixels before they are allocated: a raw pixel takes its own
    // bytes, a run-length packet of up to 128 pixels at least one byte and one pixel.
    const uint64_t cover = imageType == 2 ? in.Remaining() / bytesPerPixel : in.Remaining() / (1 + bytesPerPixel) * 128;
    if (count > cover) return std::nullopt;
    image.pixels.assign(count, 0);
    const bool topDown = descriptor & 0x20;
    for (int r = 0; r < image.height; ++r) {
        uint32_t* row = image.pixels.data() + size_t(topDown ? r : image.height - 1 - r) * image.width;
        if (imageType == 2) {
            for (int x = 0; x < image.width; ++x) row[x] = ReadPixel(in, hasAlpha);
        } else {
            int x = 0;
            while (x < image.width && in.Ok()) {
                uint8_t c = in.U8();
                int n = (c & 0x7F) + 1;
                if (c & 0x80) {
                    uint32_t p = ReadPixel(in, hasAlpha);
                    for (; n > 0 && x < image.width; --n) row[x++] = p;
                } else {
                    for (; n > 0; --n) {
                        uint32_t p = ReadPixel(in, hasAlpha);
                        if (x < image.width) row[x++] = p;
                    }
                }
            }
        }
        if (!in.Ok()) return std::nullopt;
    }
    return image;
}
