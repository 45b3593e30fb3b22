/*
 * Cuts a dial and a needle out of one picture and lays them over the back buffer. Load fills both
 * parts, Update turns the needle into the turned array by the camera's yaw, and Draw copies the
 * dial and then that array on top. Draw does not look at the needle itself, so a change to it
 * shows only after the next TurnNeedle.
 */
#include "windows/items/CCompass.h"

#include <cmath>
#include <vector>

#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/PixelFormatCode.h"
#include "gfx/Textures.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "platform/System.h"
#include "platform/Window.h"

std::unique_ptr<Image16> DecodeBitmapAs16Bit(std::span<const uint8_t> bytes, uint32_t formatSelector) {
    auto decoded = DecodeMenuImage(bytes);
    // The size is bounded before the casts below, which would otherwise cut a larger side to 16
    // bits.
    if (!decoded || decoded->width <= 0 || decoded->height <= 0 || decoded->width > kImage16MaxSide ||
        decoded->height > kImage16MaxSide)
        return nullptr;
    auto image = CreateImage16(uint16_t(decoded->width), uint16_t(decoded->height));
    if (!image) return nullptr;
    const bool to555 = ConvertsTo555(formatSelector == 0 ? 0 : 1);
    for (int y = 0; y < decoded->height; ++y) {
        uint16_t* row = image->Row(y);
        for (int x = 0; x < decoded->width; ++x) {
            const uint32_t p = decoded->argb[size_t(y) * size_t(decoded->width) + size_t(x)];
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // White 0xFFFFFF packs to 0x7FFF in 555 and 0xFFFF in 565. A colour with every channel
            // below 4 packs to 0, which the needle treats as transparent.
            row[x] = to555 ? uint16_t((r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                           : uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        }
    }
    return image;
}

std::unique_ptr<Image16> LoadBitmapAs16Bit(const char* path, uint32_t formatSelector) {
    std::vector<uint8_t> bytes;
    if (!path || !platform::files::ReadWholeFile(path, bytes)) return nullptr;
    return DecodeBitmapAs16Bit(bytes, formatSelector);
}

bool CCompass::Load() {
    std::unique_ptr<Image16> picture = LoadBitmapAs16Bit(kImagePath, 0);
    if (!picture) {
        platform::sys::MessageBox(platform::window::TheWindow(), "compass file open failed", "error");
        return false;
    }
    dial = CreateImage16(kDialW, kDialH);
    needle = CreateImage16(kNeedleSide, kNeedleSide);
    // A picture too small for a part leaves that part blank.
    if (dial) BlitImage16(picture.get(), kDialLeft, kDialTop, kDialLeft + kDialW, kDialTop + kDialH, dial.get(), 0, 0, 0);
    if (needle)
        BlitImage16(picture.get(), kNeedleLeft, kNeedleTop, kNeedleLeft + kNeedleSide, kNeedleTop + kNeedleSide,
                    needle.get(), 0, 0, 0);
    return true;
}

void CCompass::Update() { TurnNeedle(Camera.yaw); }

void CCompass::TurnNeedle(float yawDegrees) {
    // Single precision throughout, as the needle was always turned.
    const float a = 4.712385f - yawDegrees * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    for (int j = -kNeedleHalf; j <= kNeedleHalf; ++j)
        for (int i = -kNeedleHalf; i <= kNeedleHalf; ++i) {
            // Works backwards from each target pixel to its source, so the turned needle has no
            // holes. The centre, i = j = 0, takes source pixel (20, 20) at every angle; a corner
            // is about 28 pixels out and can fall outside 0..40, where it stays 0.
            const int u = int(float(i) * c - float(j) * s) + kNeedleHalf;
            const int v = int(float(i) * s + float(j) * c) + kNeedleHalf;
            uint16_t pixel = 0;
            if (needle && u >= 0 && u < kNeedleSide && v >= 0 && v < kNeedleSide) pixel = needle->Row(v)[u];
            turned[size_t(j + kNeedleHalf) * kNeedleSide + size_t(i + kNeedleHalf)] = pixel;
        }
}

void CCompass::Draw() {
    if (!dial) return;
    Image16 screen;
    if (!GetSurfaceImage(&screen, BackBuffer)) return;
    BlitImage16(dial.get(), 0, 0, kDialW, kDialH, &screen, kDialX, kDialY, 1);
    for (int row = 0; row < kNeedleSide; ++row) {
        const int y = kNeedleY + row;
        if (y < 0 || y >= screen.height) continue;
        uint16_t* out = screen.Row(y);
        for (int column = 0; column < kNeedleSide; ++column) {
            const uint16_t p = turned[size_t(row) * kNeedleSide + size_t(column)];
            const int x = kNeedleX + column;
            // Only the right edge needs a test, as kNeedleX is 11 and column starts at 0.
            if (p != 0 && x < screen.width) out[x] = p;
        }
    }
    // Pairs with the successful GetSurfaceImage above, so no return may come between them.
    BackBuffer->Unlock();
}
