#pragma once
// A batch that writes its vertices into a vertex buffer of the device instead of memory arrays.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Vector3.h"

class Raster;
class RasterVertexBuffer;

class CFxVertexBufferBatch {
public:
    CFxVertexBufferBatch();
    ~CFxVertexBufferBatch();
    CFxVertexBufferBatch(const CFxVertexBufferBatch&) = delete;
    CFxVertexBufferBatch& operator=(const CFxVertexBufferBatch&) = delete;

    void SetUp(uint32_t vertexCapacity, uint32_t indexCapacity, uint32_t primitive);
    void Create(Raster* device);   // a buffer of format 0x1E2 and the index array
    void Release();
    bool Begin();                  // counts to 0, the whole buffer locked
    // Locks vertices start..start+count-1; false without a buffer or for a range outside it.
    bool Lock(uint32_t start, uint32_t count, uint32_t flags);
    bool Unlock();
    bool IsLocked() const { return m_locked; }   // kept as part of the batch's interface; nothing calls it today
    void AddVertex(float x, float y, float z, uint32_t colour, float u, float v);   // stored white
    void AddVertex(const Vector3& position, uint32_t colour, float u, float v);
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c);
    void AddLine(uint16_t a, uint16_t b);
    void AddIndex(uint16_t a);
    void Draw(Raster* device);

    uint32_t VerticesWritten() const { return m_verticesWritten; }
    uint32_t IndicesWritten() const { return m_indicesWritten; }
    const uint16_t* Indices() const { return m_indices.data(); }
    const RasterVertexBuffer* Buffer() const { return m_buffer.get(); }

private:
    bool PutIndex(uint16_t a);

    uint32_t m_primitive = 0;
    std::unique_ptr<RasterVertexBuffer> m_buffer;
    std::vector<uint16_t> m_indices;
    uint32_t m_vertexCapacity = 0, m_indexCapacity = 0;
    uint32_t m_verticesWritten = 0, m_indicesWritten = 0;
    uint32_t m_lockStart = 0, m_lockCount = 0;
    uint32_t m_vertexWrite = 0, m_indexWrite = 0;
    uint8_t* m_lockedVertices = nullptr;
    uint32_t m_lockedBytes = 0;
    bool m_locked = false;
};
