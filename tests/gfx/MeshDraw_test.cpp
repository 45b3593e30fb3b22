#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gfx/CBillboard.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "gfx/ModelMath.h"
#include "platform/raster/Raster.h"
#include "tools/formats/GlwWriter.h"
#include "tools/formats/NxaWriter.h"
#include "tools/formats/NxdWriter.h"

namespace {

constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlack = 0;

// A 16 x 16 target whose view and projection are the identity, so a drawn point's x and y are its
// place on the target in -1..1 (y up) and its z the depth.
class MeshDraw : public ::testing::Test {
protected:
    MeshDraw()
        : target(Surface::Create(16, 16, PixelFormat::RGB565)), zbuf(Surface::Create(16, 16, PixelFormat::Z16)),
          dev(std::make_unique<Raster>(target.get(), zbuf.get())) {
        dev->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        dev->SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullNone);
    }

    uint16_t Px(int x, int y) {
        int pitch = 0;
        const uint8_t* p = target->Lock(&pitch);
        uint16_t v = 0;
        std::memcpy(&v, p + y * pitch + x * 2, 2);
        target->Unlock();
        return v;
    }
    // The four quadrant centres: top-left, top-right, bottom-left, bottom-right.
    std::vector<uint16_t> Quadrants() { return {Px(4, 4), Px(12, 4), Px(4, 12), Px(12, 12)}; }

    static std::unique_ptr<Surface> Solid(uint16_t colour) {
        auto t = Surface::Create(1, 1, PixelFormat::RGB565);
        int pitch = 0;
        uint8_t* p = t->Lock(&pitch);
        std::memcpy(p, &colour, 2);
        t->Unlock();
        return t;
    }

    template <class F>
    void InScene(F draw) {
        dev->BeginScene();
        draw();
        dev->EndScene();
    }

    std::unique_ptr<Surface> target, zbuf;
    std::unique_ptr<Raster> dev;
};

// A quad in file space at depth y = 0.5: the mesh matrix shows file x mirrored and file z as height.
void AddQuad(NxdFile& f, int32_t bone, float x0, float x1, float z0, float z1) {
    const int32_t v0 = int32_t(f.vertices.size());
    const float xs[4] = {x0, x1, x0, x1}, zs[4] = {z0, z0, z1, z1};
    for (int i = 0; i < 4; ++i) {
        f.vertices.push_back({bone, {xs[i], 0.5f, zs[i]}});
        f.normals.push_back({bone, {0, 1, 0}});
        f.corners.push_back({v0 + i, v0 + i, 0});
    }
    f.faces.push_back({0, {v0, v0 + 1, v0 + 2}});
    f.faces.push_back({0, {v0 + 1, v0 + 3, v0 + 2}});
}

// One frame moving the named bone one unit along file x, which the mesh matrix shows mirrored:
// a half of the target to the right.
NxaFile MoveAlongFileX(const char* bone) {
    NxaFile move;
    move.frameCount = 1;
    NxaNode node;
    node.name = bone;
    node.positionTrack = 0;
    node.rotationTrack = 1;
    move.nodes = {node};
    NxaTrack pos, rot;
    pos.keys = {{1, 0, 0}};   // stored negated
    rot.keys = {{0, 0, 0}};
    move.tracks = {pos, rot};
    return move;
}

NxdFile TwoQuadFigure() {
    NxdFile f;
    NxdBone root, arm;
    root.name = "Root";
    arm.parent = 0;
    arm.name = "Arm";
    f.bones = {root, arm};
    f.texCoords.push_back({0, 0});
    AddQuad(f, 0, -1, 0, 0, 1);    // top right
    AddQuad(f, 1, 0, 1, -1, 0);    // bottom left
    NxdMaterial a, b;
    a.textureName = "red";
    a.firstFace = 0;
    a.faceCount = 2;
    b.textureName = "green";
    b.firstFace = 2;
    b.faceCount = 2;
    f.materials = {a, b};
    return f;
}

TEST_F(MeshDraw, EachMaterialDrawsWithItsTextureAndFollowsThePose) {
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Parse(WriteNxd(TwoQuadFigure())));
    mesh.BuildDrawBuffers();
    auto red = Solid(kRed), green = Solid(kGreen);
    mesh.Materials()[0].texture = red.get();
    mesh.Materials()[1].texture = green.get();
    InScene([&] { mesh.Draw(dev.get()); });
    EXPECT_EQ(Quadrants(), (std::vector<uint16_t>{kBlack, kRed, kGreen, kBlack}));

    // The arm moves one unit along file x, which the mesh matrix mirrors: it lands bottom right.
    CNxaAnim anim;
    ASSERT_TRUE(anim.Parse(WriteNxa(MoveAlongFileX("Arm"))));
    mesh.ApplyFrame(anim, 0);
    dev->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
    InScene([&] { mesh.Draw(dev.get()); });
    EXPECT_EQ(Quadrants(), (std::vector<uint16_t>{kBlack, kRed, kBlack, kGreen}));
    uint32_t lighting = 0, blend = 1;
    dev->GetRenderState(platform::raster::kRsLighting, &lighting);
    dev->GetRenderState(platform::raster::kRsAlphaBlendEnable, &blend);
    EXPECT_EQ(lighting, 1u);
    EXPECT_EQ(blend, 0u);
}

