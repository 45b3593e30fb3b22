#pragma once
// A 4x4 float matrix in row-major order used with row vectors: a point p becomes p x M, and a chain
// of transforms multiplies left to right (world x view x projection).
#include <cstdint>

#include "platform/raster/RasterTypes.h"

struct CMatrix4 {
    float _11, _12, _13, _14;
    float _21, _22, _23, _24;
    float _31, _32, _33, _34;
    float _41, _42, _43, _44;

    float& At(int row, int col) { return (&_11)[row * 4 + col]; }           // 0-based row and column
    float At(int row, int col) const { return (&_11)[row * 4 + col]; }

    // out := this x b, formed in a temporary so out may be this or b; returns out.
    CMatrix4* Multiply(CMatrix4* out, const CMatrix4* b) const;
    // The identity, then the rotation of angle radians about X (kind 0), Y (1) or Z (2); kind 3 is
    // yaw (angle), pitch (angle2), roll (angle3); any other kind leaves the identity.
    void SetRotation(uint32_t kind, float angle, float angle2, float angle3);
    // out := the inverse by Gauss-Jordan elimination with partial pivoting; the identity when a
    // pivot is 0. Returns out.
    CMatrix4* Inverse(CMatrix4* out) const;
};

// The process-wide identity, constant after start-up; defined with the other static objects.
extern const CMatrix4 IdentityMatrix;
constexpr CMatrix4 kIdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The device's matrix type has the same element order.
platform::raster::Matrix ToRasterMatrix(const CMatrix4& m);
CMatrix4 FromRasterMatrix(const platform::raster::Matrix& m);
