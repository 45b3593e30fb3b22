#pragma once
// Runs of f32 fields and row-major matrices in effect-script records, read and written in order.
#include <cstddef>

#include "gfx/CMatrix4.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

template <size_t N>
void ReadFloats(ByteReader& in, float (&v)[N]) {
    for (float& f : v) f = in.F32();
}
template <size_t N>
void WriteFloats(ByteWriter& out, const float (&v)[N]) {
    for (float f : v) out.F32(f);
}

inline void ReadMatrix(ByteReader& in, CMatrix4& m) {
    for (int i = 0; i < 16; ++i) (&m._11)[i] = in.F32();
}
inline void WriteMatrix(ByteWriter& out, const CMatrix4& m) {
    for (int i = 0; i < 16; ++i) out.F32((&m._11)[i]);
}
