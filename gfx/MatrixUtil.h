#pragma once
// The matrix utilities of the camera, the projection set-up, the models and the effects. Those that
// return a flag leave their output untouched when they fail.
#include "gfx/CMatrix4.h"
#include "gfx/Vector3.h"

// out := v times the upper-left 3x3 block of m: rotated and scaled, never moved. Returns v.
const Vector3* TransformDirection(Vector3* out, const Vector3* v, const CMatrix4* m);
// The left-handed look-at; fails when eye and target coincide or no up direction gives a basis.
bool BuildViewMatrix(CMatrix4* out, const Vector3* eye, const Vector3* target, const Vector3* up);
// The right-handed look-at of the effect pass: z = normalize(eye - target), x = normalize(up x z),
// y = z x x; fails when eye and target coincide or up is parallel to the line of sight.
bool BuildViewMatrixRH(CMatrix4* out, const Vector3* eye, const Vector3* target, const Vector3* up);
// The right-handed perspective: _11 = aspect cot(fov/2), _22 = cot(fov/2), _33 = f/(n-f), _34 = -1,
// _43 = n f/(n-f).
bool BuildProjectionMatrixRH(CMatrix4* out, float fov, float aspect, float nearPlane, float farPlane);
// _11 = aspect cot(fov/2), _22 = cot(fov/2), _33 = f/(f-n), _34 = 1, _43 = -n f/(f-n).
bool BuildProjectionMatrix(CMatrix4* out, float fov, float aspect, float nearPlane, float farPlane);
void MatrixRotationX(CMatrix4* out, float angle);
void MatrixRotationY(CMatrix4* out, float angle);
void MatrixRotationZ(CMatrix4* out, float angle);
void MatrixMultiply(CMatrix4* out, const CMatrix4* a, const CMatrix4* b);   // out may be a or b
// Fails when a's last column is not (0, 0, 0, 1).
bool MatrixInvertAffine(CMatrix4* out, const CMatrix4* a);
// out := (v, 1) x m divided by w; fails when |w| < 1e-5.
bool TransformPoint(Vector3* out, const Vector3* v, const CMatrix4* m);
