/*
 * Checks the limits and the output of the two vertex batches, and the copying of element keys
 * between effect elements. CFxBatch collects vertices and indices after Begin and draws them on
 * Flush, mirroring x as it stores them. CFxVertexBufferBatch writes positions as given, takes data
 * between Begin and Unlock, and draws once unlocked. The drawing tests share a fixture that opens
 * a scene with identity transforms, so a pixel position follows directly from a vertex position.
 * The clipboard tests copy a range of keys from one element and paste it into another of the same
 * kind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/ews/CEwsBillboardElement.h"
#include "effects/ews/CEwsKeyClipboard.h"
#include "effects/ews/CEwsModelRes.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScript.h"
#include "effects/ews/CEwsSubMesh.h"
#include "effects/ews/CEwsTrailElement.h"
#include "effects/fx/CFxBatch.h"
#include "effects/fx/CFxVertexBufferBatch.h"
#include "effects/fx/CMemFile.h"
#include "gfx/GraphicsFixture.h"
#include "gfx/ModelMath.h"
#include "platform/raster/RasterVertexBuffer.h"
#include "tools/sampledata/SampleEffects.h"

namespace {

TEST(FxBatch, VerticesAreStoredWhiteWithXNegated) {
    CFxBatch batch;
    batch.Begin(1, 0, nullptr, platform::raster::kTriangleStrip, 0);
    // The colour passed here is not kept: both stored colours are expected to be full white.
    batch.AddVertex(1, 2, 3, 0x12345678, 0.5f, 0.25f);
    const float p[3] = {-7, 8, 9};
    batch.AddVertexV(p, 0, 1, 0);
    ASSERT_EQ(batch.VertexCount(), 2u);
    const LitVertex& v = batch.Vertices()[0];
    EXPECT_EQ(v.x, -1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(v.reserved, 0u);
    EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(v.specular, 0xFFFFFFFFu);
    EXPECT_EQ(v.u, 0.5f);
    EXPECT_EQ(v.v, 0.25f);
    EXPECT_EQ(batch.Vertices()[1].x, 7.0f);
}

// filled is the index count before the append, and fits says whether the whole append is kept.
struct LimitCase {
    const char* name;
    uint32_t filled;
    int size;   // 1, 2 or 3 indices in the append
    bool fits;
};

// The count has to stay below 30000. From 29997, two more make 29999 and fit, while three would
// make 30000 and are dropped. An append is taken whole or not at all: two at 29998 do not leave
// one behind.
TEST(FxBatch, IndexAppendsThatWouldReach30000AreDropped) {
    const LimitCase kCases[] = {
        {"two more at 29997", 29997, 2, true},   {"one more at 29998", 29998, 1, true},
        {"one more at 29999", 29999, 1, false},  {"three more at 29997", 29997, 3, false},
        {"three more at 29996", 29996, 3, true}, {"two more at 29998", 29998, 2, false},
    };
    for (const LimitCase& c : kCases) {
        CFxBatch batch;
        batch.Begin(0, 0, nullptr, platform::raster::kTriangleList, 0);
        for (uint32_t i = 0; i < c.filled; ++i) batch.AddIndex(uint16_t(i));
        ASSERT_EQ(batch.IndexCount(), c.filled) << c.name;
        if (c.size == 1) batch.AddIndex(7);
        if (c.size == 2) batch.AddIndex2(7, 8);
        if (c.size == 3) batch.AddIndex3(7, 8, 9);
        EXPECT_EQ(batch.IndexCount(), c.filled + (c.fits ? uint32_t(c.size) : 0)) << c.name;
    }
}

TEST(FxBatch, TheTenThousandAndFirstVertexIsDropped) {
    CFxBatch batch;
    batch.Begin(0, 0, nullptr, platform::raster::kTriangleList, 0);
    // Vertices may reach 10000 exactly, unlike the indices, which stop at 29999. The last one kept
    // has x 9999, stored as -9999.
    for (int i = 0; i < 10001; ++i) batch.AddVertex(float(i), 0, 0, 0, 0, 0);
    EXPECT_EQ(batch.VertexCount(), 10000u);
    EXPECT_EQ(batch.Vertices()[9999].x, -9999.0f);
    batch.Free();
    // Begin does not bring the storage back after Free, so the additions below have to be ignored
    // instead of written.
    batch.Begin(0, 0, nullptr, platform::raster::kTriangleList, 0);
    batch.AddVertex(1, 1, 1, 0, 0, 0);
    batch.AddIndex(0);
    EXPECT_EQ(batch.VertexCount(), 0u);   // a freed batch takes nothing
    EXPECT_EQ(batch.IndexCount(), 0u);
}

// Drawing through the device: identity transforms, so positions are clip space.
class FxBatchDraw : public GraphicsFixture {
protected:
    void SetUp() override {
        // The base class goes first because the lines below need its device and back buffer.
        GraphicsFixture::SetUp();
        Fill(BackBuffer, 0);
        D3DDevice->SetRenderState(platform::raster::kRsLighting, 0);
        D3DDevice->SetRenderState(platform::raster::kRsZEnable, 0);
        // Negating x reverses a triangle's winding, so with culling on the result would depend on
        // which way each triangle faced.
        D3DDevice->SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullNone);
        for (uint32_t t : {platform::raster::kTransformWorld, platform::raster::kTransformView, platform::raster::kTransformProjection})
            D3DDevice->SetTransform(t, platform::raster::Matrix::Identity());
        // With no texture bound, pixels take the white vertex colour, which reads as 0xFFFF.
        D3DDevice->SetTexture(0, nullptr);
        ASSERT_TRUE(D3DDevice->BeginScene());
    }
    void TearDown() override {
        // The scene opened in SetUp is closed before the base class tears the device down.
        D3DDevice->EndScene();
        GraphicsFixture::TearDown();
    }
    // A triangle in effect space around (cx, cy), clip units.
    static void Triangle(CFxBatch& b, float cx, float cy) {
        // 0.2 clip units across is 64 pixels on the 640-pixel target, and z 0.5 lies inside the
        // depth range.
        b.AddVertex(cx - 0.1f, cy - 0.1f, 0.5f, 0, 0, 0);
        b.AddVertex(cx + 0.1f, cy - 0.1f, 0.5f, 0, 0, 0);
        b.AddVertex(cx, cy + 0.1f, 0.5f, 0, 0, 0);
    }
};

TEST_F(FxBatchDraw, OneFlushDrawsTheBatchWhiteAndMirrored) {
    CFxBatch batch;
    batch.SetDevice(D3DDevice);
    batch.Begin(3, 3, nullptr, platform::raster::kTriangleList, 0);
    Triangle(batch, 0.5f, 0);   // right of centre in effect space
    batch.AddIndex3(0, 1, 2);
    EXPECT_TRUE(batch.Flush());
    // x 0.5 is stored as -0.5, and (1 - 0.5) / 2 * 640 = 160. Without the mirroring the triangle
    // would be at 480.
    EXPECT_EQ(Px(BackBuffer, 160, 240), 0xFFFFu);   // drawn on the left
    EXPECT_EQ(Px(BackBuffer, 480, 240), 0u);
}

TEST_F(FxBatchDraw, IndicesNamingDroppedVerticesDrawOnlyWholeTriangles) {
    CFxBatch batch;
    batch.SetDevice(D3DDevice);
    batch.Begin(0, 0, nullptr, platform::raster::kTriangleList, 0);
    // Padding vertices on a single point cover no pixels; they move the next triangle to the last
    // three places of the array.
    for (int i = 0; i < 9997; ++i) batch.AddVertex(0, 0, 0.5f, 0, 0, 0);
    Triangle(batch, 0.5f, 0);    // vertices 9997..9999
    Triangle(batch, -0.5f, 0);   // dropped: 10000..10002
    batch.AddIndex3(9997, 9998, 9999);
    // This triangle has one dropped corner and the next has three. Neither may be drawn with
    // whatever lies past the stored vertices.
    batch.AddIndex3(9998, 9999, 10000);
    batch.AddIndex3(10000, 10001, 10002);
    ASSERT_EQ(batch.VertexCount(), 10000u);
    batch.Flush();
    EXPECT_EQ(Px(BackBuffer, 160, 240), 0xFFFFu);
    // The whole triangle spans x 128 to 192, so the scan starts just right of it and also covers
    // 480, where the dropped one would have been.
    for (int x = 200; x < 640; x += 8)
        for (int y = 0; y < 480; y += 8) ASSERT_EQ(Px(BackBuffer, x, y), 0u) << x << "," << y;
}

TEST_F(FxBatchDraw, AModelDrawsItsSkinnedSubMeshesThroughTheBatch) {
    CEwsResourcePool pool;
    CEwsScript script;
    CMemFile image;
    image.LoadFromMemory("caster.ews", WriteEws(MakeCasterEws()));
    ASSERT_TRUE(script.LoadImage(image, pool));
    // Loading the script put the model into the pool, which is why it is looked up there and not
    // in the script.
    CEwsModelRes* blade = pool.ModelByName("blade");
    blade->subMeshes[0]->texture = nullptr;
    // The tip bone moves the upper edge 20 units to the effect's +x: 96 pixels to the picture's left.
    blade->bones[1]->current._41 = 20;
    // One effect unit becomes 0.02 clip units, or 6.4 pixels across.
    D3DDevice->SetTransform(platform::raster::kTransformWorld, ToDeviceMatrix(ScaleMatrix(0.02f, 0.02f, 0.02f)));
    CFxBatch batch;
    batch.SetDevice(D3DDevice);
    blade->Draw(&batch);
    EXPECT_EQ(Px(BackBuffer, 320, 236), 0xFFFFu);   // near the grip, at the centre
    EXPECT_EQ(Px(BackBuffer, 200, 60), 0xFFFFu);   // near the tip, moved left
    // The tip would show here if the bone's movement were ignored, and at 440 if x were not
    // mirrored.
    EXPECT_EQ(Px(BackBuffer, 320, 60), 0u);
    EXPECT_EQ(Px(BackBuffer, 440, 60), 0u);
    EXPECT_EQ(Px(BackBuffer, 320, 300), 0u);
}

TEST_F(FxBatchDraw, TheVertexBufferBatchDrawsWhatItWasGiven) {
    CFxVertexBufferBatch vb;
    // Room for four vertices and six indices, which is exactly one quad of two triangles.
    vb.SetUp(4, 6, platform::raster::kTriangleList);
    vb.Create(D3DDevice);
    vb.AddVertex(0, 0, 0, 0, 0, 0);   // not locked: dropped
    ASSERT_TRUE(vb.Begin());
    EXPECT_FALSE(vb.Lock(0, 4, 0));   // already locked
    vb.AddVertex(-0.5f, -0.5f, 0.5f, 0x11223344, 0, 0);
    vb.AddVertex(Vector3{0.5f, -0.5f, 0.5f}, 0, 1, 0);
    vb.AddVertex(-0.5f, 0.5f, 0.5f, 0, 0, 1);
    vb.AddVertex(0.5f, 0.5f, 0.5f, 0, 1, 1);
    vb.AddVertex(0.9f, 0.9f, 0.5f, 0, 1, 1);   // past the vertex capacity
    vb.AddTriangle(0, 1, 2);
    vb.AddTriangle(1, 3, 2);
    vb.AddIndex(3);   // past the index capacity
    vb.AddLine(4, 0); // an index past the vertex capacity
    // The quad is complete by now, so the empty pixel below is due to the lock and not to missing
    // data.
    vb.Draw(D3DDevice);   // locked: nothing
    EXPECT_EQ(Px(BackBuffer, 320, 240), 0u);
    ASSERT_TRUE(vb.Unlock());
    EXPECT_EQ(vb.VerticesWritten(), 4u);
    EXPECT_EQ(vb.IndicesWritten(), 6u);
    LitVertex first;
    // The start of the buffer holds the first vertex added after Begin, which shows that the one
    // added before it took no slot.
    std::memcpy(&first, vb.Buffer()->Data(), sizeof first);
    EXPECT_EQ(first.x, -0.5f);   // not mirrored: this batch writes positions as given
    EXPECT_EQ(first.diffuse, 0xFFFFFFFFu);
    vb.Draw(D3DDevice);
    EXPECT_EQ(Px(BackBuffer, 320, 240), 0xFFFFu);
    EXPECT_EQ(Px(BackBuffer, 10, 10), 0u);
    // 3 + 2 runs past the four vertices. A start of 5 is refused even with a count of 0, while 2 +
    // 2 ends exactly at the capacity and is accepted.
    EXPECT_FALSE(vb.Lock(3, 2, 0));
    EXPECT_FALSE(vb.Lock(5, 0, 0));
    EXPECT_TRUE(vb.Lock(2, 2, 0));
    // Released while the lock taken above is still held; after that Begin fails.
    vb.Release();
    EXPECT_FALSE(vb.Begin());
}

TEST_F(FxBatchDraw, AVertexBufferTriangleNamingNoVertexAddsNone) {
    CFxVertexBufferBatch vb;
    vb.SetUp(4, 5, platform::raster::kTriangleList);
    vb.Create(D3DDevice);
    ASSERT_TRUE(vb.Begin());
    // One bad index refuses the whole triangle: 0 and 1 are not stored either. The same holds for
    // the line below, and 4 is the first index out of range.
    vb.AddTriangle(0, 1, 7);
    vb.AddLine(9, 1);
    vb.AddIndex(4);
    vb.AddTriangle(0, 1, 2);
    // The capacity is checked index by index: 1 and 3 fill the places left after 0, 1, 2, and the
    // final 2 is dropped.
    vb.AddTriangle(1, 3, 2);   // two fit, then the array is full
    vb.Unlock();
    ASSERT_EQ(vb.IndicesWritten(), 5u);
    EXPECT_EQ(vb.Indices()[0], 0);
    EXPECT_EQ(vb.Indices()[4], 3);
}

// ---------------------------------------------------------------------------------------------
// The key clipboard.
void NumberKeys(CEwsBillboardElement& e) {
    for (uint32_t f = 0; f < e.FrameCount(); ++f) {
        // Frame f gets 10 * (f + 1), so a pasted width tells which frame it came from: 30 is frame
        // 2.
        e.KeyAt(f)->halfWidth = int32_t(10 * (f + 1));
        e.KeyAt(f)->state = kEwsKeyFrame;
    }
}

TEST(EwsKeyClipboard, PastesWhatFitsFromTheStartFrame) {
    // first and last are both included. In the first case frames 2 to 4 carry 30, 40 and 50, and
    // pasting at 4 of six leaves room for 30 and 40.
    struct Case {
        const char* name;
        uint32_t frames, first, last, target, start;
        std::vector<int32_t> expect;   // half widths of the target afterwards
    } const kCases[] = {
        {"frames 2 to 4 of six pasted at 4", 6, 2, 4, 6, 4, {0, 0, 0, 0, 30, 40}},
        {"five keys at 8 of ten", 10, 0, 4, 10, 8, {0, 0, 0, 0, 0, 0, 0, 0, 10, 20}},
        {"a range past the end copies what is there", 3, 1, 9, 3, 0, {20, 30, 0}},
        {"an empty range", 4, 3, 2, 4, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : kCases) {
        CEwsBillboardElement source("s", c.frames), target("t", c.target);
        NumberKeys(source);
        CEwsKeyClipboard clip;
        // Copy returns the last frame as it was passed, even when it lies past the end (9 of three
        // frames) or before the first.
        EXPECT_EQ(clip.Copy(&source, int32_t(c.first), int32_t(c.last)), int32_t(c.last)) << c.name;
        // Paste succeeds even when some keys do not fit or the range was empty.
        EXPECT_TRUE(clip.Paste(&target, c.start)) << c.name;
        for (uint32_t f = 0; f < c.target; ++f) EXPECT_EQ(target.KeyAt(f)->halfWidth, c.expect[f]) << c.name << " " << f;
    }
}

TEST(EwsKeyClipboard, KeysOfAnotherKindAreNotPasted) {
    CEwsParticleElement source("p", 3);
    source.KeyAt(1)->rate = 99;
    CEwsTrailElement trail("t", 3);
    CEwsKeyClipboard clip;
    clip.Copy(&source, 0, 2);
    EXPECT_EQ(clip.Count(), 3u);
    // The refused paste leaves the trail's keys alone, so its first key still has a width of 500.
    EXPECT_FALSE(clip.Paste(&trail, 0));
    EXPECT_EQ(trail.KeyAt(0)->width, 500);
    CEwsParticleElement other("q", 3);
    EXPECT_TRUE(clip.Paste(&other, 0));
    EXPECT_EQ(other.KeyAt(1)->rate, 99u);
    // CloneKey refuses in the same way: a key of another kind than the one asked for gives null.
    EXPECT_EQ(CEwsKeyClipboard::CloneKey(kEwsTrail, &source, 0), nullptr);
}

}  // namespace
