#pragma once
// Four floats in one register (the compiler's vector extension), for the filter banks' inner loops.
#include <cstring>

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

inline Float4 Load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }
inline Float4 Splat4(float f) { return Float4{f, f, f, f}; }
inline Float4 Reverse4(Float4 v) { return __builtin_shuffle(v, Int4{3, 2, 1, 0}); }

// Rows a, b, c, d become columns: afterwards a holds the first elements of all four, and so on.
inline void Transpose4(Float4& a, Float4& b, Float4& c, Float4& d) {
    Float4 ab0 = __builtin_shuffle(a, b, Int4{0, 4, 1, 5}), ab1 = __builtin_shuffle(a, b, Int4{2, 6, 3, 7});
    Float4 cd0 = __builtin_shuffle(c, d, Int4{0, 4, 1, 5}), cd1 = __builtin_shuffle(c, d, Int4{2, 6, 3, 7});
    a = __builtin_shuffle(ab0, cd0, Int4{0, 1, 4, 5});
    b = __builtin_shuffle(ab0, cd0, Int4{2, 3, 6, 7});
    c = __builtin_shuffle(ab1, cd1, Int4{0, 1, 4, 5});
    d = __builtin_shuffle(ab1, cd1, Int4{2, 3, 6, 7});
}
