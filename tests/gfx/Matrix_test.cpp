/*
 * Checks the matrix class and its helper functions against hand-derived elements and against each
 * other. Vectors are rows multiplied from the left, so translation sits in the fourth row and a
 * product applies its left operand first. Inverses are verified by multiplying back to the
 * identity. For the functions that report failure, the outputs start with known values so that a
 * write on the failing path would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gfx/CMatrix4.h"
#include "gfx/MatrixUtil.h"

namespace {

// Labels a mismatch with one-based element names such as _41, matching the member names, although
// At counts from zero.
void ExpectNear(const CMatrix4& a, const CMatrix4& b, float tolerance, const char* what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.At(r, c), b.At(r, c), tolerance) << what << " _" << r + 1 << c + 1;
}

// An affine matrix with no symmetry, so swapped rows or columns show up. Its upper 3 x 3 part has
// determinant 1, and its fourth row is a translation.
CMatrix4 Sample() { return CMatrix4{1, 2, 3, 0, 0, 1, 4, 0, 5, 6, 0, 0, 7, 8, 9, 1}; }

// The output may be the same object as either operand. Writing elements straight into it would
// corrupt inputs still to be read, so the aliased results must equal the separate one exactly,
// with tolerance 0.
TEST(Matrix, MultiplyIntoItsOwnOperandMatchesASeparateOutput) {
    CMatrix4 a = Sample(), b;
    MatrixRotationY(&b, 0.7f);
    b._41 = 3;
    CMatrix4 separate;
    a.Multiply(&separate, &b);
    CMatrix4 intoA = a;
    intoA.Multiply(&intoA, &b);
    ExpectNear(intoA, separate, 0, "out = a");
    CMatrix4 intoB = b;
    MatrixMultiply(&intoB, &a, &intoB);
    ExpectNear(intoB, separate, 0, "out = b");
    // Row 4 of a times column 1 of b pins down the operand order, which the aliasing checks alone
    // would not.
    EXPECT_FLOAT_EQ(separate._41, 7 * b._11 + 8 * b._21 + 9 * b._31 + 1 * b._41);
}

TEST(Matrix, RotationsAreTheLeftHandedRowVectorOnes) {
    const float a = 0.5f, c = std::cos(a), s = std::sin(a);
    struct Case { const char* name; uint32_t kind; int r1, c1, r2, c2; };
    // Each kind sets _rc1 = sin and _rc2 = -sin around two cosines.
    const Case kCases[] = {{"X", 0, 1, 2, 2, 1}, {"Y", 1, 2, 0, 0, 2}, {"Z", 2, 0, 1, 1, 0}};
    for (const Case& k : kCases) {
        CMatrix4 m;
        // The two 9s are further angles that a single-axis kind must ignore.
        m.SetRotation(k.kind, a, 9, 9);
        CMatrix4 want = kIdentityMatrix;
        want.At(k.r1, k.c1) = s;
        want.At(k.r2, k.c2) = -s;
        want.At(k.r1, k.r1) = c;
        want.At(k.c1, k.c1) = c;
        ExpectNear(m, want, 1e-6f, k.name);
        CMatrix4 viaUtil;
        if (k.kind == 0) MatrixRotationX(&viaUtil, a);
        if (k.kind == 1) MatrixRotationY(&viaUtil, a);
        if (k.kind == 2) MatrixRotationZ(&viaUtil, a);
        ExpectNear(viaUtil, want, 1e-6f, k.name);
    }
    // Starting from a filled matrix proves that an unknown kind resets it and does not just leave
    // it alone.
    CMatrix4 m = Sample();
    m.SetRotation(7, a, 0, 0);
    ExpectNear(m, kIdentityMatrix, 0, "unknown kind leaves the identity");
    // Turning +x by a quarter about Y gives -z (left-handed).
    m.SetRotation(1, std::numbers::pi_v<float> / 2, 0, 0);
    Vector3 x{1, 0, 0}, out;
    TransformDirection(&out, &x, &m);
    EXPECT_NEAR(out.z, -1.0f, 1e-6f);
}

TEST(Matrix, InversesUndoTheMatrix) {
    CMatrix4 rot, affine;
    // Kind 3 uses all three angles, giving a rotation about more than one axis.
    rot.SetRotation(3, 0.3f, 0.2f, 0.1f);
    rot._41 = 10; rot._42 = -20; rot._43 = 30;
    ASSERT_TRUE(MatrixInvertAffine(&affine, &rot));
    CMatrix4 product;
    rot.Multiply(&product, &affine);
    ExpectNear(product, kIdentityMatrix, 1e-5f, "affine");

    CMatrix4 general = Sample(), inv;
    // With _14 = 2 the determinant is 107, so an inverse exists even though the last column is no
    // longer 0, 0, 0, 1.
    general._14 = 2;   // not affine: the general inverse still works
    general.Inverse(&inv);
    general.Multiply(&product, &inv);
    ExpectNear(product, kIdentityMatrix, 1e-4f, "Gauss-Jordan");

    CMatrix4 untouched = Sample();
    EXPECT_FALSE(MatrixInvertAffine(&untouched, &general));
    ExpectNear(untouched, Sample(), 0, "failed affine inverse writes nothing");

    // The inverse of the general matrix is still in inv, so the identity found afterwards must
    // have been written by this call.
    CMatrix4 singular{};
    singular.Inverse(&inv);
    ExpectNear(inv, kIdentityMatrix, 0, "zero pivot gives the identity");
}

TEST(Matrix, DegenerateInputsFailWithoutWriting) {
    const CMatrix4 before = Sample();
    CMatrix4 out = before;
    Vector3 eye{1, 2, 3}, up{0, 1, 0};
    // The failing inputs are an eye equal to its target, a depth range of only 0.001, and a field
    // of view of zero.
    EXPECT_FALSE(BuildViewMatrix(&out, &eye, &eye, &up));
    EXPECT_FALSE(BuildProjectionMatrix(&out, 0.5f, 1, 100, 100.001f));
    EXPECT_FALSE(BuildProjectionMatrix(&out, 0.0f, 1, 100, 1000));
    Vector3 p{1, 1, 1}, q{7, 7, 7};
    CMatrix4 flat = kIdentityMatrix;
    // With _44 = 0 and a last column of zeros, w becomes 0 for every point, so the divide by w is
    // impossible.
    flat._44 = 0;
    EXPECT_FALSE(TransformPoint(&q, &p, &flat));
    ExpectNear(out, before, 0, "matrix untouched");
    EXPECT_EQ(q.x, 7);

    // Looking straight down the up vector still gives a basis.
    Vector3 above{0, 100, 0}, origin{0, 0, 0};
    // The view direction is parallel to up here, so their cross product is zero and another axis
    // has to stand in. The origin then lies 100 units ahead of the eye.
    EXPECT_TRUE(BuildViewMatrix(&out, &above, &origin, &up));
    Vector3 mapped;
    ASSERT_TRUE(TransformPoint(&mapped, &origin, &out));
    EXPECT_NEAR(mapped.z, 100.0f, 1e-4f);
}

// These elements map near to depth 0 and far to depth 1. At z = 100, 100 * _33 + _43 is 0; at z =
// 200000 the sum equals z, and _34 = 1 makes w equal to z, so the quotient is 1.
TEST(Matrix, ProjectionElements) {
    CMatrix4 p;
    ASSERT_TRUE(BuildProjectionMatrix(&p, std::numbers::pi_v<float> / 6, 0.75f, 100, 200000));
    float cot = 1.0f / std::tan(std::numbers::pi_v<float> / 12);
    EXPECT_NEAR(p._11, 0.75f * cot, 1e-4f);
    EXPECT_NEAR(p._22, cot, 1e-4f);
    EXPECT_NEAR(p._33, 200000.0f / 199900.0f, 1e-6f);
    EXPECT_EQ(p._34, 1.0f);
    EXPECT_NEAR(p._43, -100.0f * 200000.0f / 199900.0f, 1e-3f);
    EXPECT_EQ(p._44, 0.0f);
}

}  // namespace
