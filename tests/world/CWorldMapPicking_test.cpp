// Ground picking: the depth the last frame left under a pixel turned back into a render point, and the
// render point turned into a world position and a 400-unit cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gfx/CCamera.h"
#include "gfx/CMatrix4.h"
#include "gfx/GraphicsFixture.h"
#include "gfx/MatrixUtil.h"
#include "support/RowName.h"
#include "world/CWorldMap.h"
#include "world/MapWithOrigin.h"

namespace {

constexpr float kPi = 3.14159265f;
// The projection is built from these two distances and the expected points are measured with them,
// so a change here moves both sides of the checks together.
constexpr float kNear = 100.0f, kFar = 200000.0f;

struct ConversionCase {
    const char* name;
    int32_t originX, originZ;
    Vector3 render;
    Vector3 world, cell;
};

// World x is originX + render x, and world z is originZ - render z. In the mirrored row 4800 -
// (-1300) = 6100, and 6100 / 400 = 15.25 gives cell 15, while x of 2400 is an exact multiple and
// lands in cell 5, not 6. The last row tells truncation from flooring: -300 / 400 = -0.75 becomes
// 0, where flooring would give -1.
const ConversionCase kConversions[] = {
    // 28000 is an exact multiple of 400: the product with the float 0.0025 lies just below 70.
    {"an exact multiple of 400 falls into the cell below", 12000, 30000, {1000, 0, 2000}, {13000, 0, 28000}, {32, 0, 69}},
    {"x of 400.0 is still cell 0", 0, 0, {400.0f, 0, -400.0f}, {400.0f, 0, 400.0f}, {0, 0, 0}},
    {"x of 400.01 is cell 1", 0, 0, {400.01f, 0, -400.01f}, {400.01f, 0, 400.01f}, {1, 0, 1}},
    {"x of 399.9 is cell 0", 0, 0, {399.9f, 0, 0}, {399.9f, 0, 0}, {0, 0, 0}},
    {"the height of the point is ignored", 12000, 30000, {1000, 777, 2000}, {13000, 0, 28000}, {32, 0, 69}},
    {"z is mirrored about the origin", 2400, 4800, {0, 0, -1300}, {2400, 0, 6100}, {5, 0, 15}},
    {"a point before the region truncates toward zero", 0, 0, {-300, 0, 300}, {-300, 0, -300}, {0, 0, 0}},
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesWorldPositionAndCell) {
    const ConversionCase& c = GetParam();
    MapWithOrigin m(c.originX, c.originZ);
    // The expected values hold only at the row's origin, so a map that could not be brought there
    // ends the test before any conversion is compared.
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.map.OriginX(), c.originX);
    ASSERT_EQ(m.map.OriginZ(), c.originZ);
    // Starting at -1 makes a component that is left unwritten show up, above all y, which has to
    // be set to 0 whatever height goes in.
    Vector3 world{-1, -1, -1}, cell{-1, -1, -1};
    EXPECT_EQ(m.map.ViewToWorld(&world, c.render.x, c.render.y, c.render.z), &world);
    EXPECT_EQ(m.map.ViewToGridCell(&cell, c.render.x, c.render.y, c.render.z), &cell);
    EXPECT_FLOAT_EQ(world.x, c.world.x);
    EXPECT_EQ(world.y, 0.0f);
    EXPECT_FLOAT_EQ(world.z, c.world.z);
    // Cells are whole numbers and are compared exactly; the world position above gets float
    // tolerance because rows such as 400.01 are not exact in binary.
    EXPECT_EQ(cell.x, c.cell.x);
    EXPECT_EQ(cell.y, 0.0f);
    EXPECT_EQ(cell.z, c.cell.z);
}

INSTANTIATE_TEST_SUITE_P(Picking, Conversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return RowName(info.param.name); });

// The game's projection and a camera looking down at the ground as the game scene places it.
class Unproject : public GraphicsFixture {
protected:
    // The base SetUp has to run first, because the transforms and the clear go through its device.
    // Unprojecting depends on the view and projection set here, so both must be in place before a
    // test asks for a point.
    void SetUp() override {
        GraphicsFixture::SetUp();
        CMatrix4 view, projection;
        ASSERT_TRUE(BuildViewMatrix(&view, &eye, &target, &up));
        ASSERT_TRUE(BuildProjectionMatrix(&projection, kPi / 6, 0.75f, kNear, kFar));
        D3DDevice->SetTransform(platform::raster::kTransformView, ToRasterMatrix(view));
        D3DDevice->SetTransform(platform::raster::kTransformProjection, ToRasterMatrix(projection));
        // Every pixel starts at the far depth, so a test's result can depend only on the pixels it
        // writes itself.
        D3DDevice->Clear(0, nullptr, platform::raster::kClearZBuffer, 0, 1.0f);
    }
    void PutDepth(int x, int y, uint16_t depth) { Put(ZBufferSurface, x, y, depth); }
    // The point `distance` units from the eye along the line of sight.
    Vector3 Ahead(float distance) const {
        // The eye-to-target vector is scaled to length 1 and then to `distance`, so eye and target
        // must differ. A distance along this line equals the depth in front of the camera only at
        // the centre of the screen, which is why Ahead serves just the centre checks.
        const float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
        const float n = std::sqrt(dx * dx + dy * dy + dz * dz);
        return {eye.x + dx / n * distance, eye.y + dy / n * distance, eye.z + dz / n * distance};
    }
    static void ExpectNear(const Vector3& got, const Vector3& want, float tolerance, const char* what) {
        EXPECT_NEAR(got.x, want.x, tolerance) << what;
        EXPECT_NEAR(got.y, want.y, tolerance) << what;
        EXPECT_NEAR(got.z, want.z, tolerance) << what;
    }

