/*
 * Lays glow records back to back behind their count.
 */
#include "tools/formats/GlwWriter.h"

#include "platform/ByteWriter.h"

std::vector<uint8_t> WriteGlw(const std::vector<GlwRecord>& records) {
    ByteWriter out;
    out.U32(uint32_t(records.size()));
    for (const GlwRecord& r : records) {
        // The name takes a fixed 64 bytes, which with the five floats makes up the 84-byte record.
        out.FixedString(r.boneName, 64);
        out.F32(r.halfWidth);
        out.F32(r.halfHeight);
        out.F32(r.a);
        out.F32(r.b);
        out.F32(r.c);
    }
    return std::move(out.Data());
}
