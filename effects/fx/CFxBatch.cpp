/*
 * Collects vertices and indices for one indexed draw. Begin resets the counts and notes the
 * texture and primitive type, appends fill the arrays in place, and Flush binds and draws. Flush
 * keeps the counts, so the next batch needs its own Begin, and the texture must live until Flush
 * uses it.
 */
#include "effects/fx/CFxBatch.h"

#include "effects/fx/CFxTexture.h"
#include "platform/raster/Raster.h"

namespace {
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
}

CFxBatch::CFxBatch() : m_vertices(kVertexCapacity), m_indices(kIndexCapacity) {}

bool CFxBatch::Begin(uint32_t, uint32_t, CFxTexture* texture, uint32_t primitive, uint32_t) {
    m_vertexCount = 0;
    m_indexCount = 0;
    m_primitive = primitive;
    m_texture = texture;
    return true;
}

void CFxBatch::AddVertex(float x, float y, float z, uint32_t, float u, float v) {
    // The second test matters after Free, when the array is empty but the capacity constant is
    // unchanged.
    if (m_vertexCount >= kVertexCapacity || m_vertexCount >= m_vertices.size()) return;
    LitVertex& out = m_vertices[m_vertexCount++];
    out.x = -x;
    out.y = y;
    out.z = z;
    out.reserved = 0;
    out.diffuse = kOpaqueWhite;
    out.specular = kOpaqueWhite;
    out.u = u;
    out.v = v;
}

void CFxBatch::AddVertexV(const float* position, uint32_t colour, float u, float v) {
    if (position) AddVertex(position[0], position[1], position[2], colour, u, v);
}

void CFxBatch::AddIndex3(uint16_t a, uint16_t b, uint16_t c) {
    // A triangle goes in whole or not at all: at 29997 indices, three more would reach 30000 and
    // are dropped.
    if (!IndicesFit(3)) return;
    m_indices[m_indexCount++] = a;
    m_indices[m_indexCount++] = b;
    m_indices[m_indexCount++] = c;
}

void CFxBatch::AddIndex2(uint16_t a, uint16_t b) {
    if (!IndicesFit(2)) return;
    m_indices[m_indexCount++] = a;
    m_indices[m_indexCount++] = b;
}

void CFxBatch::AddIndex(uint16_t a) {
    if (!IndicesFit(1)) return;
    m_indices[m_indexCount++] = a;
}

// Indices naming vertices that were dropped are left to the device, which skips every triangle with
// an index at or beyond the vertex count.
bool CFxBatch::Flush() {
    if (!m_device) return false;
    // Bind must precede the draw, which uses the texture it sets.
    if (m_texture) m_texture->Bind(m_device);
    m_device->DrawIndexedPrimitive(m_primitive, kLitVertexFormat, m_vertices.data(), m_vertexCount, m_indices.data(),
                                   m_indexCount, 0);
    return true;
}

void CFxBatch::Free() {
    m_vertices = {};
    m_indices = {};
    m_vertexCount = 0;
    m_indexCount = 0;
}
