/*
 * Turns the last presented frame into a 24-bit bitmap and saves it under the first free numbered
 * name. SaveScreenshot copies the 16-bit pixels out of the shown surface, encodes them in memory,
 * then tries the names in turn. The file is encoded once, before the search, so a taken name costs
 * only another write attempt. Success and a full set of names each put up a notice; another write
 * failure returns an empty path without one.
 */
#include "scenes/Screenshot.h"

#include <cstdio>
#include <cstring>

#include "data/CTextScript.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/PixelFormatCode.h"
#include "platform/ByteWriter.h"
#include "platform/Files.h"
#include "ui/CNoticeBox.h"

namespace {

constexpr uint32_t kHeaderBytes = 54, kInfoBytes = 40;
constexpr int kMaxShots = 99;
constexpr int kAllTakenLine = 376, kSavedLine = 377;

// A missing script or line becomes an empty string, because the callers append the result to a
// std::string or pass it on as text.
const char* Line(int n) {
    const char* s = TextScript ? TextScript->GetLine(n) : nullptr;
    return s ? s : "";
}

// What the screen shows: the surface the last present brought there, row by row (none: black).
std::vector<uint16_t> ScreenPixels() {
    std::vector<uint16_t> pixels;
    Surface* shown = ShownSurface();
    int pitch = 0;
    const uint8_t* bytes = shown ? shown->Lock(&pitch) : nullptr;
    if (!bytes) return pixels;
    // EncodeScreenshot steps through these pixels by the width it is given, so the surface must be
    // as wide as that or the rows shift.
    const size_t width = size_t(shown->Width());
    pixels.resize(width * size_t(shown->Height()));
    // Rows are copied one at a time because the surface's pitch may be larger than width * 2
    // bytes, while the vector is packed.
    for (size_t y = 0; y < size_t(shown->Height()); ++y)
        std::memcpy(pixels.data() + y * width, bytes + y * size_t(pitch), width * 2);
    shown->Unlock();
    return pixels;
}

}  // namespace

std::vector<uint8_t> EncodeScreenshot(const std::vector<uint16_t>& pixels, int width, int height, uint8_t displayFormat) {
    ByteWriter out;
    const uint32_t pixelBytes = uint32_t(width) * uint32_t(height) * 3;
    out.U8('B');
    out.U8('M');
    // For 800 x 600 the pixels take 1440000 bytes, so the size stored here is 1440054.
    out.U32(kHeaderBytes + pixelBytes);
    out.U16(0);
    out.U16(0);
    out.U32(kHeaderBytes);
    out.U32(kInfoBytes);
    out.I32(width);
    out.I32(height);   // positive: the bottom row comes first
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(0);
    out.I32(1);
    out.I32(1);
    out.U32(0);
    out.U32(0);
    std::vector<uint8_t>& bytes = out.Data();
    bytes.resize(kHeaderBytes + pixelBytes, 0);
    const bool rgb555 = displayFormat == kPixelRgb555;
    const size_t have = pixels.size();
    for (int r = 0; r < height; ++r) {
        // File rows run upwards: with height 3, r = 0 reads source row 2 and r = 2 reads row 0.
        const size_t row = size_t(height - 1 - r) * size_t(width);
        uint8_t* dst = bytes.data() + kHeaderBytes + size_t(r) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, dst += 3) {
            const uint32_t p = row + size_t(x) < have ? pixels[row + size_t(x)] : 0;   // a short frame is black
            // The cast keeps the low 8 bits, which drops green and red and leaves the 5 blue bits
            // on top: 31 becomes 248.
            dst[0] = uint8_t(p * 8);
            // Green has 5 bits in RGB555 but 6 in RGB565, hence the wider mask; full green gives
            // 248 or 252.
            dst[1] = uint8_t(rgb555 ? (p >> 2) & 0xF8 : (p >> 3) & 0xFC);
            dst[2] = uint8_t(rgb555 ? (p >> 7) & 0xF8 : (p >> 8) & 0xF8);
        }
    }
    return bytes;
}

std::string SaveScreenshot(CNoticeBox& notices) {
    const std::vector<uint8_t> file = EncodeScreenshot(ScreenPixels(), ScreenWidth, ScreenHeight, DisplayPixelFormat);
    platform::files::CreateDirectory("Screen");   // an existing folder is fine
    for (int n = 1; n <= kMaxShots; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "Screen%02d.bmp", n);
        const std::string path = std::string("Screen/") + name;
        const platform::files::NewFileResult result = platform::files::WriteNewFile(path, file.data(), file.size());
        if (result == platform::files::NewFileResult::kExists) continue;
        if (result != platform::files::NewFileResult::kWritten) return {};   // a failed write names no file
        const std::string notice = std::string(name) + Line(kSavedLine);
        notices.SetText(notice.c_str(), 0, nullptr);
        return path;
    }
    notices.SetText(Line(kAllTakenLine), 0, nullptr);
    return {};
}
