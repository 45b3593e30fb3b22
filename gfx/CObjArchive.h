#pragma once
// A ".obj" mesh archive of static scenery: groups (one placeable thing each) of objects, each a flat
// list of textured triangles with a placement matrix and optional per-corner colours. Read once,
// then read-only apart from the lit colours and fade flags the building set writes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/LitVertex.h"
#include "gfx/ModelMath.h"

// The device's unlit vertex (vertex format 0x112).
struct ObjVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(ObjVertex) == 32, "the device reads 32-byte unlit vertices");

struct ObjExtraArray {
    uint32_t flag = 0;
    uint32_t count = 0;
    std::vector<uint8_t> records;  // count records, kept, not interpreted
};

struct ObjMesh {
    std::string name;
    uint32_t matrixFlag = 0;
    uint32_t matrixWord = 0;                // with matrixFlag 1
    CMatrix4 extraMatrix = kIdentityMatrix;                // with matrixFlag 1
    uint32_t words4[4] = {0, 0, 0, 0};
    uint32_t words3[3] = {0, 0, 0};
    uint32_t word = 0;
    uint32_t triangleCount = 0;
    uint32_t words4b[4] = {0, 0, 0, 0};
    CMatrix4 placement = kIdentityMatrix;                 // its fourth row is the object's position
    uint32_t extraFlag = 0;
    ObjExtraArray extra[3];                 // with extraFlag 1
    uint32_t colorFlag = 0;
    std::vector<uint32_t> colors;           // 3T ARGB corner colours, with colorFlag 1
    std::vector<ObjVertex> vertices;        // the triangle corners in order, 3T of them
    std::vector<LitVertex> litVertices;     // with colorFlag 1: 3T corners with opaque colours
    bool fadingOut = false;
    bool fadingIn = false;
};

struct ObjGroup {
    uint32_t words[3] = {0, 0, 0};          // kept, not interpreted
    std::vector<ObjMesh> objects;
};

class CObjArchive {
public:
    CObjArchive() = default;
    virtual ~CObjArchive();
    CObjArchive(const CObjArchive&) = delete;
    CObjArchive& operator=(const CObjArchive&) = delete;

    // Reads the whole archive. A missing file is reported by the whole-file reader, a malformed one
    // with its own box; either way false and an empty archive.
    bool Load(const char* path);
    // Parses the bytes of a whole archive (no message); false leaves the archive empty.
    bool Parse(std::span<const uint8_t> bytes);
    void Clear();

    size_t GroupCount() const { return m_groups.size(); }
    std::vector<ObjGroup>& Groups() { return m_groups; }
    const std::vector<ObjGroup>& Groups() const { return m_groups; }

    static constexpr size_t kMaxNameLength = 208;   // terminator included

private:
    std::vector<ObjGroup> m_groups;
};
