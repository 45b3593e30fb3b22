#pragma once
// Writes ".obj" mesh archives: a group table with file offsets, then the groups' object records.
#include <cstdint>
#include <vector>

#include "gfx/CObjArchive.h"

// Every field of each ObjMesh is written as it stands; the name gets its terminator, the flags
// decide which optional blocks follow, and the colours are written when colorFlag is 1.
std::vector<uint8_t> WriteObjArchive(const std::vector<ObjGroup>& groups);

// A one-object group of triangles (3 corners each) with an identity placement moved to (x, y, z).
ObjGroup MakeObjGroup(const char* name, const std::vector<ObjVertex>& corners, float x, float y, float z,
                      const std::vector<uint32_t>& colors = {});
