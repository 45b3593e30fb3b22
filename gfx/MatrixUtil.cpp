/*
 * Builds view, projection and rotation matrices, inverts affine ones and applies matrices to
 * vectors. Vectors are rows on the left of the matrix, so translation sits in the fourth row and a
 * view matrix holds its axes in columns. Results are worked out in full before out is written, so
 * TransformPoint, TransformDirection and MatrixInvertAffine may be given the same object as input
 * and output. The rotation and multiply functions just forward to CMatrix4.
 */
#include "gfx/MatrixUtil.h"

#include <cmath>

namespace {

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }
Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

const Vector3* TransformDirection(Vector3* out, const Vector3* v, const CMatrix4* m) {
    Vector3 r;
    r.x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31;
    r.y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32;
    r.z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33;
    *out = r;
    // This is the input pointer, so a caller that wants the result must read out.
    return v;
}

bool BuildViewMatrix(CMatrix4* out, const Vector3* eye, const Vector3* target, const Vector3* up) {
    Vector3 z = Sub(*target, *eye);
    float len = Length(z);
    if (len < 1e-6f) return false;
    z = Scale(z, 1.0f / len);
    // Takes away the part of up that lies along z, leaving y perpendicular to it: z (0, 0, 1) and
    // up (0, 1, 1) leave (0, 1, 0).
    Vector3 y = Sub(*up, Scale(z, Dot(*up, z)));
    len = Length(y);
    if (len < 1e-6f) {
        // up is zero or runs along the line of sight, so the Y axis is tried and then the Z axis.
        // Looking straight down with up (0, 1, 0), both of the first tries vanish and y becomes
        // (0, 0, 1).
        y = Sub(Vector3{0, 1, 0}, Scale(z, z.y));
        len = Length(y);
        if (len < 1e-6f) {
            y = Sub(Vector3{0, 0, 1}, Scale(z, z.z));
            len = Length(y);
            if (len < 1e-6f) return false;
        }
    }
    y = Scale(y, 1.0f / len);
    // y and z are perpendicular unit vectors by now, so x has unit length without scaling.
    Vector3 x = Cross(y, z);
    *out = CMatrix4{x.x, y.x, z.x, 0,  x.y, y.y, z.y, 0,  x.z, y.z, z.z, 0,
                    -Dot(*eye, x), -Dot(*eye, y), -Dot(*eye, z), 1};
    return true;
}

bool BuildProjectionMatrix(CMatrix4* out, float fov, float aspect, float nearPlane, float farPlane) {
    if (std::fabs(farPlane - nearPlane) < 0.01f) return false;
    // The sine is the divisor of the cotangent below and vanishes for a fov near 0 or a full turn.
    if (std::fabs(std::sin(fov / 2)) < 0.01f) return false;
    float w = aspect * (std::cos(fov / 2) / std::sin(fov / 2));
    float h = std::cos(fov / 2) / std::sin(fov / 2);
    // Maps depth to 0 at the near plane and 1 at the far one. With planes 1 and 101, q is 1.01: z
    // = 1 gives 0 / 1, and z = 101 gives 101 / 101.
    float q = farPlane / (farPlane - nearPlane);
    *out = CMatrix4{w, 0, 0, 0,  0, h, 0, 0,  0, 0, q, 1,  0, 0, -q * nearPlane, 0};
    return true;
}

bool BuildViewMatrixRH(CMatrix4* out, const Vector3* eye, const Vector3* target, const Vector3* up) {
    // Points from the target back to the eye, so what the camera sees has negative z in view
    // space.
    Vector3 z = Sub(*eye, *target);
    float len = Length(z);
    if (len < 1e-6f) return false;
    z = Scale(z, 1.0f / len);
    Vector3 x = Cross(*up, z);
    len = Length(x);
    // Unlike BuildViewMatrix, no other axis is tried when up gives no basis.
    if (len < 1e-6f) return false;
    x = Scale(x, 1.0f / len);
    const Vector3 y = Cross(z, x);
    *out = CMatrix4{x.x, y.x, z.x, 0,  x.y, y.y, z.y, 0,  x.z, y.z, z.z, 0,
                    -Dot(*eye, x), -Dot(*eye, y), -Dot(*eye, z), 1};
    return true;
}