TEST_F(MeshDraw, PartsDrawWithTheirHostAndEmptyMeshesDrawNothing) {
    CNxdMesh host, part, empty, unbuilt;
    NxdFile body = TwoQuadFigure();
    body.faces.resize(2);
    body.materials.resize(1);
    ASSERT_TRUE(host.Parse(WriteNxd(body)));
    NxdFile arm = TwoQuadFigure();
    arm.materials[0].faceCount = 0;   // only the green quad
    ASSERT_TRUE(part.Parse(WriteNxd(arm)));
    ASSERT_TRUE(unbuilt.Parse(WriteNxd(arm)));
    host.BuildDrawBuffers();
    part.BuildDrawBuffers();
    empty.BuildDrawBuffers();
    auto red = Solid(kRed), green = Solid(kGreen);
    host.Materials()[0].texture = red.get();
    part.Materials()[1].texture = green.get();
    host.AttachPart(&part, 4);   // no such bone on the host: the part keeps its own pose
    InScene([&] {
        host.Draw(dev.get());
        empty.Draw(dev.get());
        unbuilt.Draw(dev.get());
        host.Draw(nullptr);
    });
    EXPECT_EQ(Quadrants(), (std::vector<uint16_t>{kBlack, kRed, kGreen, kBlack}));
}

TEST_F(MeshDraw, APartDrawnAloneIsPosedLikeItsHost) {
    NxdFile hostFile;
    NxdBone spine;
    spine.name = "Spine";
    hostFile.bones = {spine};
    NxdFile partFile;
    NxdBone grip;
    grip.name = "Grip";
    partFile.bones = {grip};
    partFile.texCoords.push_back({0, 0});
    AddQuad(partFile, 0, 0, 1, 0, 1);   // top left while standalone
    NxdMaterial m;
    m.faceCount = 2;
    partFile.materials = {m};
    CNxdMesh host, part;
    ASSERT_TRUE(host.Parse(WriteNxd(hostFile)));
    ASSERT_TRUE(part.Parse(WriteNxd(partFile)));
    host.BuildDrawBuffers();
    part.BuildDrawBuffers();
    auto red = Solid(kRed);
    part.Materials()[0].texture = red.get();
    host.AttachPart(&part, 2);   // the Spine channel
    CNxaAnim anim;
    ASSERT_TRUE(anim.Parse(WriteNxa(MoveAlongFileX("Spine"))));
    host.ApplyFrame(anim, 0);
    InScene([&] { part.DrawPart(dev.get()); });
    EXPECT_EQ(Quadrants(), (std::vector<uint16_t>{kBlack, kRed, kBlack, kBlack}));

    host.DetachPart(2);
    CNxaAnim still;
    part.ApplyFrame(still, 0);   // standalone, it draws in its own pose
    dev->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
    InScene([&] { part.DrawPart(dev.get()); });
    EXPECT_EQ(Quadrants(), (std::vector<uint16_t>{kRed, kBlack, kBlack, kBlack}));

    host.AttachPart(&part, 2);
    dev->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
    InScene([&] { host.DrawAnimated(dev.get(), still); });   // no frames: the bind pose, part included
    EXPECT_EQ(Quadrants(), (std::vector<uint16_t>{kRed, kBlack, kBlack, kBlack}));
}

TEST_F(MeshDraw, GlowBillboardsDrawOnlyWithTheGlowFlag) {
    NxdFile f;
    NxdBone root;
    root.name = "Root";
    f.bones = {root};
    CNxdMesh weapon;
    ASSERT_TRUE(weapon.Parse(WriteNxd(f)));
    weapon.BuildDrawBuffers();
    // a, b, c = (0, 0, -0.5) puts the glow at (0, 0.5, 0) in file space: the middle of the target,
    // at depth 0.5 after the mesh matrix.
    ASSERT_TRUE(weapon.ParseGlow(WriteGlw({{"Root", 0.25f, 0.25f, 0, 0, -0.5f}})));
    auto red = Solid(kRed);
    weapon.SetGlowTexture(red.get());
    InScene([&] { weapon.Draw(dev.get()); });
    EXPECT_EQ(Px(8, 8), kBlack);
    weapon.SetGlowFlag(true);
    InScene([&] { weapon.Draw(dev.get()); });
    EXPECT_EQ(Px(8, 8), kRed);
    EXPECT_EQ(Px(1, 1), kBlack);
}

