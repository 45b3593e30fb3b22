#pragma once
// Decoding of the image files the platform's libraries read for the game: Windows bitmaps of every
// depth SDL's BMP loader takes, and Targa, JPEG and bitmap files through SDL2_image (the
// texture-from-file loader). The game reads the bytes itself; these calls only decode them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::imagefile {

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;   // width x height pixels A << 24 | R << 16 | G << 8 | B, rows from the top
    bool hasAlpha = false;        // the file carries an alpha channel
};

// A Windows bitmap; nothing when SDL refuses it.
std::optional<Decoded> DecodeBmp(std::span<const uint8_t> bytes);
// A bitmap, JPEG or (typeHint "tga": Targa has no signature) Targa file; nothing for other kinds and
// for a header whose size the file could not hold.
std::optional<Decoded> DecodeImage(std::span<const uint8_t> bytes, const std::string& typeHint);

}  // namespace platform::imagefile
