/*
 * Checks the name colours a character gets from fame and player kills, then the labels Draw2D puts
 * over it: health bar, name, guild line, balloon and mark. The drawing tests share a fixture that
 * paints flat-coloured label art, sets the scene's option switches and reads pixels back from the
 * back buffer. Positions are therefore exact, and a test that draws more than once has to clear
 * the buffer between pictures it compares. Time comes from the fixture's own tick, so a balloon's
 * end is tested without waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CharRecord.h"
#include "gfx/CMatrix4.h"
#include "gfx/GraphicsFixture.h"
#include "gfx/ModelMath.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "world/CCharacter.h"
#include "world/SceneRecorder.h"

namespace {

// Red sits in the lowest byte: Rgb(17, 240, 196) is 0xC4F011. Swapping the shifts would leave
// white and black unchanged and break only the unequal colours.
constexpr platform::text::Colour Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

struct ColourCase {
    const char* name;
    int32_t fame;
    int32_t pk;
    platform::text::Colour colour;
    bool background;
    // Compared only when background is true; the other rows leave it 0.
    platform::text::Colour backgroundColour;
};
// The rows at 101502055 and 101502056 sit on either side of one grade boundary, so an off-by-one
// in the fame comparison fails one of them. The background columns depend on fame alone, which is
// why the player killer's row still expects one.
const ColourCase kColourCases[] = {
    {"a negative fame is black", -5, 0, Rgb(0, 0, 0), true, Rgb(255, 0, 0)},
    {"no fame is white", 0, 0, Rgb(255, 255, 255), false, 0},
    {"the first grade", 993, 0, Rgb(17, 240, 196), false, 0},
    {"just below a background", 101502055, 0, Rgb(240, 200, 128), false, 0},
    {"the first background", 101502056, 0, Rgb(237, 171, 28), true, Rgb(141, 36, 88)},
    {"the top row", 775802843, 0, Rgb(248, 228, 88), true, Rgb(255, 0, 0)},
    {"the highest fame", 2147483647, 0, Rgb(248, 228, 88), true, Rgb(255, 0, 0)},
    {"a player killer is red whatever the fame", 101502056, 5, Rgb(255, 0, 0), true, Rgb(141, 36, 88)},
};

TEST(NameColour, FollowsFameAndTurnsRedForPlayerKillers) {
    for (const ColourCase& c : kColourCases) {
        CCharacter ch;
        ch.record.fame = c.fame;
        ch.record.pkValue = c.pk;
        EXPECT_EQ(ch.GetNameColour(1), c.colour) << c.name;
        // With argument 0 the answer is 0 whatever the fame or kills, including for the rows that
        // are coloured with argument 1.
        EXPECT_EQ(ch.GetNameColour(0), 0u) << c.name;
        platform::text::Colour bg = 0x123456;
        EXPECT_EQ(GetFameNameColour(c.fame, &bg) != 0, c.background) << c.name;
        if (c.background) {
            EXPECT_EQ(bg, c.backgroundColour) << c.name;
        }
    }
}

// The back buffer with a projection that maps render units to pixels around the screen's centre,
// the label art, and a font.
class Overlay : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // Screen space runs from -1 to 1 over 640 by 480 pixels, so dividing by half of each size
        // makes one render unit one pixel, with y pointing up.
        CMatrix4 projection = ScaleMatrix(1.0f / 320.0f, 1.0f / 240.0f, 1.0f);
        D3DDevice->SetTransform(platform::raster::kTransformView, ToRasterMatrix(kIdentityMatrix));
        D3DDevice->SetTransform(platform::raster::kTransformProjection, ToRasterMatrix(projection));
        sheet = CreateTexture(640, 256);
        // Everything outside the three blocks is 0, like the cleared back buffer, so a label cut
        // from the wrong place in the sheet shows up as missing pixels in the counts.
        Fill(sheet.get(), 0);
        FillRect(sheet.get(), {572, 210, 614, 216}, kFrame);
        FillRect(sheet.get(), {572, 90, 611, 93}, kFill);
        FillRect(sheet.get(), {287, 23, 303, 39}, kMark);
        scene.barImage = sheet.get();
        scene.markImage = sheet.get();
        scene.font = platform::text::CreateFont(12, 6, 100, "돋움");
        Fill(BackBuffer, 0);
        // The hook reads the fixture's tick at each call, so a test moves time by assigning it.
        platform::sys::SetTickCountHook([this] { return tick; });
    }
    void TearDown() override {
        // The hook captured this fixture, so it has to go before the object does; a later call
        // would read a destroyed tick.
        platform::sys::SetTickCountHook({});
        GraphicsFixture::TearDown();
    }
    static void FillRect(Surface* s, Rect r, uint16_t v) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) Put(s, x, y, v);
    }
    // A character whose label anchor is pixel (x, y): no body and no kind, so only the lift counts.
    static void Place(CCharacter& c, int x, int y) {
        // The 100 is the lift that drawing adds back. For pixel (300, 200) the position is (-20,
        // -60); lifted it is (-20, 40), which lands on 320 - 20 = 300 and 240 - 40 = 200.
        c.worldPos = Vector3{float(x - 320), float(240 - y) - 100.0f, 0.0f};
        c.record.SetName("Hong");
    }
    int Count(Rect r, uint16_t v) const {
        int n = 0;
        // The rectangle is cut to the screen first, so callers may pass boxes that reach past its
        // edges.
        for (int y = std::max(0, r.top); y < std::min(480, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(640, r.right); ++x) n += Px(BackBuffer, x, y) == v;
        return n;
    }
    int NonZero() const {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += Px(BackBuffer, x, y) != 0;
        return n;
    }
    int NameHeight(const std::string& s) const {
        platform::text::DeviceContext dc;
        dc.font = scene.font;
        platform::text::Rect r{0, 0, 120, 0};
        // DT_CALCRECT only measures: it grows the rectangle's bottom to fit the text wrapped at
        // 120 pixels, the width of the name's box, and draws nothing.
        platform::text::DrawText(dc, s.c_str(), -1, &r, platform::text::DT_WORDBREAK | platform::text::DT_CENTER | platform::text::DT_CALCRECT);
        return r.bottom - r.top;
    }

    // Three different non-zero values, so a pixel tells which piece of art it came from.
    static constexpr uint16_t kFrame = 0x1234, kFill = 0x0F0F, kMark = 0x7BEF;
    Texture sheet;
    SceneRecorder scene;
    uint32_t tick = 0;
};

struct BarCase {
    const char* name;
    bool local;
    int32_t hp, hpMax;
    int fill;   // pixels of fill in its row, -1 for no bar at all
};
// The fill is 39 * hp / hpMax, cut down to whole pixels and held between 0 and 39: 50 of 100 gives
// 19.5, so 19, and 30 of 40 gives 29.25, so 29. For 2000000000 of 1 the product is 78000000000,
// far past a 32-bit int, so the limit must be applied before narrowing.
const BarCase kBarCases[] = {
    {"half life is 19 pixels", true, 50, 100, 19},
    {"full life is 39", true, 100, 100, 39},
    {"more than the maximum stays 39", true, 300, 100, 39},
    {"a life past what the share can hold in an int stays 39", true, 2000000000, 1, 39},
    {"a maximum of 0 draws the frame only", true, 10, 0, 0},
    {"a negative life is empty", true, -4, 100, 0},
    {"a party member's life from the party", false, 30, 40, 29},
};

TEST_F(Overlay, HealthBarsShowTheFrameAndTheShareOfLife) {
    for (const BarCase& b : kBarCases) {
        Fill(BackBuffer, 0);
        CCharacter c;
        Place(c, 300, 200);
        scene.options[4] = 1;
        if (b.local) {
            c.isLocal = 1;
            c.record.hp = b.hp;
            c.record.hpMax = b.hpMax;
        } else {
            // For a party member the life comes from the scene's party entry with the same id; the
            // character's own record is left unset here.
            c.id = 9;
            c.partyMember = 1;
            scene.partyId = 9;
            scene.partyHp = b.hp;
            scene.partyHpMax = b.hpMax;
        }
        c.Draw2D();
        // The frame is 42 by 6 pixels from (x - 21, y + 1); these are its top left and bottom
        // right corners.
        EXPECT_EQ(Px(BackBuffer, 300 - 21, 201), kFrame) << b.name;
        EXPECT_EQ(Px(BackBuffer, 300 - 21 + 41, 201 + 5), kFrame) << b.name;
        EXPECT_EQ(Count({300 - 19, 203, 300 - 19 + 39, 204}, kFill), b.fill) << b.name;
        // Three rows of fill and none elsewhere. The frame's art is solid, so the fill must be
        // drawn after it to be seen.
        EXPECT_EQ(Count({0, 0, 640, 480}, kFill), b.fill * 3) << b.name;
    }
}

TEST_F(Overlay, AnotherPlayerOutsideThePartyHasNoBar) {
    CCharacter c;
    Place(c, 300, 200);
    c.id = 9;
    c.partyMember = 1;
    scene.partyId = 10;
    c.Draw2D();
    EXPECT_EQ(NonZero(), 0);
}

TEST_F(Overlay, BarsAndMarksAtTheEdgeAreCutToTheScreen) {
    CCharacter c;
    Place(c, 0, 420);   // the frame starts 21 pixels left of the screen
    c.isLocal = 1;
    c.record.hp = c.record.hpMax = 10;
    scene.options[4] = 1;
    c.Draw2D();
    EXPECT_EQ(Px(BackBuffer, 0, 421), kFrame) << "the part on screen is drawn";
    EXPECT_EQ(Count({0, 421, 640, 422}, kFrame), 21) << "from the screen's left edge to the frame's end";
    // The fill runs from x = -19 to 19, which leaves 20 columns on screen in each of its 3 rows.
    EXPECT_EQ(Count({0, 0, 640, 480}, kFill), 20 * 3) << "the fill too, from its 20th pixel on";
    // A plain return instead of a skip, because the bar checks above have already run without
    // needing a font.
    if (platform::text::FontCellHeight(scene.font) == 0) return;
    Fill(BackBuffer, 0);
    CCharacter marked;
    Place(marked, 50, 420);   // the name's box starts 10 pixels left of the screen
    marked.pkMode = 2;
    marked.Draw2D();
    // The 16 by 16 mark starts at 50 - 60 = -10, so 6 of its columns remain.
    EXPECT_EQ(Count({0, 0, 640, 480}, kMark), 6 * 16);
}

TEST_F(Overlay, TheNameLineTakesItsFameColourAndBackground) {
    if (platform::text::FontCellHeight(scene.font) == 0) GTEST_SKIP() << "no font";
    struct Row { const char* name; int32_t fame, pk; platform::text::Colour ink; bool background; platform::text::Colour paper; };
    const Row kRows[] = {
        {"fame below the backgrounds: transparent", 101502055, 0, Rgb(240, 200, 128), false, Rgb(141, 36, 88)},
        {"the first background grade: opaque", 101502056, 0, Rgb(237, 171, 28), true, Rgb(141, 36, 88)},
        {"a player killer: red on transparent", 101502056, 5, Rgb(255, 0, 0), false, Rgb(141, 36, 88)},
    };
    scene.options[3] = 1;
    for (const Row& r : kRows) {
        Fill(BackBuffer, 0);
        CCharacter c;
        Place(c, 320, 300);
        c.record.fame = r.fame;
        c.record.pkValue = r.pk;
        c.Draw2D();
        const int n = NameHeight("[Hong]");
        // The name's box is 120 pixels wide, centred on the anchor, and its bottom edge is the
        // anchor's row.
        const Rect box{260, 300 - n, 380, 300};
        EXPECT_GT(Count(box, platform::text::PixelOf(r.ink, platform::text::kRgb565)), 0) << r.name;
        EXPECT_EQ(Count(box, platform::text::PixelOf(r.paper, platform::text::kRgb565)) > 0, r.background) << r.name;
        // Each pixel must be exactly bare, ink or paper, so this also fails on blended glyph edges
        // or on paper behind a transparent name.
        EXPECT_EQ(Count(box, 0) + Count(box, platform::text::PixelOf(r.ink, platform::text::kRgb565)) +
                      (r.background ? Count(box, platform::text::PixelOf(r.paper, platform::text::kRgb565)) : 0),
                  120 * n)
            << r.name << ": nothing else in the box";
        EXPECT_EQ(NonZero(), 120 * n - Count(box, 0)) << r.name << ": nothing outside it";
    }
}

TEST_F(Overlay, AGuildLineStandsUnderTheName) {
    if (platform::text::FontCellHeight(scene.font) == 0) GTEST_SKIP() << "no font";
    CCharacter c;
    Place(c, 320, 300);
    c.record.SetGuildName("Blue");
    c.record.guildRank = 12;
    scene.options[3] = scene.options[6] = 1;
    c.Draw2D();
    // The literal is split because a hex escape takes in every hex digit after it, and the B of
    // Blue is one.
    const int g = NameHeight("\xA3\xDB" "Blue-R12\xA3\xDD");
    EXPECT_GT(Count({0, 300 - g, 640, 300}, platform::text::PixelOf(0xFFFFFF, platform::text::kRgb565)), 0) << "the guild line";
    // The guild line takes the rows just above the anchor and pushes the name up by its own height
    // g.
    EXPECT_GT(Count({260, 300 - g - 12, 380, 300 - g}, platform::text::PixelOf(0xFFFFFF, platform::text::kRgb565)), 0) << "the name";
}

TEST_F(Overlay, ABalloonLastsTenSecondsAndItsLastFrameShowsNoLabels) {
    if (platform::text::FontCellHeight(scene.font) == 0) GTEST_SKIP() << "no font";
    CCharacter c;
    Place(c, 320, 300);
    c.pkMode = 2;
    c.balloonText = "hello";
    c.balloonTick = 1000;
    scene.options[2] = scene.options[3] = 1;
    const uint16_t white = platform::text::PixelOf(0xFFFFFF, platform::text::kRgb565);

    // Exactly 10000 ms after balloonTick, the last tick at which the text is still kept; one more
    // ends it.
    tick = 11000;
    c.Draw2D();
    EXPECT_EQ(c.balloonText, "hello") << "shown until t + 10000 ms";
    EXPECT_GT(Count({260, 0, 380, 300}, white), 0);

    Fill(BackBuffer, 0);
    tick = 11001;
    c.Draw2D();
    EXPECT_TRUE(c.balloonText.empty()) << "gone on the first frame after";
    EXPECT_EQ(NonZero(), 0) << "and on that frame no name and no mark";

    // Same tick and no clearing: the buffer was just found empty, and the text is gone, so the
    // labels are drawn normally.
    c.Draw2D();
    EXPECT_GT(Count({260, 0, 380, 300}, white), 0) << "the next frame has its name again";
    EXPECT_GT(Count({0, 0, 640, 480}, kMark), 0);
}

TEST_F(Overlay, TheMarkStandsWhereTheNameWouldBeEvenWhenTheNameIsHidden) {
    if (platform::text::FontCellHeight(scene.font) == 0) GTEST_SKIP() << "no font";
    CCharacter c;
    Place(c, 320, 300);
    c.pkMode = 2;
    c.Draw2D();
    const int n = NameHeight("[Hong]");
    // The name option is off, yet the mark's place still depends on the measured height n of the
    // name: its corner is the top left of the box the name would fill.
    EXPECT_EQ(Count({260, 300 - n, 276, 300 - n + 16}, kMark), 256);
    EXPECT_EQ(NonZero(), 256);
}

TEST_F(Overlay, ADyingCharactersLabelsSinkWithTheBody) {
    CCharacter standing, dying;
    CharRecord kind;
    kind.labelHeight = 50;
    for (CCharacter* c : {&standing, &dying}) {
        Place(*c, 300, 200);
        c->kindRecord = &kind;
        c->isLocal = 1;
        c->record.hp = c->record.hpMax = 10;
    }
    // Action 4 drops the kind's labelHeight from the anchor, so the frame's top row moves from 151
    // for the standing character to 201.
    dying.action = 4;
    scene.options[4] = 1;
    standing.Draw2D();
    EXPECT_EQ(Px(BackBuffer, 300 - 21, 201 - 50), kFrame) << "the kind's height lifts a standing one";
    Fill(BackBuffer, 0);
    dying.Draw2D();
    EXPECT_EQ(Px(BackBuffer, 300 - 21, 201), kFrame) << "the dying one has only the lift";
}

}  // namespace
