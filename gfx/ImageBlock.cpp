/*
 * Checks image blocks and decodes them, raw or run-length coded, into 16-bit images.
 * ReadImageBlock calls PeekImageBlock first, so an image is allocated only for a size the data
 * could cover, and then DecodeImageBlockAs fills it. The decoder reads the header again itself, so
 * it also works without the peek.
 */
#include "gfx/ImageBlock.h"

#include "gfx/PixelFormatCode.h"
#include "platform/ByteReader.h"

namespace {

// Most pixels one byte of run-length data can stand for (a transparent run of 127).
constexpr uint64_t kMaxPixelsPerRleByte = 127;

}  // namespace

std::optional<ImageBlockSize> PeekImageBlock(std::span<const uint8_t> block) {
    ByteReader in(block);
    uint8_t encoding = in.U8();
    uint16_t width = in.U16(), height = in.U16();
    in.Skip(10);
    if (!in.Ok()) return std::nullopt;
    uint64_t pixels = uint64_t(width) * height;
    uint64_t data = in.Remaining();
    // Raw pixels take two bytes each. The run-length test is only an upper bound: 10 bytes can
    // cover at most 1270 pixels, and a block that passes may still fail to decode.
    if (encoding != 0 ? pixels * 2 > data : pixels > data * kMaxPixelsPerRleByte) return std::nullopt;
    return ImageBlockSize{width, height};
}

bool DecodeImageBlock(Image16* target, std::span<const uint8_t> block, uint8_t formatSelect) {
    return DecodeImageBlockAs(target, block, ConvertsTo555(formatSelect));
}

bool DecodeImageBlockAs(Image16* target, std::span<const uint8_t> block, bool toRgb555) {
    ByteReader in(block);
    uint8_t encoding = in.U8();
    uint16_t width = in.U16(), height = in.U16();
    in.Skip(10);
    if (!in.Ok() || !target) return false;
    if (width > target->width || height > target->height) return false;
    // Comes before the pixels test because an image with no pixels may have a null pointer.
    if (width == 0 || height == 0) return true;
    if (!target->pixels) return false;
    auto put = [toRgb555](uint16_t v) { return toRgb555 ? Rgb565To555(v) : v; };
    if (encoding != 0) {
        for (int y = 0; y < height; ++y) {
            uint16_t* row = target->Row(y);
            for (int x = 0; x < width; ++x) row[x] = put(in.U16());
            if (!in.Ok()) return false;
        }
        return true;
    }
    // Kept outside the row loop because runs cross row ends: at width 4, a control byte of 6 fills
    // one row and two pixels of the next.
    int run = 0;
    uint8_t control = 0;
    for (int y = 0; y < height; ++y) {
        uint16_t* row = target->Row(y);
        for (int x = 0; x < width; ++x) {
            if (run == 0) {
                control = in.U8();
                if (!in.Ok() || control == 0) return false;   // a 0 would start a run that never ends
                // 0x83 gives 3 transparent pixels, while 0x80 itself gives 128 literal ones.
                run = control > 0x80 ? control & 0x7F : control;
            }
            row[x] = control > 0x80 ? 0 : put(in.U16());
            --run;
        }
        if (!in.Ok()) return false;
    }
    return true;
}

std::unique_ptr<Image16> ReadImageBlock(std::span<const uint8_t> block, bool toRgb555) {
    auto size = PeekImageBlock(block);
    if (!size) return nullptr;
    auto image = CreateImage16(size->width, size->height);
    if (!image || !DecodeImageBlockAs(image.get(), block, toRgb555)) return nullptr;
    return image;
}
