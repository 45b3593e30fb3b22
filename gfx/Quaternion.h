#pragma once
// A rotation as a unit quaternion (x, y, z, w); the identity is (0, 0, 0, 1).
#include <cmath>

#include "gfx/CMatrix4.h"

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// The rotation about (0, 1, 0) by `angle` radians.
inline Quaternion QuaternionRotationY(float angle) { return {0, std::sin(angle / 2), 0, std::cos(angle / 2)}; }

// The rotation matrix of a unit quaternion in the row-vector convention.
inline CMatrix4 RotationMatrixOf(const Quaternion& q) {
    CMatrix4 m = kIdentityMatrix;
    m._11 = 1 - 2 * (q.y * q.y + q.z * q.z);
    m._12 = 2 * (q.x * q.y + q.z * q.w);
    m._13 = 2 * (q.x * q.z - q.y * q.w);
    m._21 = 2 * (q.x * q.y - q.z * q.w);
    m._22 = 1 - 2 * (q.x * q.x + q.z * q.z);
    m._23 = 2 * (q.y * q.z + q.x * q.w);
    m._31 = 2 * (q.x * q.z + q.y * q.w);
    m._32 = 2 * (q.y * q.z - q.x * q.w);
    m._33 = 1 - 2 * (q.x * q.x + q.y * q.y);
    return m;
}
