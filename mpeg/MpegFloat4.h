#pragma once
// Four floats in one register (the compiler's vector extension), for the filter banks' inner loops.
#include <cstring>

using Float4 = float __attribute__((vector_size(16)));

inline Float4 Load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }
inline Float4 Splat4(float f) { return Float4{f, f, f, f}; }
