/*
 * Loads the frame textures of each school and draws a mesh as a blended plane. DrawPlane saves the
 * world transform and the render states, changes them to suit the placement, lets DrawPart put the
 * frame on the mesh, then puts both back.
 */
#include "effects/StancePlanes.h"

#include <cstdio>

#include "effects/KeptStates.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CNxdMesh.h"
#include "gfx/ModelMath.h"
#include "gfx/Textures.h"
#include "platform/raster/Raster.h"

namespace stance_planes {

namespace {
constexpr float kGroundLift = 35.0f;   // the plane floats this far above the character's height
}

const char* const kSchoolNames[kSchools] = {"jn", "sa", "ma"};

void LoadSchoolFrames(SchoolFrames& frames, const char* pattern, int count) {
    for (int s = 0; s < kSchools; ++s) {
        for (int n = 1; n <= count; ++n) {
            char path[160];
            // The pattern must take three strings and then an integer: school 1 with n = 5 fills
            // in "sa", "sa", "sa" and 5.
            std::snprintf(path, sizeof path, pattern, kSchoolNames[s], kSchoolNames[s], kSchoolNames[s], n);
            if (Texture t = LoadTextureFile(path)) frames[size_t(s)].AddFrame(std::move(t));
        }
    }
}

Surface* Frame(const SchoolFrames& frames, uint8_t school, int frame) {
    return school < kSchools ? frames[school].Frame(frame) : nullptr;
}

void DrawPart(CNxdMesh* part, Surface* frame) {
    if (!part || !frame || part->Materials().empty() || !D3DDevice) return;
    // The pointer stays in the mesh's material after the draw, so each draw has to set its own
    // frame.
    part->Materials()[0].texture = frame;
    part->DrawPart(D3DDevice);
}

void DrawPlane(CNxdMesh* mesh, Surface* frame, Placement placement, float x, float z) {
    if (!D3DDevice) return;
    Raster& d = *D3DDevice;
    KeptStates kept;
    platform::raster::Matrix world;
    d.GetTransform(platform::raster::kTransformWorld, &world);
    kept.Set(d, platform::raster::kRsLighting, 0);
    kept.Set(d, platform::raster::kRsAlphaBlendEnable, 1);
    kept.Set(d, platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
    kept.Set(d, platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    if (placement != Placement::kInPlaceKeepZ) kept.Set(d, platform::raster::kRsZWriteEnable, 0);
    if (placement == Placement::kOnGround) {
        CMatrix4 placed = FromDeviceMatrix(world);
        // Only the translation changes, so the caller's rotation and scale stay. A height of 100
        // becomes 135.
        placed._41 = x;
        placed._42 += kGroundLift;
        placed._43 = z;
        d.SetTransform(platform::raster::kTransformWorld, ToDeviceMatrix(placed));
    }
    d.SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
    d.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    DrawPart(mesh, frame);
    kept.Restore(d);
    // Runs for every placement; where the transform was not changed it writes back the same one.
    d.SetTransform(platform::raster::kTransformWorld, world);
}

}  // namespace stance_planes
