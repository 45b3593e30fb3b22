#pragma once
// Writes ".nxd" skinned-mesh files: seven counted arrays of fixed records.
#include <cstdint>
#include <vector>

#include "gfx/CNxdMesh.h"

struct NxdFile {
    std::vector<NxdBone> bones;            // parent, name, bind position and rotation are written
    std::vector<NxdVertex> vertices;       // model space
    std::vector<NxdVertex> normals;
    std::vector<NxdTexCoord> texCoords;
    std::vector<NxdMaterial> materials;    // texture name, first face, face count
    std::vector<NxdCorner> corners;
    std::vector<NxdFace> faces;
};

std::vector<uint8_t> WriteNxd(const NxdFile& file);
