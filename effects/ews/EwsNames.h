#pragma once
// Names inside effect scripts: fixed 64-byte fields holding a zero-terminated string of at most 63
// bytes. A field without a NUL still gives 63 bytes, so every name fits its field when written back.
#include <cstddef>
#include <string>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

constexpr size_t kEwsNameField = 64;
constexpr size_t kEwsNameMax = kEwsNameField - 1;

inline std::string CutEwsName(const std::string& name) {
    return name.size() > kEwsNameMax ? name.substr(0, kEwsNameMax) : name;
}
inline std::string ReadEwsName(ByteReader& in) { return CutEwsName(in.FixedString(kEwsNameField)); }
inline void WriteEwsName(ByteWriter& out, const std::string& name) { out.FixedString(CutEwsName(name), kEwsNameField); }
