/*
 * Builds an image block in two steps: the pixels are coded into a byte stream, then RawImageBlock
 * puts the 15-byte header in front of it.
 */
#include "tools/formats/ImageBlockWriter.h"

#include "platform/ByteWriter.h"

std::vector<uint8_t> RawImageBlock(uint8_t encoding, uint16_t width, uint16_t height, const std::vector<uint8_t>& data) {
    ByteWriter out;
    out.U8(encoding);
    out.U16(width);
    out.U16(height);
    for (int i = 0; i < 10; ++i) out.U8(0);
    out.Bytes(data.data(), data.size());
    return out.Data();
}

std::vector<uint8_t> EncodeImageBlock(uint16_t width, uint16_t height, const std::vector<uint16_t>& pixels,
                                      BlockEncoding encoding) {
    ByteWriter data;
    const size_t n = size_t(width) * height;
    if (encoding == BlockEncoding::kRaw) {
        // at() throws when there are fewer pixels than width x height.
        for (size_t i = 0; i < n; ++i) data.U16(pixels.at(i));
    } else {
        // Runs of transparent pixels (up to 127) and of literals (up to 128), across row ends.
        size_t i = 0;
        while (i < n) {
            size_t j = i;
            if (pixels.at(i) == 0) {
                while (j < n && pixels[j] == 0 && j - i < 127) ++j;
                // The set top bit marks a transparent run: five zero pixels give 0x85 and no pixel
                // data.
                data.U8(uint8_t(0x80 | (j - i)));
            } else {
                while (j < n && pixels[j] != 0 && j - i < 128) ++j;
                // A full literal run of 128 gives 0x80, which no transparent run produces, as
                // those start at 0x81.
                data.U8(uint8_t(j - i));
                for (size_t k = i; k < j; ++k) data.U16(pixels[k]);
            }
            i = j;
        }
    }
    return RawImageBlock(encoding == BlockEncoding::kRaw ? 1 : 0, width, height, data.Data());
}
