/*
 * Builds a Targa file in memory: an 18-byte header, then the rows, each as plain pixels or as run
 * and literal packets.
 */
#include "tools/formats/TargaWriter.h"

#include "platform/ByteWriter.h"

namespace {

// Targa stores blue, green, red, then alpha, while the packed value has alpha lowest; depth 24
// drops it.
void PutPixel(ByteWriter& out, uint32_t p, uint8_t depth) {
    out.U8(uint8_t(p >> 8));
    out.U8(uint8_t(p >> 16));
    out.U8(uint8_t(p >> 24));
    if (depth == 32) out.U8(uint8_t(p));
}

}  // namespace

std::vector<uint8_t> WriteTarga(uint16_t width, uint16_t height, const std::vector<uint32_t>& pixels,
                                const TargaOptions& o) {
    ByteWriter out;
    out.U8(0);
    out.U8(o.colourMapType);
    out.U8(o.runLength ? 10 : 2);
    for (int i = 0; i < 5; ++i) out.U8(0);
    out.U16(0);
    out.U16(0);
    out.U16(width);
    out.U16(height);
    out.U8(o.depth);
    out.U8(uint8_t((o.topDown ? 0x20 : 0) | (o.depth == 32 ? 8 : 0)));
    for (int r = 0; r < height; ++r) {
        // Without topDown the bottom row goes first: at height 3, r = 0 reads row 2.
        const uint32_t* row = pixels.data() + size_t(o.topDown ? r : height - 1 - r) * width;
        if (!o.runLength) {
            for (int x = 0; x < width; ++x) PutPixel(out, row[x], o.depth);
            continue;
        }
        // Packets end at the row's end, as the format asks.
        int x = 0;
        while (x < width) {
            int n = 1;
            while (x + n < width && n < 128 && row[x + n] == row[x]) ++n;
            if (n > 1) {
                // The low seven bits hold the count less one: 3 equal pixels give 0x82.
                out.U8(uint8_t(0x80 | (n - 1)));
                PutPixel(out, row[x], o.depth);
            } else {
                while (x + n < width && n < 128 && row[x + n] != row[x + n - 1]) ++n;
                // The scan stops at the first pixel equal to its neighbour, so A, B, B gives a
                // literal of A and B, then B alone.
                out.U8(uint8_t(n - 1));
                for (int k = 0; k < n; ++k) PutPixel(out, row[x + k], o.depth);
            }
            x += n;
        }
    }
    return out.Data();
}
