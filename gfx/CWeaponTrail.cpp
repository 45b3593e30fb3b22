/*
 * Keeps a ribbon of vertex pairs behind a moving bone and draws it as two triangle strips. Init
 * must size the lists first; the owner then sets the bone matrix before each Sample, which moves
 * every pair one place back and writes the newest at pair 0. Reset gathers the ribbon at one bone
 * position to start afresh. With no segments, Sample and Draw do nothing.
 */
#include "gfx/CWeaponTrail.h"

#include <algorithm>

#include "platform/raster/Raster.h"

namespace {

uint32_t Channel(float value) {   // truncated towards zero, kept inside a byte
    return uint32_t(std::clamp(int(value), 0, 255));
}

}  // namespace

void CWeaponTrail::Init(int segments, uint32_t startColor, uint32_t endColor, int, float length) {
    Release();
    // The indices are u16: more pairs than that could not be drawn.
    m_segments = std::clamp(segments, 0, 16384);
    const int vertexCount = 2 * m_segments;
    m_vertices.assign(vertexCount, LitVertex{});
    m_indices.assign(2 * vertexCount, 0);
    // The first half of the indices runs straight through the vertices, the second swaps each pair
    // to reverse the winding. Two segments give 0, 1, 2, 3 and then 1, 0, 3, 2, so one strip faces
    // the viewer from either side.
    for (int u = 0; u < vertexCount; u += 2) {
        m_indices[u] = uint16_t(u);
        m_indices[u + 1] = uint16_t(u + 1);
        m_indices[vertexCount + u] = uint16_t(u + 1);
        m_indices[vertexCount + u + 1] = uint16_t(u);
    }
    SetStartAndSteps(startColor, endColor);
    m_bladeDirection = {0, -1, 0};
    m_length = length;
}

void CWeaponTrail::SetStartAndSteps(uint32_t startColor, uint32_t endColor) {
    m_startColor = startColor;
    m_endColor = endColor;
    const int shifts[3] = {16, 8, 0};
    // One segment has no gradient to spread; the step stays 0 rather than dividing by zero.
    const float steps = m_segments > 1 ? float(m_segments - 1) : 0.0f;
    for (int c = 0; c < 3; ++c) {
        m_start[c] = float((startColor >> shifts[c]) & 0xFF);
        float end = float((endColor >> shifts[c]) & 0xFF);
        // The step is what each pair loses against the one before: red from 200 to 0 over 5
        // segments gives 200 / 4 = 50, hence 200, 150, 100, 50, 0.
        m_step[c] = steps > 0 ? (m_start[c] - end) / steps : 0.0f;
    }
}

void CWeaponTrail::SetPairColor(int pair, float r, float g, float b) {
    uint32_t color = uint32_t(kAlpha) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
    m_vertices[2 * pair].diffuse = color;
    m_vertices[2 * pair + 1].diffuse = color;
}

void CWeaponTrail::SetColor(uint32_t startColor, uint32_t endColor) {
    SetStartAndSteps(startColor, endColor);
    for (int k = 0; k < m_segments; ++k)
        SetPairColor(k, m_start[0] - k * m_step[0], m_start[1] - k * m_step[1], m_start[2] - k * m_step[2]);
}

// The root sits at the matrix's position and the tip m_length along the turned blade direction.
// With no rotation, root (1, 5, 2), direction (0, -1, 0) and length 3 put the tip at (1, 2, 2).
void CWeaponTrail::SetPairPosition(int pair, const CMatrix4& m) {
    Vector3 root = Translation(m);
    Vector3 d = Direction(m, m_bladeDirection);
    LitVertex& tip = m_vertices[2 * pair];
    LitVertex& base = m_vertices[2 * pair + 1];
    tip.x = root.x + d.x * m_length;
    tip.y = root.y + d.y * m_length;
    tip.z = root.z + d.z * m_length;
    base.x = root.x;
    base.y = root.y;
    base.z = root.z;
}

void CWeaponTrail::Reset(const CMatrix4& bone) {
    m_boneMatrix = bone;
    // The last pair keeps its older place; the next sample replaces it before a draw.
    for (int k = 0; k + 1 < m_segments; ++k) SetPairPosition(k, bone);
    SetColor(m_startColor, m_endColor);
}

void CWeaponTrail::Sample() {
    if (m_segments == 0) return;
    // Runs from the back so that each position is read before it is overwritten. Four segments
    // have 8 vertices: vertex 5 moves to 7 first and vertex 0 to 2 last. A single segment starts
    // at -1 and skips the loop.
    for (int i = 2 * m_segments - 3; i >= 0; --i) {
        m_vertices[i + 2].x = m_vertices[i].x;
        m_vertices[i + 2].y = m_vertices[i].y;
        m_vertices[i + 2].z = m_vertices[i].z;
    }
    SetPairPosition(0, m_boneMatrix);
    // Sampling replaces the linear gradient with a fall-off of 0.7 per pair from the start colour
    // alone: 200, 140, 98. The end colour plays no part here.
    float r = m_start[0], g = m_start[1], b = m_start[2];
    for (int k = 0; k < m_segments; ++k) {
        SetPairColor(k, r, g, b);
        r *= 0.7f;
        g *= 0.7f;
        b *= 0.7f;
    }
}

void CWeaponTrail::Release() {
    m_vertices.clear();
    m_vertices.shrink_to_fit();
    m_indices.clear();
    m_indices.shrink_to_fit();
    m_segments = 0;
}

void CWeaponTrail::Draw(Raster* device) {
    if (!device || m_segments == 0) return;
    const uint32_t count = uint32_t(m_vertices.size());
    device->SetRenderState(platform::raster::kRsLighting, 0);
    device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
    // Depth writes are off so that the translucent ribbon does not hide things drawn behind it
    // later.
    device->SetRenderState(platform::raster::kRsZWriteEnable, 0);
    device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendOne);
    device->DrawIndexedPrimitive(platform::raster::kTriangleStrip, kLitVertexFormat, m_vertices.data(), count,
                                 m_indices.data(), count, 0);
    device->DrawIndexedPrimitive(platform::raster::kTriangleStrip, kLitVertexFormat, m_vertices.data(), count,
                                 m_indices.data() + count, count, 0);
    // These are fixed values, not the states found on entry; a caller that had blending on must
    // set it again.
    device->SetRenderState(platform::raster::kRsLighting, 1);
    device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
    device->SetRenderState(platform::raster::kRsZWriteEnable, 1);
    device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendZero);
}
