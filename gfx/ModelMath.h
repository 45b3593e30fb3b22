#pragma once
// Value-style forms of the matrix utilities for the model code's per-bone and per-corner loops:
// inline, and affine only (bones never carry a projection), so skinning stays a straight loop.
#include "gfx/CMatrix4.h"
#include "gfx/MatrixUtil.h"
#include "gfx/Vector3.h"

inline CMatrix4 operator*(const CMatrix4& a, const CMatrix4& b) {
    CMatrix4 r;
    MatrixMultiply(&r, &a, &b);
    return r;
}

inline CMatrix4 RotationMatrix(int axis, float angle) {   // 0 X, 1 Y, 2 Z
    CMatrix4 r;
    if (axis == 0) MatrixRotationX(&r, angle);
    else if (axis == 1) MatrixRotationY(&r, angle);
    else MatrixRotationZ(&r, angle);
    return r;
}

inline CMatrix4 ScaleMatrix(float x, float y, float z) {
    CMatrix4 r = kIdentityMatrix;
    r._11 = x;
    r._22 = y;
    r._33 = z;
    return r;
}

// The inverse of an affine matrix; the identity when it has none.
inline CMatrix4 InverseAffine(const CMatrix4& m) {
    CMatrix4 r = kIdentityMatrix;
    MatrixInvertAffine(&r, &m);
    return r;
}

inline Vector3 Translation(const CMatrix4& m) { return {m._41, m._42, m._43}; }
inline void SetTranslation(CMatrix4& m, float x, float y, float z) {
    m._41 = x;
    m._42 = y;
    m._43 = z;
    m._44 = 1;
}

inline Vector3 AffinePoint(const CMatrix4& m, const Vector3& v) {
    return {v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41,
            v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42,
            v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43};
}

inline Vector3 Direction(const CMatrix4& m, const Vector3& v) {   // the upper-left 3x3 only
    Vector3 r;
    TransformDirection(&r, &v, &m);
    return r;
}

#include <cstring>

#include "platform/raster/RasterTypes.h"

// The device keeps its transforms in its own record of the same row-major layout.
inline platform::raster::Matrix ToDeviceMatrix(const CMatrix4& m) {
    platform::raster::Matrix r;
    std::memcpy(r.m, &m._11, sizeof r.m);
    return r;
}
inline CMatrix4 FromDeviceMatrix(const platform::raster::Matrix& m) {
    CMatrix4 r;
    std::memcpy(&r._11, m.m, sizeof m.m);
    return r;
}