TEST_F(MeshDraw, BillboardsFaceTheEyeAndRefuseFramesPastTheEnd) {
    auto red = Solid(kRed);
    CBillboard board(false);
    board.SetSize(0.5f, 0.5f, 1);
    board.SetFrameTexture(0, red.get());
    board.SetPosition(0, 0, 0.5f);
    InScene([&] { board.Draw(dev.get(), 1, 0, 0, -10, 0); });
    EXPECT_EQ(Px(8, 8), kBlack);
    InScene([&] { board.Draw(dev.get(), 0, 0, 0, -10, 0); });
    EXPECT_EQ(Px(8, 8), kRed);
    EXPECT_EQ(Px(8, 1), kBlack);
    EXPECT_EQ(Px(8, 5), kRed);
    uint32_t destBlend = 0, zWrite = 0;
    dev->GetRenderState(platform::raster::kRsDestBlend, &destBlend);
    dev->GetRenderState(platform::raster::kRsZWriteEnable, &zWrite);
    EXPECT_EQ(destBlend, uint32_t(platform::raster::kBlendZero));
    EXPECT_EQ(zWrite, 1u);
}

TEST_F(MeshDraw, APulledBillboardKeepsOnlyTheHeightOfItsPosition) {
    CBillboard board(false);
    board.SetSize(10, 10, 1);
    board.SetPosition(1000, 600, 2000);
    board.Draw(dev.get(), 0, 1000, 600, 0, 300);
    const auto& v = board.Vertices();
    EXPECT_NEAR((v[0].x + v[3].x) / 2, 0, 1e-3f);
    EXPECT_NEAR((v[0].y + v[3].y) / 2, 600, 1e-3f);
    EXPECT_NEAR((v[0].z + v[3].z) / 2, -300, 1e-3f);
    EXPECT_NEAR(board.PullOffset().z, -300, 1e-3f);
}

TEST_F(MeshDraw, AnOwningBillboardReleasesItsFrames) {
    CBillboard board(true);
    board.SetSize(1, 1, 2);
    board.SetFrameTexture(0, Solid(kRed).release());
    board.SetFrameTexture(0, Solid(kGreen).release());   // the red one is released here
    board.SetFrameTexture(5, Solid(kGreen).release());   // outside: released at once
    EXPECT_NE(board.FrameTexture(0), nullptr);
    EXPECT_EQ(board.FrameTexture(5), nullptr);
    board.Release();
    board.Release();
    EXPECT_EQ(board.FrameCount(), 0);
}

}  // namespace

namespace {

// A file the loader accepts whose steep triangle carries the depth far outside 0..1 across a span:
// drawing it must neither overflow the depth step nor write outside the view. The 16 x 16 view lies
// in the middle of a 32 x 32 target, whose band around it must stay as cleared.
TEST_F(MeshDraw, ASteepTriangleDrawsWithoutOverflowingTheDepthStep) {
    std::vector<uint8_t> bytes;
    {
        FILE* f = std::fopen(ORVEN_SOURCE_DIR "/fuzz/corpus/nxd_mesh/steep_triangle_depth_overflow", "rb");
        ASSERT_NE(f, nullptr);
        uint8_t buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    CNxdMesh mesh;
    ASSERT_TRUE(mesh.Parse(bytes));
    mesh.BuildDrawBuffers();
    auto red = Solid(kRed);
    for (auto& m : mesh.Materials()) m.texture = red.get();
    constexpr int kSide = 32, kBand = 8, kView = 16;
    auto wide = Surface::Create(kSide, kSide, PixelFormat::RGB565);
    auto wideZ = Surface::Create(kSide, kSide, PixelFormat::Z16);
    Raster wideDev(wide.get(), wideZ.get());
    wideDev.Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
    wideDev.SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullNone);
    wideDev.SetRenderState(platform::raster::kRsZEnable, 1);
    ASSERT_TRUE(wideDev.SetViewport({kBand, kBand, kView, kView, 0, 1}));
    wideDev.BeginScene();
    mesh.Draw(&wideDev);
    wideDev.EndScene();

    auto read = [](Surface& s, int x, int y) {
        int pitch = 0;
        const uint8_t* p = s.Lock(&pitch);
        uint16_t v = 0;
        std::memcpy(&v, p + y * pitch + x * 2, 2);
        s.Unlock();
        return v;
    };
    bool drawn = false;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool inView = x >= kBand && x < kBand + kView && y >= kBand && y < kBand + kView;
            const uint16_t colour = read(*wide, x, y), depth = read(*wideZ, x, y);
            if (inView) {
                drawn = drawn || colour == kRed;
                EXPECT_TRUE(colour == kRed || colour == kBlack) << x << ", " << y << ": " << colour;
            } else {
                EXPECT_EQ(colour, kBlack) << "the band at " << x << ", " << y;
                EXPECT_EQ(depth, 0xFFFF) << "the band's depth at " << x << ", " << y;
            }
        }
    EXPECT_TRUE(drawn) << "the triangle left no pixel";
}

}  // namespace
