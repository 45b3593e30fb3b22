/*
 * Turns archive files held in memory into decoded 16-bit images. The two texture parsers share
 * ReadTexHeader for their type and offset tables, while the icon bank parser reads its own shorter
 * header; all three find blocks through BlockAt and decode them with ReadImageBlock. A block that
 * fails discards the results gathered so far. LoadImageArchive adds the file reading on top of the
 * icon bank parser.
 */
#include "gfx/ImageArchive.h"

#include <algorithm>

#include "gfx/ImageBlock.h"
#include "gfx/PixelFormatCode.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"

namespace {

struct TexHeader {
    uint16_t blocks = 0, textures = 0;
    std::vector<uint8_t> types;
    std::vector<uint32_t> offsets;
};

std::optional<TexHeader> ReadTexHeader(std::span<const uint8_t> file) {
    ByteReader in(file);
    TexHeader h;
    h.blocks = in.U16();
    in.Skip(2);
    h.textures = in.U16();
    in.Skip(6);
    // A block takes one type byte and four offset bytes, so 3 blocks need 15 more bytes. Checking
    // this first keeps a false count from sizing the vectors.
    if (!in.Ok() || in.Remaining() < size_t(h.blocks) * 5) return std::nullopt;
    h.types.resize(h.blocks);
    in.Bytes(h.types.data(), h.blocks);
    h.offsets.resize(h.blocks);
    for (uint32_t& o : h.offsets) o = in.U32();
    if (!in.Ok()) return std::nullopt;
    return h;
}

// The tables hold no block lengths, so a block is taken to run to the end of the file. An offset
// at or past the end gives an empty span, which ReadImageBlock refuses for want of a header.
std::span<const uint8_t> BlockAt(std::span<const uint8_t> file, uint32_t offset) {
    if (offset >= file.size()) return {};
    return file.subspan(offset);
}

}  // namespace

std::optional<std::vector<TexImage>> ParseTexArchive(std::span<const uint8_t> file, uint8_t formatSelect) {
    auto header = ReadTexHeader(file);
    if (!header) return std::nullopt;
    bool convert = ConvertsTo555(formatSelect);
    std::vector<TexImage> out(header->textures);
    // next counts textures while i counts blocks: types 1, 0, 0 give texture 0 from blocks 0 and
    // 1, and texture 1 from block 2.
    size_t next = 0;
    for (size_t i = 0; i < header->blocks; ++i) {
        std::span<const uint8_t> block = BlockAt(file, header->offsets[i]);
        TexImage entry;
        if (header->types[i] == 1) {
            if (i + 1 >= header->blocks) return std::nullopt;   // its alpha block is missing
            // Both blocks are read unconverted, whatever formatSelect says, because MakeArgb4444
            // picks its bits from the RGB565 layout.
            auto colour = ReadImageBlock(block, false);
            auto alpha = ReadImageBlock(BlockAt(file, header->offsets[i + 1]), false);
            if (!colour || !alpha) return std::nullopt;
            if (alpha->width != colour->width || alpha->height != colour->height) return std::nullopt;
            for (int y = 0; y < colour->height; ++y) {
                uint16_t* c = colour->Row(y);
                const uint16_t* a = alpha->Row(y);
                // Colour 0xFFFF with alpha 0x8000 becomes 0x8FFF.
                for (int x = 0; x < colour->width; ++x) c[x] = MakeArgb4444(c[x], a[x]);
            }
            entry.image = std::move(colour);
            entry.argb4444 = true;
            // Steps over the alpha block, whose own type byte is never looked at.
            ++i;
        } else {
            entry.image = ReadImageBlock(block, convert);
            if (!entry.image) return std::nullopt;
        }
        // Blocks beyond the announced count are checked but never stored.
        if (next < out.size()) out[next] = std::move(entry);
        ++next;
    }
    return out;
}

std::optional<std::vector<MipLevels>> ParseMipTexArchive(std::span<const uint8_t> file, uint8_t formatSelect) {
    auto header = ReadTexHeader(file);
    if (!header) return std::nullopt;
    bool convert = ConvertsTo555(formatSelect);
    // A trailing group of fewer than four blocks is ignored: 10 blocks give at most 2 textures,
    // and blocks 8 and 9 are not decoded.
    size_t count = std::min<size_t>(header->textures, header->blocks / 4);
    std::vector<MipLevels> out(count);
    for (size_t t = 0; t < count; ++t) {
        int maxW = 0, maxH = 0;
        for (size_t level = 0; level < 4; ++level) {
            auto image = ReadImageBlock(BlockAt(file, header->offsets[t * 4 + level]), convert);
            if (!image) return std::nullopt;
            if (level == 0) {
                maxW = image->width;
                maxH = image->height;
            } else {
                // The limit is halved from the first level's size, not from the size of the level
                // just read: 64 x 2 allows 32 x 1, 16 x 1 and 8 x 1. The floor of 1 keeps narrow
                // textures valid.
                maxW = std::max(1, maxW / 2);
                maxH = std::max(1, maxH / 2);
                if (image->width > maxW || image->height > maxH) return std::nullopt;
            }
            out[t][level] = std::move(image);
        }
    }
    return out;
}

std::optional<std::vector<Image16>> ParseImageArchive(std::span<const uint8_t> file, uint8_t formatSelect) {
    ByteReader in(file);
    uint16_t count = in.U16();
    in.Skip(6);
    if (!in.Ok() || in.Remaining() < size_t(count) * 4) return std::nullopt;
    bool convert = ConvertsTo555(formatSelect);
    std::vector<Image16> out;
    out.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        auto image = ReadImageBlock(BlockAt(file, in.U32()), convert);
        if (!image) return std::nullopt;
        out.push_back(std::move(*image));
    }
    return out;
}

std::unique_ptr<std::vector<Image16>> LoadImageArchive(const char* path, uint16_t* count, uint8_t formatSelect) {
    auto bytes = platform::files::ReadWholeFile(path);
    if (!bytes) return nullptr;
    auto images = ParseImageArchive(*bytes, formatSelect);
    if (!images) return nullptr;
    // Written only on success, so the caller's value stands after a null return. The cast loses
    // nothing, as the parser's count is itself a u16.
    if (count) *count = uint16_t(images->size());
    return std::make_unique<std::vector<Image16>>(std::move(*images));
}