    Vector3 eye{2215, 2505, -2640}, target{0, 0, 0}, up{0, 1, 0};
    CWorldMap map;
};

TEST_F(Unproject, DepthZeroAtTheCentreIsOnTheNearPlaneStraightAhead) {
    // Pixel (320, 240) is the middle of the 640 by 480 back buffer, so its ray is the line of
    // sight, and depth 0 puts the point kNear = 100 units from the eye.
    PutDepth(320, 240, 0);
    Vector3 p;
    EXPECT_EQ(map.UnprojectScreenPoint(&p, 320, 240), &p);
    ExpectNear(p, Ahead(kNear), 0.05f, "near plane");
}

TEST_F(Unproject, PointGoesBackToItsPixelAtItsDepth) {
    // Any depth at any pixel: the answer projects onto that pixel, at that depth.
    struct Probe { int x, y; uint16_t depth; };
    const Probe probes[] = {{100, 50, 60000}, {600, 400, 64000}, {320, 10, 65000}, {5, 470, 30000}};
    for (const Probe& probe : probes) {
        PutDepth(probe.x, probe.y, probe.depth);
        Vector3 p;
        map.UnprojectScreenPoint(&p, probe.x, probe.y);
        // Projecting the answer forward again makes this a round trip: no expected render point
        // has to be worked out by hand, and one pixel of slack covers the rounding.
        const ScreenPoint s = ProjectToScreen(p.x, p.y, p.z);
        EXPECT_NEAR(s.x, float(probe.x), 1.0f) << probe.x << "," << probe.y;
        EXPECT_NEAR(s.y, float(probe.y), 1.0f) << probe.x << "," << probe.y;
        EXPECT_EQ(s.visible, 1.0f);
    }
}

TEST_F(Unproject, PointOutsideTheBackBufferReadsTheNearestEdgePixel) {
    struct Outside { int x, y, edgeX, edgeY; };
    // Each axis is clamped on its own: (700, -5) moves on both, to (639, 0), while (200, 480) is
    // one row too low and moves only in y, to 479.
    const Outside rows[] = {{700, -5, 639, 0}, {-40, 300, 0, 300}, {200, 480, 200, 479}, {640, 9999, 639, 479}};
    for (const Outside& r : rows) {
        // Clearing for each row leaves its edge pixel as the only one at 50000, so a depth read
        // from any other pixel gives a different point.
        D3DDevice->Clear(0, nullptr, platform::raster::kClearZBuffer, 0, 1.0f);
        PutDepth(r.edgeX, r.edgeY, 50000);
        Vector3 outside, edge;
        map.UnprojectScreenPoint(&outside, r.x, r.y);
        map.UnprojectScreenPoint(&edge, r.edgeX, r.edgeY);
        // Exact equality is right here, because after clamping both calls work from the same pixel
        // and depth. It also shows that the ray itself goes through the edge pixel, not just the
        // depth lookup.
        EXPECT_EQ(outside.x, edge.x) << r.x << "," << r.y;
        EXPECT_EQ(outside.y, edge.y) << r.x << "," << r.y;
        EXPECT_EQ(outside.z, edge.z) << r.x << "," << r.y;
    }
}

TEST_F(Unproject, UnreadableDepthGivesTheFarPlaneAtTheCentre) {
    PutDepth(10, 10, 0);   // what a working lock would read: the near plane at that pixel
    int pitch = 0;
    ASSERT_NE(ZBufferSurface->Lock(&pitch), nullptr);   // someone else holds the lock
    // The odd starting values make sure that a failed read still writes an answer.
    Vector3 p{1, 2, 3};
    map.UnprojectScreenPoint(&p, 10, 10);
    ZBufferSurface->Unlock();
    // The answer drops the asked pixel (10, 10) and lies on the line of sight. The tolerance is
    // 200000 x 0.002 = 400 units.
    ExpectNear(p, Ahead(kFar), kFar * 2e-3f, "far plane");
}

}  // namespace
