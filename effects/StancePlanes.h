#pragma once
// What the four stance effects share: a texture animation per school loaded from one name pattern,
// and one mesh drawn with a frame texture on its first sub-mesh under the effect blend.
#include <array>
#include <cstdint>

#include "gfx/CTextureAnim.h"

class CNxdMesh;

namespace stance_planes {

constexpr int kSchools = 3;
extern const char* const kSchoolNames[kSchools];   // "jn", "sa", "ma"

using SchoolFrames = std::array<CTextureAnim, kSchools>;

// Frames 1..count of each school from the pattern (school name three times, then the counter); a
// file that does not load is skipped, so later frames move up.
void LoadSchoolFrames(SchoolFrames& frames, const char* pattern, int count);
// The school's frame, or null for a school outside 0..2 or a frame it lacks.
Surface* Frame(const SchoolFrames& frames, uint8_t school, int frame);
// The frame texture on the part's first sub-mesh, then the part drawn; a null part, a mesh
// without sub-meshes or a null frame draws nothing.
void DrawPart(CNxdMesh* part, Surface* frame);

enum class Placement : uint8_t {
    kOnGround,      // the kept world with its translation x and z set and its y raised
    kInPlace,       // the caller's world transform, depth writes off
    kInPlaceKeepZ,  // the caller's world transform, depth writes left alone
};
// The plane procedure: states kept and set, the plane drawn, the kept states and world put back.
void DrawPlane(CNxdMesh* mesh, Surface* frame, Placement placement, float x, float z);

}  // namespace stance_planes
