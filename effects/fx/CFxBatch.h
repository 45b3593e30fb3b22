#pragma once
// The vertex batch every scripted element draws through: Begin with a texture and a primitive type,
// append pre-lit vertices and 16-bit indices, Flush with one indexed draw. Both arrays are made once;
// appends past a limit are dropped one call at a time.
#include <cstdint>
#include <vector>

#include "gfx/LitVertex.h"

class CFxTexture;
class Raster;

class CFxBatch {
public:
    static constexpr uint32_t kVertexCapacity = 10000;
    static constexpr uint32_t kIndexCapacity = 30000;   // an append reaching it is dropped

    CFxBatch();
    ~CFxBatch() { Free(); }
    CFxBatch(const CFxBatch&) = delete;
    CFxBatch& operator=(const CFxBatch&) = delete;

    void SetDevice(Raster* device) { m_device = device; }
    Raster* Device() const { return m_device; }
    // The counts go to 0; the expected counts and the last argument are not used.
    bool Begin(uint32_t vertices, uint32_t indices, CFxTexture* texture, uint32_t primitive, uint32_t flags);
    // Stored with x negated (the batch's part of the mirrored effect space) and always opaque white.
    void AddVertex(float x, float y, float z, uint32_t colour, float u, float v);
    void AddVertexV(const float* position, uint32_t colour, float u, float v);
    void AddIndex3(uint16_t a, uint16_t b, uint16_t c);
    void AddIndex2(uint16_t a, uint16_t b);
    void AddIndex(uint16_t a);
    // Advances and binds the texture, then one DrawIndexedPrimitive of format 0x1E2.
    bool Flush();
    void BeginFrame() {}
    void Free();   // the arrays go; later appends are dropped

    uint32_t PrimitiveType() const { return m_primitive; }
    CFxTexture* Texture() const { return m_texture; }
    uint32_t VertexCount() const { return m_vertexCount; }
    uint32_t IndexCount() const { return m_indexCount; }
    const LitVertex* Vertices() const { return m_vertices.data(); }
    const uint16_t* Indices() const { return m_indices.data(); }

private:
    bool IndicesFit(uint32_t n) const {
        return m_indexCount + n < kIndexCapacity && m_indexCount + n <= m_indices.size();
    }

    uint32_t m_primitive = 0;
    CFxTexture* m_texture = nullptr;
    Raster* m_device = nullptr;
    std::vector<LitVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    uint32_t m_vertexCount = 0;
    uint32_t m_indexCount = 0;
};
