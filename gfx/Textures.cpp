/*
 * Turns image files into 16-bit surfaces. The bytes are decoded to 32-bit pixels, a texture or
 * plain surface is created for their size, and StoreByMasks packs the pixels into the target's own
 * layout. Textures need D3DDevice to exist, because its caps decide the rounding, and off-screen
 * surfaces take their format from DisplayPixelFormat, so both should be settled before loading
 * starts. The caller owns the result; a stage that fails gives null, and only the bitmap loaders
 * show a message.
 */
#include "gfx/Textures.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "gfx/CGraphicsDevice.h"
#include "gfx/TargaImage.h"
#include "platform/Files.h"
#include "platform/System.h"

namespace {

// The first of the device's texture formats that qualifies for the kind.
bool PickFormat(bool alpha, PixelFormat* out) {
    for (PixelFormat f : Raster::TextureFormats()) {
        PixelMasks m = MasksOf(f);
        // StoreByMasks writes uint16_t texels, so other depths are passed over. Z16 has the right
        // size but holds depth values, not colours.
        if (m.bitsPerPixel != 16 || f == PixelFormat::Z16) continue;
        // Alpha needs exactly the top four bits. Without alpha, RGB555 and RGB565 both qualify, so
        // the order of the device's list decides.
        if (alpha ? m.alpha == 0xF000 : m.alpha == 0) {
            *out = f;
            return true;
        }
    }
    return false;
}

// Powers of two come first and the square second, since the larger of two powers of two is still
// one: 100 x 30 becomes 128 x 32, then 128 x 128. Without a device the size stays as it is.
void RoundSize(uint32_t* width, uint32_t* height) {
    uint32_t caps = D3DDevice ? D3DDevice->GetCaps().textureCaps : 0;
    if (caps & platform::raster::kTexCapsPow2) {
        *width = std::bit_ceil(std::max<uint32_t>(*width, 1));
        *height = std::bit_ceil(std::max<uint32_t>(*height, 1));
    }
    if (caps & platform::raster::kTexCapsSquareOnly) *width = *height = std::max(*width, *height);
}

Texture MakeTexture(uint32_t width, uint32_t height, bool alpha, uint32_t levels) {
    if (!D3DDevice) return nullptr;
    PixelFormat format;
    if (!PickFormat(alpha, &format)) return nullptr;
    RoundSize(&width, &height);
    // The limit applies to the rounded size, so with power-of-two rounding 5000 passes as 8192.
    // Fourteen levels are the full chain from 8192 down to 1; a request for 0 levels becomes 1
    // below.
    if (width > 8192 || height > 8192 || levels > 14) return nullptr;
    return Surface::Create(int(width), int(height), format, int(std::max<uint32_t>(levels, 1)));
}

// Any display code other than kPixelRgb555 gives RGB565, even those for 24 and 32 bits.
PixelFormat DisplayFormat() { return DisplayPixelFormat == kPixelRgb555 ? PixelFormat::RGB555 : PixelFormat::RGB565; }

std::optional<Bitmap> ReadBitmap(const char* path) {
    // There are no program resources here: bitmaps come from files only.
    std::vector<uint8_t> bytes;
    std::optional<Bitmap> bitmap;
    if (platform::files::ReadWholeFile(path, bytes)) bitmap = DecodeMenuImage(bytes);
    // One message covers both a file that does not open and one that does not decode.
    if (!bitmap) platform::sys::MessageBox(nullptr, std::string("Couldn't open ") + path + ".", "File open failed");
    return bitmap;
}

std::string Extension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("/\\");
    // A dot in a folder name is no extension: "art.v2/leaf" gives an empty string.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

// Writes argb pixels (w x h) into a locked 16-bit surface by the surface's own masks.
// False when the surface cannot be locked: there is no pixel memory to write.
bool StoreByMasks(Surface* s, const uint32_t* argb, int w, int h, int sourceStride) {
    // The pitch is in bytes and may exceed the width times two, so rows are found through it;
    // sourceStride counts pixels.
    int pitch = 0;
    uint8_t* bytes = s->Lock(&pitch);
    if (!bytes) return false;
    // Cutting to the surface keeps the writes inside its memory. A smaller image fills the
    // top-left corner and leaves the other texels untouched.
    w = std::min(w, s->Width());
    h = std::min(h, s->Height());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(bytes + size_t(y) * pitch);
        for (int x = 0; x < w; ++x) row[x] = uint16_t(PackPixel(s->Format(), argb[size_t(y) * sourceStride + x]));
    }
    s->Unlock();
    return true;
}

}  // namespace

const char* MenuImageType(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M' ? "bmp" : "tga";
}

std::optional<Bitmap> DecodeMenuImage(std::span<const uint8_t> bytes) {
    if (MenuImageType(bytes)[0] == 'b') return platform::imagefile::DecodeBmp(bytes);
    return platform::imagefile::DecodeImage(bytes, "tga");
}

