#pragma once
// A ribbon that follows a bone of a character body and fades behind it while a martial-skill
// motion plays. Pair k is vertices 2k (blade tip) and 2k + 1 (blade root); pair 0 is the newest.
#include <cstdint>
#include <vector>

#include "gfx/LitVertex.h"
#include "gfx/ModelMath.h"

class Raster;

class CWeaponTrail {
public:
    CWeaponTrail() = default;

    // N segments (pairs), the start and end colours 0x00RRGGBB, a side flag without effect, and the
    // blade length. Replaces any earlier lists.
    void Init(int segments, uint32_t startColor, uint32_t endColor, int side, float length);
    void SetColor(uint32_t startColor, uint32_t endColor);   // the linear gradient on every pair
    void Reset(const CMatrix4& bone);                       // the trail collapses onto the bone
    void Sample();                                            // shifts the pairs, samples the bone
    // Adds the ribbon at the source blend set before, seen from both sides.
    void Draw(Raster* device);
    void Release();

    void SetBoneMatrix(const CMatrix4& m) { m_boneMatrix = m; }
    void SetLength(float length) { m_length = length; }
    void SetBladeDirection(const Vector3& d) { m_bladeDirection = d; }

    float Length() const { return m_length; }
    const Vector3& BladeDirection() const { return m_bladeDirection; }
    uint32_t StartColor() const { return m_startColor; }
    const std::vector<LitVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint16_t>& Indices() const { return m_indices; }

    static constexpr uint8_t kAlpha = 128;

private:
    void SetStartAndSteps(uint32_t startColor, uint32_t endColor);
    void SetPairPosition(int pair, const CMatrix4& m);
    void SetPairColor(int pair, float r, float g, float b);

    std::vector<LitVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    int m_segments = 0;
    uint32_t m_startColor = 0, m_endColor = 0;
    Vector3 m_bladeDirection{0, -1, 0};
    CMatrix4 m_boneMatrix = kIdentityMatrix;
    float m_length = 0;
    float m_start[3] = {0, 0, 0};
    float m_step[3] = {0, 0, 0};
};
