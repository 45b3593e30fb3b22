/*
 * Packs blocks behind a table of absolute file offsets.
 */
#include "tools/formats/BitFileWriter.h"

#include "platform/ByteWriter.h"

std::vector<uint8_t> WriteBitFile(const std::vector<std::vector<uint8_t>>& blocks) {
    ByteWriter out;
    out.U16(uint16_t(blocks.size()));
    for (int i = 0; i < 6; ++i) out.U8(0);
    // The first block follows the 8-byte head and the offsets: two blocks put it at 16.
    uint32_t offset = uint32_t(8 + blocks.size() * 4);
    for (const auto& b : blocks) {
        out.U32(offset);
        offset += uint32_t(b.size());
    }
    for (const auto& b : blocks) out.Bytes(b.data(), b.size());
    return out.Data();
}
