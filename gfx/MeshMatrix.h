#pragma once
// The few 4x4 operations the model code runs per bone and per corner, kept inline so that skinning
// stays a straight loop. Row vectors, translation in the fourth row: a point p becomes p x M.
#include <cmath>

struct MeshVec3 {
    float x = 0, y = 0, z = 0;
};

struct MeshMatrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};   // identity

    static MeshMatrix RotationX(float a) {
        MeshMatrix r;
        float c = std::cos(a), s = std::sin(a);
        r.m[1][1] = c; r.m[1][2] = s; r.m[2][1] = -s; r.m[2][2] = c;
        return r;
    }
    static MeshMatrix RotationY(float a) {
        MeshMatrix r;
        float c = std::cos(a), s = std::sin(a);
        r.m[0][0] = c; r.m[0][2] = -s; r.m[2][0] = s; r.m[2][2] = c;
        return r;
    }
    static MeshMatrix RotationZ(float a) {
        MeshMatrix r;
        float c = std::cos(a), s = std::sin(a);
        r.m[0][0] = c; r.m[0][1] = s; r.m[1][0] = -s; r.m[1][1] = c;
        return r;
    }
    static MeshMatrix Scale(float x, float y, float z) {
        MeshMatrix r;
        r.m[0][0] = x; r.m[1][1] = y; r.m[2][2] = z;
        return r;
    }

    MeshMatrix operator*(const MeshMatrix& b) const {
        MeshMatrix r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
        return r;
    }

    // The inverse of an affine matrix (fourth column (0, 0, 0, 1)); a singular block gives identity.
    MeshMatrix InverseAffine() const {
        const float a = m[0][0], b = m[0][1], c = m[0][2];
        const float d = m[1][0], e = m[1][1], f = m[1][2];
        const float g = m[2][0], h = m[2][1], k = m[2][2];
        const float det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
        MeshMatrix r;
        if (det == 0 || !std::isfinite(det)) return r;
        const float inv = 1.0f / det;
        r.m[0][0] = (e * k - f * h) * inv; r.m[0][1] = (c * h - b * k) * inv; r.m[0][2] = (b * f - c * e) * inv;
        r.m[1][0] = (f * g - d * k) * inv; r.m[1][1] = (a * k - c * g) * inv; r.m[1][2] = (c * d - a * f) * inv;
        r.m[2][0] = (d * h - e * g) * inv; r.m[2][1] = (b * g - a * h) * inv; r.m[2][2] = (a * e - b * d) * inv;
        for (int j = 0; j < 3; ++j)
            r.m[3][j] = -(m[3][0] * r.m[0][j] + m[3][1] * r.m[1][j] + m[3][2] * r.m[2][j]);
        return r;
    }

    MeshVec3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
    void SetTranslation(float x, float y, float z) { m[3][0] = x; m[3][1] = y; m[3][2] = z; m[3][3] = 1; }

    MeshVec3 TransformPoint(const MeshVec3& v) const {   // affine: w stays 1
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2]};
    }
    MeshVec3 TransformDirection(const MeshVec3& v) const {   // the upper-left 3x3 only
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }
};
