/*
 * Checks the trail ribbon, a list of points with the newest in front, from its sizing to the strip
 * it hands to the batch. SetSegments fixes the number of points, and each Advance pushes the
 * emitter's position at index 0 while the older points move back and step their width and colour
 * towards the end values. Draw then turns each point into two vertices and runs the strip out and
 * back. The tests read the points directly, or the batch after Draw, and need no device.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/EffectRig.h"
#include "effects/fx/CFxBatch.h"
#include "effects/fx/CFxRibbon.h"

namespace {

TEST(FxRibbon, SetSegmentsSizesTheListAndTheStripZeroFilled) {
    CFxRibbon r;
    r.SetSegments(4);
    EXPECT_EQ(r.Points().size(), 4u);
    EXPECT_EQ(r.VertexCount(), 8u);
    // n points give 2n vertices and 4n - 2 indices: 2n on the way out and 2n - 2 on the way back,
    // so 14 for four.
    EXPECT_EQ(r.IndexCount(), 14u);
    for (const RibbonPoint& p : r.Points()) {
        EXPECT_EQ(p.width, 0);
        EXPECT_EQ(p.alpha, 0);
        EXPECT_EQ(p.position[0], 0);
    }
    // 259 does not fit in a byte and wraps to 3.
    r.SetSegments(256 + 3);   // kept as a byte
    EXPECT_EQ(r.Segments(), 3);
    EXPECT_EQ(r.Points().size(), 3u);
}

// step is the width change per advance and oldest is the width of the last point after nine of
// them.
struct WidthCase {
    const char* name;
    int32_t start, end;
    int32_t step, oldest;
};
// Ten points have nine gaps: (0 - 500) / 9 is -55.6, cut to -55, and 500 - 9 * 55 leaves 5. In the
// last case the difference is 4294967295, which a 32-bit subtraction could not hold.
const WidthCase kWidthCases[] = {
    {"500 to 0 steps by -55 and leaves the oldest point at 5", 500, 0, -55, 5},
    {"500 to 300 steps by -22 and leaves the oldest at 302", 500, 300, -22, 302},
    {"widths at the ends of the integer range step without overflow", INT32_MIN, INT32_MAX, 477218588, 2147483644},
};

class RibbonWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(RibbonWidth, TheStepIsTruncatedTowardZero) {
    const WidthCase& c = GetParam();
    CFxRibbon r;
    r.SetSegments(10);
    r.startWidth = c.start;
    r.endWidth = c.end;
    const CMatrix4 m = At(0, 0, 0);
    // Ten advances fill the ten points, so the first one pushed has reached index 9 and taken nine
    // steps.
    for (int i = 0; i < 10; ++i) r.Advance(&m);
    EXPECT_EQ(r.Points()[0].widthStep, c.step);
    EXPECT_EQ(r.Points()[0].width, c.start);
    EXPECT_EQ(r.Points()[9].width, c.oldest);
}

INSTANTIATE_TEST_SUITE_P(Cases, RibbonWidth, ::testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(FxRibbon, AdvancePushesTheEmitterAtTheFrontAndShiftsTheRestBack) {
    CFxRibbon r;
    r.SetSegments(3);
    r.axis[0] = 1;
    CMatrix4 m = At(10, 20, 30);
    m._11 = 0;   // the axis turned onto +y by the emitter's rotation
    // The axis (1, 0, 0) times this matrix gives its first row, (0, 2, 0). The expected 2 shows
    // that the direction keeps its length.
    m._12 = 2;
    r.Advance(&m);
    const CMatrix4 next = At(40, 50, 60);
    r.Advance(&next);
    EXPECT_EQ(r.Points()[0].position[0], 40);
    EXPECT_EQ(r.Points()[1].position[2], 30);
    // The second advance used an unrotated matrix, so a point keeps the direction it was pushed
    // with.
    EXPECT_EQ(r.Points()[1].direction[1], 2);
    EXPECT_EQ(r.Points()[1].direction[0], 0);
    EXPECT_EQ(r.Points()[0].alpha, 255);
}

TEST(FxRibbon, FewerThanThreePointsAreNeverAdvanced) {
    CFxRibbon r;
    r.SetSegments(2);
    const CMatrix4 m = At(1, 2, 3);
    r.Advance(&m);
    EXPECT_EQ(r.Points()[0].position[0], 0);
}

// Points pushed under 4 segments step over 3 advances; once the ribbon holds 10 they age further,
// and their colours stop at 0.
TEST(FxRibbon, ColoursNeverFallBelowZero) {
    CFxRibbon r;
    r.SetSegments(4);
    // Over three advances blue falls by 240 / 3 = 80 each time. Nine advances at that rate would
    // reach -480 without the floor at 0.
    r.startColour = 0xFF30A0F0;
    r.endColour = 0xFF000000;
    const CMatrix4 m = At(0, 0, 0);
    for (int i = 0; i < 4; ++i) r.Advance(&m);
    r.SetSegments(10);
    // Four advances before and six after make ten, so index 9 holds the very first point.
    for (int i = 0; i < 6; ++i) r.Advance(&m);
    for (size_t k = 0; k < r.Points().size(); ++k) {
        const RibbonPoint& p = r.Points()[k];
        for (float c : {p.alpha, p.red, p.green, p.blue}) EXPECT_GE(c, 0.0f) << k;
    }
    EXPECT_EQ(r.Points()[9].alpha, 0);
    EXPECT_EQ(r.Points()[9].blue, 0);
}

TEST(FxRibbon, RedFallsAndBlueRisesByANinthEachAdvance) {
    CFxRibbon r;
    r.SetSegments(10);
    r.startColour = 0xFFFF0000;
    r.endColour = 0xFF0000FF;
    const CMatrix4 m = At(0, 0, 0);
    r.Advance(&m);
    r.Advance(&m);
    EXPECT_FLOAT_EQ(r.Points()[1].red, 255 - 255.0f / 9);
    EXPECT_FLOAT_EQ(r.Points()[1].blue, 255.0f / 9);
    // Both colours have full alpha, yet alpha falls by a ninth as well: the ribbon fades out
    // whatever alpha endColour holds.
    EXPECT_FLOAT_EQ(r.Points()[1].alpha, 255 - 255.0f / 9);
}

struct IndexCase {
    const char* name;
    int segments;
    std::vector<uint16_t> indices;
};
// Point k owns vertices 2k and 2k + 1. The way back repeats the pairs in reverse from the last but
// one, which turns the winding round and shows the other face.
const IndexCase kIndexCases[] = {
    {"3 segments run out and back", 3, {0, 1, 2, 3, 4, 5, 2, 3, 0, 1}},
    {"4 segments run out and back", 4, {0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 2, 3, 0, 1}},
    {"2 segments", 2, {0, 1, 2, 3, 0, 1}},
};

class RibbonIndices : public ::testing::TestWithParam<IndexCase> {};

TEST_P(RibbonIndices, TheStripCoversBothFaces) {
    const IndexCase& c = GetParam();
    CFxRibbon r;
    r.SetSegments(c.segments);
    CFxBatch batch;
    r.Draw(&batch);
    // 5 is the triangle strip.
    EXPECT_EQ(batch.PrimitiveType(), 5u);
    EXPECT_EQ(batch.VertexCount(), uint32_t(2 * c.segments));
    EXPECT_EQ(std::vector<uint16_t>(batch.Indices(), batch.Indices() + batch.IndexCount()), c.indices);
}

INSTANTIATE_TEST_SUITE_P(Cases, RibbonIndices, ::testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(FxRibbon, EachPointGivesItsEdgeThenItsPositionAlongTheStrip) {
    CFxRibbon r;
    r.SetSegments(3);
    r.axis[1] = 1;
    r.startWidth = 50;
    const CMatrix4 m = At(10, 0, 0);
    r.Advance(&m);
    CFxBatch batch;
    r.Draw(&batch);
    const LitVertex* v = batch.Vertices();
    // The first vertex is the position plus the axis times the width, (10, 50, 0) before
    // mirroring; the second is the position itself.
    EXPECT_EQ(v[0].x, -10);   // the batch mirrors x
    EXPECT_EQ(v[0].y, 50);
    EXPECT_EQ(v[0].v, 0);
    EXPECT_EQ(v[1].y, 0);
    EXPECT_EQ(v[1].v, 1);
    // u runs from 0 to 1 over the points, so the middle one of three gets 0.5.
    EXPECT_EQ(v[2].u, 0.5f);
    EXPECT_EQ(v[4].u, 1.0f);
}

TEST(FxRibbon, ASinglePointDrawsNothing) {
    CFxRibbon r;
    r.SetSegments(1);
    CFxBatch batch;
    // The batch starts with a list type and one vertex, so a Draw that began a strip of its own
    // would change both.
    batch.Begin(0, 0, nullptr, 4, 0);
    batch.AddVertex(0, 0, 0, 0, 0, 0);
    r.Draw(&batch);
    EXPECT_EQ(batch.PrimitiveType(), 4u);
    EXPECT_EQ(batch.VertexCount(), 1u);
}

}  // namespace

namespace {

// Until the list has filled, the strip ends at its oldest pushed point instead of running to the
// zero-filled ones at the origin.
TEST(FxRibbon, PointsNotYetPushedFoldOntoTheOldestPushedPoint) {
    CFxRibbon r;
    r.SetSegments(4);
    r.axis[1] = 1;
    r.startWidth = 50;
    const CMatrix4 m = At(100, 0, 0);
    r.Advance(&m);
    CFxBatch batch;
    r.Draw(&batch);
    ASSERT_EQ(batch.VertexCount(), 8u);
    EXPECT_EQ(batch.Vertices()[0].y, 50);
    // Vertex 0 is the edge of the pushed point and vertex 1 its position. The other six, edges
    // included, fall onto that position, so their triangles have no area.
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(batch.Vertices()[i].x, -100) << i;
        EXPECT_EQ(batch.Vertices()[i].y, 0) << i;
    }
    EXPECT_EQ(r.Points()[1].position[0], 0);   // the points themselves stay zero-filled
}

}  // namespace
