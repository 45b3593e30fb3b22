/*
 * Searches and empties the lists of a sub-mesh. The Find methods share one linear scan that gives
 * the index of the first match or -1, and FindRenderVertex compares indices of the kind the other
 * three return.
 */
#include "effects/ews/CEwsSubMesh.h"

#include "effects/ews/CEwsTextureRes.h"
#include "platform/raster/Raster.h"

namespace {

template <class List, class Match>
int32_t FindFirst(const List& list, Match match) {
    for (size_t i = 0; i < list.size(); ++i)
        if (match(list[i])) return int32_t(i);
    return -1;
}

}  // namespace

// The texture name, colours and values stay; the texture pointer is dropped without deleting what
// it points to.
void CEwsSubMesh::Clear() {
    positions.clear();
    normals.clear();
    texCoords.clear();
    renderVertices.clear();
    secondTriples.clear();
    indices.clear();
    skinnedPositions.clear();
    skinnedNormals.clear();
    texture = nullptr;
}

int32_t CEwsSubMesh::FindPosition(float x, float y, float z) const {
    // Coordinates must match exactly, and the bone is not compared.
    return FindFirst(positions, [&](const BoundPoint& p) { return p.x == x && p.y == y && p.z == z; });
}
int32_t CEwsSubMesh::FindNormal(float x, float y, float z) const {
    return FindFirst(normals, [&](const BoundPoint& p) { return p.x == x && p.y == y && p.z == z; });
}
int32_t CEwsSubMesh::FindTexCoord(float u, float v) const {
    return FindFirst(texCoords, [&](const TexCoord& t) { return t.u == u && t.v == v; });
}
int32_t CEwsSubMesh::FindRenderVertex(uint32_t position, uint32_t normal, uint32_t texCoord) const {
    return FindFirst(renderVertices, [&](const Triple& r) {
        return r.position == position && r.normal == normal && r.texCoord == texCoord;
    });
}

void CEwsSubMesh::BindTexture(Raster* device) const {
    if (device) device->SetTexture(0, texture ? texture->texture.get() : nullptr);
}