bool BuildProjectionMatrixRH(CMatrix4* out, float fov, float aspect, float nearPlane, float farPlane) {
    if (std::fabs(farPlane - nearPlane) < 0.01f) return false;
    if (std::fabs(std::sin(fov / 2)) < 0.01f) return false;
    const float h = std::cos(fov / 2) / std::sin(fov / 2);
    // Negative when the far plane is beyond the near one, to suit negative view z. With planes 1
    // and 101, z = -1 still gives depth 0 and z = -101 gives 1.
    const float q = farPlane / (nearPlane - farPlane);
    *out = CMatrix4{aspect * h, 0, 0, 0,  0, h, 0, 0,  0, 0, q, -1,  0, 0, q * nearPlane, 0};
    return true;
}

void MatrixRotationX(CMatrix4* out, float angle) { out->SetRotation(0, angle, 0, 0); }
void MatrixRotationY(CMatrix4* out, float angle) { out->SetRotation(1, angle, 0, 0); }
void MatrixRotationZ(CMatrix4* out, float angle) { out->SetRotation(2, angle, 0, 0); }

void MatrixMultiply(CMatrix4* out, const CMatrix4* a, const CMatrix4* b) { a->Multiply(out, b); }

bool MatrixInvertAffine(CMatrix4* out, const CMatrix4* a) {
    if (std::fabs(a->_44 - 1.0f) > 0.001f || std::fabs(a->_14) > 0.001f || std::fabs(a->_24) > 0.001f ||
        std::fabs(a->_34) > 0.001f)
        return false;
    // Cofactors of the upper-left block; a singular block is not guarded, as the callers pass rotations.
    float d = a->_11 * (a->_22 * a->_33 - a->_23 * a->_32) - a->_12 * (a->_21 * a->_33 - a->_23 * a->_31) +
              a->_13 * (a->_21 * a->_32 - a->_22 * a->_31);
    float inv = 1.0f / d;
    CMatrix4 r{};
    r._11 = (a->_22 * a->_33 - a->_23 * a->_32) * inv;
    r._12 = -(a->_12 * a->_33 - a->_13 * a->_32) * inv;
    r._13 = (a->_12 * a->_23 - a->_13 * a->_22) * inv;
    r._21 = -(a->_21 * a->_33 - a->_23 * a->_31) * inv;
    r._22 = (a->_11 * a->_33 - a->_13 * a->_31) * inv;
    r._23 = -(a->_11 * a->_23 - a->_13 * a->_21) * inv;
    r._31 = (a->_21 * a->_32 - a->_22 * a->_31) * inv;
    r._32 = -(a->_11 * a->_32 - a->_12 * a->_31) * inv;
    r._33 = (a->_11 * a->_22 - a->_12 * a->_21) * inv;
    // The new translation is the old one sent through the inverted block and negated, so the nine
    // elements above must be ready. A scale of 2 with _41 = 4 gives _11 = 0.5 and _41 = -2: x = 1
    // goes to 6 and back to 1.
    r._41 = -(a->_41 * r._11 + a->_42 * r._21 + a->_43 * r._31);
    r._42 = -(a->_41 * r._12 + a->_42 * r._22 + a->_43 * r._32);
    r._43 = -(a->_41 * r._13 + a->_42 * r._23 + a->_43 * r._33);
    r._44 = 1.0f;
    *out = r;
    return true;
}

bool TransformPoint(Vector3* out, const Vector3* v, const CMatrix4* m) {
    float x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41;
    float y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42;
    float z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43;
    // Stays 1 for an affine matrix; under BuildProjectionMatrix it equals the view z. Only values
    // near zero are refused, so a point behind the eye, with negative w, still gets a result.
    float w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
    if (std::fabs(w) < 1e-5f) return false;
    *out = Vector3{x / w, y / w, z / w};
    return true;
}
