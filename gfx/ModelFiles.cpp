/*
 * Shared steps for the model loaders: name a model from its path, read the file whole, and pull
 * checked fields out of it. ReadFiniteF32 reports a bad value through the reader's state, while
 * ReadNameField reports an unterminated name only through its result, so a parser has to check
 * both. A parser that returns false leads to the message box in LoadModelFile.
 */
#include "gfx/ModelFiles.h"

#include <cmath>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/System.h"

std::string ModelBaseName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/tree" gives "tree", while
    // "x/tree.lod.mdl" gives "tree.lod".
    size_t end = dot == std::string::npos || dot < start ? path.size() : dot;
    std::string name = path.substr(start, end - start);
    if (name.size() > 63) name.resize(63);
    return name;
}

bool ReadNameField(ByteReader& in, size_t field, std::string& out) {
    std::span<const uint8_t> bytes = in.View(field);
    if (!in.Ok()) return false;
    const char* text = reinterpret_cast<const char*>(bytes.data());
    size_t n = strnlen(text, field);
    if (n == field) return false;
    out.assign(text, n);
    return true;
}

bool LoadModelFile(const char* path, const char* kind, const char* caption,
                   const std::function<bool(std::span<const uint8_t>)>& parse) {
    std::vector<uint8_t> bytes;
    if (!platform::files::ReadWholeFile(path, bytes)) {
        platform::sys::MessageBox(nullptr, std::string("Couldn't open ") + kind + " sourcefile " + path, caption);
        return false;
    }
    if (!parse(bytes)) {
        platform::sys::MessageBox(nullptr, std::string("Broken ") + kind + " sourcefile " + path, caption);
        return false;
    }
    return true;
}

float ReadFiniteF32(ByteReader& in) {
    float f = in.F32();
    if (!std::isfinite(f)) {
        in.Fail();
        return 0;
    }
    return f;
}
