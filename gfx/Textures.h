#pragma once
// Every texture and off-screen surface of the client, and the image files that are not archives:
// Windows bitmaps (menu art, effect frames), Targa images, and any image file through the
// texture-from-file loader. Textures are surfaces of the 3D device's texture formats.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/ImageFile.h"
#include "platform/Surface.h"

using Texture = std::unique_ptr<Surface>;

// A 16-bit RGB texture without alpha; rounded up to powers of two, then square, when the device asks.
Texture CreateTexture(uint32_t width, uint32_t height);
Texture CreateAlphaTexture(uint32_t width, uint32_t height);   // 16 bits with alpha mask 0xF000
Texture CreateMipmapTexture(uint32_t width, uint32_t height, uint32_t levels);
// An off-screen surface in the display's format; the extra caps of the original (system memory) are
// the only kind there is here.
std::unique_ptr<Surface> CreateOffscreenSurface(uint32_t width, uint32_t height, uint32_t extraCaps);

// A decoded bitmap, standing where a GDI bitmap handle stood.
using Bitmap = platform::imagefile::Decoded;

// The menu art's files share one extension but not one format: "bmp" for bytes that start with the
// bitmap mark "BM", "tga" for any other.
const char* MenuImageType(std::span<const uint8_t> bytes);
// A menu image file of either kind; nothing when it does not decode.
std::optional<Bitmap> DecodeMenuImage(std::span<const uint8_t> bytes);

// The bitmap on an off-screen surface of its size; a file that cannot be read shows "Couldn't open
// %s." under "File open failed" and gives null.
std::unique_ptr<Surface> LoadBitmapSurface(const char* path);
Texture LoadBitmapTexture(const char* path);
// Copies the bitmap's own size from (sourceX, sourceY) of the bitmap to (0, 0) of the surface,
// converted to the surface's format and cut to both; 0 when either is missing.
int32_t CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int32_t sourceX, int32_t sourceY);
// A Targa file on an alpha texture; null, without a message, when missing or refused.
Texture LoadTargaTexture(const char* path);
// Any image file (bitmap, Targa, JPEG) on a texture of the file's size: with alpha when the file has
// it; null when missing or not decoded.
Texture LoadTextureFile(const char* path);
// The same for an image file's bytes held in memory; typeHint is the file name's extension.
Texture LoadTextureFromMemory(std::span<const uint8_t> bytes, const std::string& typeHint);
