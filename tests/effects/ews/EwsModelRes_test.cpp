/*
 * A sample script is written to bytes, read back through the script loader, and the model and
 * motion it leaves in the pool are then checked. The model tests follow vertices from stored
 * positions through their bone matrices to a batch, where x is mirrored, and check the light level
 * worked out from normals. The motion tests cover joints, the tracks they refer to by index, and
 * how frames outside a track are treated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/ews/CEwsModelRes.h"
#include "effects/ews/CEwsMotionRes.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScript.h"
#include "effects/ews/CEwsSubMesh.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CFxBatch.h"
#include "effects/fx/CMemFile.h"
#include "gfx/ModelMath.h"
#include "support/MessageBoxes.h"
#include "tools/sampledata/SampleEffects.h"

namespace {

// The pool after reading the caster script: its blade model and swing motion.
struct Loaded {
    // Loading runs in the constructor and the outcome lands in `ok`, so each test has to assert it
    // before it takes pointers from the pool. Those pointers are used only while this object
    // lives.
    explicit Loaded(const EwsFile& file) {
        CMemFile image;
        image.LoadFromMemory("m.ews", WriteEws(file));
        ok = script.LoadImage(image, pool);
    }
    MessageBoxes boxes;
    CEwsResourcePool pool;
    CEwsScript script;
    bool ok = false;
};

// The level falls from 224 to 32 as the product of normal and light direction rises from 0.57 to
// 1. For 0.785 that is (0.785 - 0.57) / 0.43 = 0.5, so 224 - 0.5 * 192 = 128. A product of 3 is
// clamped to 1 and gives 32.
TEST(EwsModelRes, VertexLightDarkensNormalsAlongTheLight) {
    struct Case {
        const char* name;
        float nx, ny, nz;
        float level;
    } const kCases[] = {
        {"across the light", 1, 0, 0, 224},
        {"along the light", 0, 0, 1, 32},
        {"against the light", 0, 0, -1, 224},
        {"half way past 0.57", 0, 0, 0.785f, 128},
        {"longer than one clamps", 0, 0, 3, 32},
    };
    CEwsModelRes model;
    // The normals name bone 0, so the model needs that bone. The light direction has to be set
    // before UpdateBoneLights, and VertexLight is read after it.
    model.bones.push_back(std::make_unique<EwsModelBone>());
    model.subMeshes.push_back(std::make_unique<CEwsSubMesh>());
    model.lightDirection[0] = 0;
    model.lightDirection[1] = 0;
    model.lightDirection[2] = 1;
    for (const Case& c : kCases) model.subMeshes[0]->normals.push_back({0, c.nx, c.ny, c.nz});
    model.UpdateBoneLights();
    for (uint32_t i = 0; i < std::size(kCases); ++i)
        EXPECT_NEAR(model.VertexLight(0, i), kCases[i].level / 255.0f, 1e-5f) << kCases[i].name;
    // A normal or sub-mesh index out of range gives 0, which no valid normal in the table reaches,
    // as their lowest level is 32 / 255.
    EXPECT_EQ(model.VertexLight(0, 99), 0.0f);
    EXPECT_EQ(model.VertexLight(3, 0), 0.0f);
}

TEST(EwsModelRes, TheRestPoseDrawsTheStoredPositionsMirroredInX) {
    Loaded l(MakeCasterEws());
    ASSERT_TRUE(l.ok);
    CEwsModelRes* blade = l.pool.ModelByName("blade");
    ASSERT_TRUE(blade);
    EXPECT_EQ(blade->FindBone("Tip"), 1);
    EXPECT_EQ(blade->FindSubMesh("env.bmp"), 0);
    // The tip bone rests 40 above the origin, so its inverse bind matrix moves by -40. In the rest
    // pose this cancels the bone's own matrix and the stored positions come out unchanged.
    EXPECT_NEAR(blade->bones[1]->inverseBind._42, -40, 1e-5f);
    CFxBatch batch;
    blade->Draw(&batch);
    ASSERT_EQ(batch.VertexCount(), 4u);
    // Only the sign of x differs from the stored positions: vertex 3 is stored at x = 4 and drawn
    // at -4.
    const float expect[4][3] = {{4, 0, 0}, {-4, 0, 0}, {4, 40, 0}, {-4, 40, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(batch.Vertices()[i].x, expect[i][0], 1e-4f) << i;
        EXPECT_NEAR(batch.Vertices()[i].y, expect[i][1], 1e-4f) << i;
        EXPECT_EQ(batch.Vertices()[i].diffuse, 0xFFFFFFFFu);
    }
    ASSERT_EQ(batch.IndexCount(), 6u);
    EXPECT_EQ(batch.Indices()[1], 2);
    EXPECT_EQ(batch.Texture(), l.pool.TextureByName("env.bmp"));
    EXPECT_EQ(batch.PrimitiveType(), uint32_t(platform::raster::kTriangleList));
}

TEST(EwsModelRes, VerticesFollowTheirOwnBoneOnly) {
    Loaded l(MakeCasterEws());
    ASSERT_TRUE(l.ok);
    CEwsModelRes* blade = l.pool.ModelByName("blade");
    CMatrix4 moved = blade->bones[1]->current;
    // Only the tip bone moves. Vertex 2 is stored at x = -4, becomes 6 after the move and is drawn
    // at -6, while the skinned positions keep the value before mirroring, so vertex 3 holds 4 + 10
    // = 14.
    moved._41 += 10;
    blade->bones[1]->current = moved;
    CFxBatch batch;
    blade->Draw(&batch);
    EXPECT_NEAR(batch.Vertices()[0].x, 4, 1e-4f);       // on the grip
    EXPECT_NEAR(batch.Vertices()[2].x, -6, 1e-4f);      // on the tip: x + 10, mirrored
    EXPECT_NEAR(blade->subMeshes[0]->skinnedPositions[3].x, 14, 1e-4f);

    blade->enabled = 0;
    // The batch still holds the four vertices of the first draw, so it is restarted; a count of 0
    // then shows that the disabled model added none.
    batch.Begin(0, 0, nullptr, platform::raster::kTriangleList, 0);
    blade->bones[1]->current = kIdentityMatrix;
    blade->Draw(&batch);
    EXPECT_EQ(batch.VertexCount(), 0u);
    EXPECT_NEAR(blade->subMeshes[0]->skinnedPositions[3].x, 14, 1e-4f);   // left as it was
}

TEST(EwsModelRes, SubMeshFindsAreExact) {
    CEwsSubMesh s;
    // The first number is the bone and the other three are the coordinates. The two positions
    // differ only in z, so a search that compared fewer coordinates would return 0 for the second.
    s.positions = {{0, 1, 2, 3}, {0, 1, 2, 4}};
    s.texCoords = {{0.5f, 0.25f}};
    s.renderVertices = {{1, 0, 0}};
    EXPECT_EQ(s.FindPosition(1, 2, 4), 1);
    EXPECT_EQ(s.FindPosition(1, 2, 5), -1);
    EXPECT_EQ(s.FindTexCoord(0.5f, 0.25f), 0);
    EXPECT_EQ(s.FindRenderVertex(1, 0, 0), 0);
    EXPECT_EQ(s.FindNormal(0, 0, 0), -1);
    s.Clear();
    EXPECT_TRUE(s.positions.empty());
}

TEST(EwsMotionRes, TracksAndJointsAreRead) {
    Loaded l(MakeCasterEws());
    ASSERT_TRUE(l.ok);
    const CEwsMotionRes* swing = l.pool.MotionByName("swing");
    ASSERT_TRUE(swing);
    EXPECT_EQ(swing->frameCount, 10u);
    ASSERT_TRUE(swing->FindJoint("Tip"));
    EXPECT_EQ(swing->FindJoint("Tip")->positionTrack, 1);
    EXPECT_EQ(swing->FindJoint("Grip")->rotationTrack, 0);
    EXPECT_EQ(swing->tracks[0]->order, 1);
    // The rotation about z rises evenly from 0 at frame 0 to 1 at frame 9, the last of ten, which
    // is why frame 3 reads 3 / 9 further down.
    EXPECT_NEAR(swing->tracks[0]->vectors[9].z, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(swing->tracks[1]->vectors[4].y, 40);
    EXPECT_EQ(swing->FindJoint("tip"), nullptr);
}

TEST(EwsMotionRes, TrackVectorsPastTheLastFrameHoldTheLastPose) {
    Loaded l(MakeCasterEws());
    ASSERT_TRUE(l.ok);
    const CEwsMotionRes* swing = l.pool.MotionByName("swing");
    ASSERT_TRUE(swing->TrackVector(0, 3));
    EXPECT_NEAR(swing->TrackVector(0, 3)->z, 3.0f / 9.0f, 1e-6f);
    // The pointers are compared, not the values: any frame past the end gets the address of the
    // last vector. A negative frame or a track index outside the two tracks gets null, which
    // callers must check.
    EXPECT_EQ(swing->TrackVector(0, 500), swing->TrackVector(0, 9));
    EXPECT_EQ(swing->TrackVector(0, -1), nullptr);
    EXPECT_EQ(swing->TrackVector(2, 0), nullptr);
    EXPECT_EQ(swing->TrackVector(-1, 0), nullptr);
}

TEST(EwsMotionRes, AMotionWithoutFramesReadsItsTracksAsTwoBytesEach) {
    EwsFile f;
    EwsMotionFile m;
    m.name = "still";
    m.joints = {{"Hips", -1, -1}};
    // Without frames a track is only its order value. The two orders differ, so reading the first
    // track with a wrong length would show up as a wrong order in the second.
    m.tracks = {EwsTrackFile{1, {}}, EwsTrackFile{2, {}}};
    f.motions = {m};
    EwsFile after = f;
    after.textures.push_back({});
    after.textures[0].name = "after.bmp";
    Loaded l(after);
    ASSERT_TRUE(l.ok);
    const CEwsMotionRes* still = l.pool.MotionByName("still");
    ASSERT_TRUE(still);
    ASSERT_EQ(still->tracks.size(), 2u);
    EXPECT_EQ(still->tracks[1]->order, 2);
    EXPECT_TRUE(still->tracks[1]->vectors.empty());
    EXPECT_EQ(l.pool.FindTexture("after.bmp"), 0);
}

}  // namespace
