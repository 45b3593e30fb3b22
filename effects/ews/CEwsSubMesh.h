#pragma once
// One textured part of a model resource: position, normal and texture-coordinate lists, render
// vertices that combine one of each, and a triangle list over the render vertices.
#include <cstdint>
#include <string>
#include <vector>

class CEwsTextureRes;
class Raster;

class CEwsSubMesh {
public:
    struct BoundPoint {   // a position or normal rigidly bound to one bone
        uint32_t bone = 0;
        float x = 0, y = 0, z = 0;
    };
    struct TexCoord {
        float u = 0, v = 0;
    };
    struct Triple {       // a render vertex: position, normal and texture-coordinate index
        uint32_t position = 0, normal = 0, texCoord = 0;
    };

    void Clear();
    int32_t FindPosition(float x, float y, float z) const;
    int32_t FindNormal(float x, float y, float z) const;
    int32_t FindTexCoord(float u, float v) const;
    int32_t FindRenderVertex(uint32_t position, uint32_t normal, uint32_t texCoord) const;
    // kept as part of the sub-mesh's interface; nothing calls it today
    void BindTexture(Raster* device) const;   // stage 0: the texture's surface, or none

    std::string textureName;
    CEwsTextureRes* texture = nullptr;   // resolved by name when the model joins the pool
    std::vector<BoundPoint> positions;
    std::vector<BoundPoint> normals;
    std::vector<TexCoord> texCoords;
    std::vector<Triple> renderVertices;
    std::vector<Triple> secondTriples;   // carried
    std::vector<uint16_t> indices;       // three per triangle, into the render vertices
    std::vector<BoundPoint> skinnedPositions;
    std::vector<BoundPoint> skinnedNormals;
    uint8_t colour1[3] = {255, 255, 255}, colour2[3] = {255, 255, 255};   // carried
    uint32_t value1 = 0;
    uint8_t value2 = 255, value3 = 255;
    uint32_t lastValue = 0;
};
