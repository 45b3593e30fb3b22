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
// Lanes picked from a (0..3) and b (4..7).
template <int I0, int I1, int I2, int I3> inline Float4 Shuffle4(Float4 a, Float4 b) {
    return __builtin_shufflevector(a, b, I0, I1, I2, I3);
}
inline Float4 Reverse4(Float4 v) { return Shuffle4<3, 2, 1, 0>(v, v); }
// Lanes of a where mask is all ones, of b where it is zero.
inline Float4 Select4(Int4 mask, Float4 a, Float4 b) { return Float4((Int4(a) & mask) | (Int4(b) & ~mask)); }

// Rows a, b, c, d become columns: afterwards a holds the first elements of all four, and so on.
inline void Transpose4(Float4& a, Float4& b, Float4& c, Float4& d) {
    Float4 ab0 = Shuffle4<0, 4, 1, 5>(a, b), ab1 = Shuffle4<2, 6, 3, 7>(a, b);
    Float4 cd0 = Shuffle4<0, 4, 1, 5>(c, d), cd1 = Shuffle4<2, 6, 3, 7>(c, d);
    a = Shuffle4<0, 1, 4, 5>(ab0, cd0);
    b = Shuffle4<2, 3, 6, 7>(ab0, cd0);
    c = Shuffle4<0, 1, 4, 5>(ab1, cd1);
    d = Shuffle4<2, 3, 6, 7>(ab1, cd1);
}
