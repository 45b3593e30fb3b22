/*
 * Lays out the archive section by section, with the blocks back to back and no padding.
 */
#include "tools/formats/TexFileWriter.h"

#include "platform/ByteWriter.h"

std::vector<uint8_t> WriteTexFile(const std::vector<TexBlock>& blocks, uint16_t textures) {
    ByteWriter out;
    out.U16(uint16_t(blocks.size()));
    out.U16(0);
    out.U16(textures);
    for (int i = 0; i < 6; ++i) out.U8(0);
    for (const TexBlock& b : blocks) out.U8(b.type);
    // 12 header bytes, then 1 type and 4 offset bytes per block: with two blocks the first starts
    // at 22.
    uint32_t offset = uint32_t(12 + blocks.size() * 5);
    for (const TexBlock& b : blocks) {
        out.U32(offset);
        offset += uint32_t(b.block.size());
    }
    for (const TexBlock& b : blocks) out.Bytes(b.block.data(), b.block.size());
    return out.Data();
}