Texture CreateTexture(uint32_t width, uint32_t height) { return MakeTexture(width, height, false, 1); }
Texture CreateAlphaTexture(uint32_t width, uint32_t height) { return MakeTexture(width, height, true, 1); }
Texture CreateMipmapTexture(uint32_t width, uint32_t height, uint32_t levels) {
    return MakeTexture(width, height, false, levels);
}

std::unique_ptr<Surface> CreateOffscreenSurface(uint32_t width, uint32_t height, uint32_t) {
    // No device is needed and no rounding happens here, unlike in MakeTexture.
    if (width > 8192 || height > 8192) return nullptr;
    return Surface::Create(int(width), int(height), DisplayFormat());
}

int32_t CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int32_t sourceX, int32_t sourceY) {
    if (!surface || !bitmap || surface->BytesPerPixel() != 2) return 0;
    // A start outside the bitmap leaves nothing to copy, which counts as success: the surface is
    // unchanged and the result is 1.
    if (sourceX < 0 || sourceY < 0 || sourceX >= bitmap->width || sourceY >= bitmap->height) return 1;
    int w = bitmap->width - sourceX, h = bitmap->height - sourceY;
    // The pointer moves to the first wanted pixel, but the stride stays the bitmap's full width:
    // from sourceX 4 in a bitmap 10 wide, 6 pixels are copied per row and the source advances by
    // 10.
    return StoreByMasks(surface, bitmap->argb.data() + size_t(sourceY) * bitmap->width + sourceX, w, h,
                        bitmap->width) ? 1 : 0;
}

std::unique_ptr<Surface> LoadBitmapSurface(const char* path) {
    auto bitmap = ReadBitmap(path);
    if (!bitmap) return nullptr;
    auto surface = CreateOffscreenSurface(uint32_t(bitmap->width), uint32_t(bitmap->height), 0);
    if (!surface || !CopyBitmapToSurface(surface.get(), &*bitmap, 0, 0)) return nullptr;
    return surface;
}

Texture LoadBitmapTexture(const char* path) {
    auto bitmap = ReadBitmap(path);
    if (!bitmap) return nullptr;
    // If the device rounds the size up, the bitmap keeps its scale in the top-left corner, whereas
    // LoadTextureFromMemory stretches.
    Texture texture = CreateTexture(uint32_t(bitmap->width), uint32_t(bitmap->height));
    if (!texture || !CopyBitmapToSurface(texture.get(), &*bitmap, 0, 0)) return nullptr;
    return texture;
}

Texture LoadTargaTexture(const char* path) {
    std::vector<uint8_t> bytes;
    if (!platform::files::ReadWholeFile(path, bytes)) return nullptr;
    auto image = ReadTarga(bytes);
    if (!image) return nullptr;
    Texture texture = CreateAlphaTexture(image->width, image->height);
    if (!texture) return nullptr;
    // R << 24 | G << 16 | B << 8 | A as ARGB for the mask conversion; only the image's own texels
    // are written when the texture was rounded up.
    std::vector<uint32_t> argb(image->pixels.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        uint32_t p = image->pixels[i];
        // Opaque red 0xFF0000FF becomes 0xFF000000 | 0x00FF0000, which is 0xFFFF0000.
        argb[i] = (p << 24) | (p >> 8);
    }
    if (!StoreByMasks(texture.get(), argb.data(), image->width, image->height, image->width)) return nullptr;
    return texture;
}

Texture LoadTextureFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (!platform::files::ReadWholeFile(path, bytes)) return nullptr;
    return LoadTextureFromMemory(bytes, Extension(path));
}

Texture LoadTextureFromMemory(std::span<const uint8_t> bytes, const std::string& typeHint) {
    auto decoded = platform::imagefile::DecodeImage(bytes, typeHint);
    if (!decoded) return nullptr;
    Texture texture = decoded->hasAlpha ? CreateAlphaTexture(uint32_t(decoded->width), uint32_t(decoded->height))
                                        : CreateTexture(uint32_t(decoded->width), uint32_t(decoded->height));
    if (!texture) return nullptr;
    // A texture rounded up by the device is filled by stretching, as the utility library scaled.
    const int tw = texture->Width(), th = texture->Height();
    std::vector<uint32_t> scaled(size_t(tw) * th);
    // Each texel takes the source pixel at its scaled-down position, without blending. From 100 to
    // 128 columns, x = 127 reads 127 * 100 / 128 = 99, the last column, so the index stays inside
    // the image. At equal sizes this is a plain copy.
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            scaled[size_t(y) * tw + x] =
                decoded->argb[size_t(y * decoded->height / th) * decoded->width + size_t(x * decoded->width / tw)];
    if (!StoreByMasks(texture.get(), scaled.data(), tw, th, tw)) return nullptr;
    return texture;
}
