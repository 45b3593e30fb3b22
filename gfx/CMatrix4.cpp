/*
 * Builds, multiplies and inverts the 4x4 matrices behind the row-vector transforms, and copies
 * them element by element to and from the rasteriser's own matrix type. Multiply and Inverse work
 * in locals and write the result last, so a matrix can be its own output. SetRotation leans on
 * that: its combined kind calls itself for the three single axes and chains them with Multiply.
 */
#include "gfx/CMatrix4.h"

#include <cmath>
#include <utility>

const CMatrix4 IdentityMatrix = kIdentityMatrix;

CMatrix4* CMatrix4::Multiply(CMatrix4* out, const CMatrix4* b) const {
    CMatrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.At(r, c) = At(r, 0) * b->At(0, c) + At(r, 1) * b->At(1, c) + At(r, 2) * b->At(2, c) +
                         At(r, 3) * b->At(3, c);
    *out = t;
    return out;
}

void CMatrix4::SetRotation(uint32_t kind, float angle, float angle2, float angle3) {
    *this = IdentityMatrix;
    float c = std::cos(angle), s = std::sin(angle);
    switch (kind) {
    case 0: _22 = c; _23 = s; _32 = -s; _33 = c; break;
    case 1: _11 = c; _13 = -s; _31 = s; _33 = c; break;
    // With row vectors the first row is where the X axis goes: a quarter turn gives c = 0 and s =
    // 1, so (1, 0, 0) becomes (0, 1, 0).
    case 2: _11 = c; _12 = s; _21 = -s; _22 = c; break;
    case 3: {
        // Roll about Z, then pitch about X, then yaw about Y.
        CMatrix4 roll, pitch, yaw;
        roll.SetRotation(2, angle3, 0, 0);
        pitch.SetRotation(0, angle2, 0, 0);
        yaw.SetRotation(1, angle, 0, 0);
        roll.Multiply(this, &pitch);
        Multiply(this, &yaw);
        break;
    }
    default: break;
    }
}

CMatrix4* CMatrix4::Inverse(CMatrix4* out) const {
    CMatrix4 a = *this;
    CMatrix4 inv = kIdentityMatrix;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a.At(r, col)) > std::fabs(a.At(pivot, col))) pivot = r;
        // Only an exact 0 counts as singular; a tiny pivot goes on and gives very large elements.
        if (a.At(pivot, col) == 0.0f) {
            *out = kIdentityMatrix;
            return out;
        }
        if (pivot != col)
            for (int c = 0; c < 4; ++c) {
                std::swap(a.At(pivot, c), a.At(col, c));
                std::swap(inv.At(pivot, c), inv.At(col, c));
            }
        // Kept in p because the loop sets this element to 1 when c reaches col, and the columns
        // after it still need the old value.
        float p = a.At(col, col);
        for (int c = 0; c < 4; ++c) {
            a.At(col, c) /= p;
            inv.At(col, c) /= p;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            float f = a.At(r, col);
            if (f == 0.0f) continue;
            for (int c = 0; c < 4; ++c) {
                a.At(r, c) -= f * a.At(col, c);
                inv.At(r, c) -= f * inv.At(col, c);
            }
        }
    }
    *out = inv;
    return out;
}

platform::raster::Matrix ToRasterMatrix(const CMatrix4& m) {
    platform::raster::Matrix r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[row][col] = m.At(row, col);
    return r;
}

CMatrix4 FromRasterMatrix(const platform::raster::Matrix& m) {
    CMatrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.At(row, col) = m.m[row][col];
    return r;
}
