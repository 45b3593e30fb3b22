/*
 * Collects lit vertices in a locked device vertex buffer and 16-bit indices in a plain array, then
 * draws both with one indexed call. SetUp stores the sizes that Create allocates; each round then
 * runs Begin, the add calls, Unlock and Draw. Appends are counted per lock, and Unlock moves those
 * counts into the written totals that Draw reads, so whatever was added since the last Unlock is
 * not drawn.
 */
#include "effects/fx/CFxVertexBufferBatch.h"

#include <cstring>

#include "gfx/LitVertex.h"
#include "platform/raster/Raster.h"
#include "platform/raster/RasterVertexBuffer.h"

CFxVertexBufferBatch::CFxVertexBufferBatch() = default;
CFxVertexBufferBatch::~CFxVertexBufferBatch() { Release(); }

void CFxVertexBufferBatch::SetUp(uint32_t vertexCapacity, uint32_t indexCapacity, uint32_t primitive) {
    m_vertexCapacity = vertexCapacity;
    m_indexCapacity = indexCapacity;
    m_primitive = primitive;
}

void CFxVertexBufferBatch::Create(Raster* device) {
    Release();
    if (!device || m_vertexCapacity == 0 || m_indexCapacity == 0) return;
    m_buffer = RasterVertexBuffer::Create(kLitVertexFormat, m_vertexCapacity);
    // The index array is filled only once the buffer exists, so a failed creation leaves both
    // empty and Lock refuses.
    if (m_buffer) m_indices.assign(m_indexCapacity, 0);
}

void CFxVertexBufferBatch::Release() {
    // A buffer still locked has to be unlocked while it exists, before the reset destroys it.
    if (m_buffer && m_locked) m_buffer->Unlock();
    m_buffer.reset();
    m_indices = {};
    m_verticesWritten = m_indicesWritten = 0;
    m_vertexWrite = m_indexWrite = 0;
    m_lockedVertices = nullptr;
    m_lockedBytes = 0;
    m_locked = false;
}

bool CFxVertexBufferBatch::Begin() {
    // Zeroed before the lock is tried, so a failed Begin leaves Draw nothing to draw.
    m_verticesWritten = m_indicesWritten = 0;
    return Lock(0, m_vertexCapacity, 0);
}

bool CFxVertexBufferBatch::Lock(uint32_t start, uint32_t count, uint32_t) {
    if (!m_buffer || m_indices.empty() || m_locked) return false;
    // Subtracting instead of adding start and count keeps the test from wrapping: with 100
    // vertices, start 90 allows a count up to 10.
    if (start > m_buffer->Count() || count > m_buffer->Count() - start) return false;
    uint32_t size = 0;
    uint8_t* data = m_buffer->Lock(&size);
    if (!data) return false;
    m_lockStart = start;
    m_lockCount = count;
    m_lockedVertices = data + size_t(start) * m_buffer->Stride();
    m_lockedBytes = count * m_buffer->Stride();
    m_vertexWrite = 0;
    m_indexWrite = 0;
    m_locked = true;
    return true;
}

bool CFxVertexBufferBatch::Unlock() {
    if (!m_buffer || !m_locked) return false;
    m_buffer->Unlock();
    // A round may use several locks; the totals add up until the next Begin.
    m_verticesWritten += m_vertexWrite;
    m_indicesWritten += m_indexWrite;
    m_vertexWrite = m_indexWrite = 0;
    m_lockedVertices = nullptr;
    m_lockedBytes = 0;
    m_locked = false;
    return true;
}

void CFxVertexBufferBatch::AddVertex(float x, float y, float z, uint32_t, float u, float v) {
    // Vertices past the locked range, or past the capacity summed over all locks of the round, are
    // dropped silently.
    if (!m_locked || m_vertexWrite >= m_lockCount || m_verticesWritten + m_vertexWrite >= m_vertexCapacity) return;
    LitVertex out;
    out.x = x;
    out.y = y;
    out.z = z;
    out.reserved = 0;
    out.diffuse = 0xFFFFFFFF;
    out.specular = 0xFFFFFFFF;
    out.u = u;
    out.v = v;
    // Steps by the size of LitVertex while Lock offsets by the buffer's stride, so the two must
    // agree.
    std::memcpy(m_lockedVertices + size_t(m_vertexWrite) * sizeof out, &out, sizeof out);
    ++m_vertexWrite;
}

void CFxVertexBufferBatch::AddVertex(const Vector3& position, uint32_t colour, float u, float v) {
    AddVertex(position.x, position.y, position.z, colour, u, v);
}

// Every index append checks the array's room; an index naming no vertex of the buffer drops the
// whole triangle or line, while a full array stops it part way, as the array's end always did.
bool CFxVertexBufferBatch::PutIndex(uint16_t a) {
    const uint32_t at = m_indicesWritten + m_indexWrite;
    if (!m_locked || at >= m_indices.size()) return false;
    m_indices[at] = a;
    ++m_indexWrite;
    return true;
}

void CFxVertexBufferBatch::AddTriangle(uint16_t a, uint16_t b, uint16_t c) {
    // Tested against the capacity, not the vertices written, so a triangle may be added before its
    // vertices.
    if (a >= m_vertexCapacity || b >= m_vertexCapacity || c >= m_vertexCapacity) return;
    if (PutIndex(a) && PutIndex(b)) PutIndex(c);
}

void CFxVertexBufferBatch::AddLine(uint16_t a, uint16_t b) {
    if (a >= m_vertexCapacity || b >= m_vertexCapacity) return;
    if (PutIndex(a)) PutIndex(b);
}

void CFxVertexBufferBatch::AddIndex(uint16_t a) {
    if (a < m_vertexCapacity) PutIndex(a);
}

void CFxVertexBufferBatch::Draw(Raster* device) {
    if (!device || !m_buffer || m_indicesWritten == 0) return;
    device->DrawIndexedPrimitiveVB(m_primitive, *m_buffer, 0, m_verticesWritten, m_indices.data(), m_indicesWritten, 0);
}
