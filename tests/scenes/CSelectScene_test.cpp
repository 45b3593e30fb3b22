// The select scene's own rules: the stage angle, the carousel turn, the fame colours, the preview's
// motion choice, the cursor, and the stage drawing on pixels.
#include "scenes/CSelectScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CCamera.h"
#include "gfx/GraphicsFixture.h"
#include "gfx/Textures.h"
#include "input/CInputDevice.h"
#include "platform/FrameTime.h"
#include "platform/raster/Raster.h"
#include "tools/formats/ObjArchiveWriter.h"
#include "tools/sampledata/SampleTables.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegrees = 0.017453292f;

// Fills the global TableMgr, so a test that calls this also frees the tables before the next load.
bool LoadTables(const SampleTables& tables) {
    return TableMgr.LoadAll(SampleTableSource(tables));
}

struct TurnCase {
    const char* name;
    float start, turn, angle;
};

// Angles are in radians and the range is half open: 0 is allowed and two pi is not. For example
// 6.0 + 0.5 = 6.5 wraps to about 0.217, and 0.2 - 0.5 = -0.3 wraps to about 5.983.
TEST(SelectScene, TurnStageKeepsTheAngleInOneTurn) {
    const TurnCase cases[] = {
        {"a small turn adds", 0.0f, 0.5f, 0.5f},
        {"past two pi wraps down", 6.0f, 0.5f, 6.5f - kTwoPi},
        {"exactly two pi becomes 0", 0.0f, kTwoPi, 0.0f},
        {"below 0 wraps up", 0.2f, -0.5f, 0.2f - 0.5f + kTwoPi},
        {"landing on 0 stays 0", 1.0f, -1.0f, 0.0f},
        {"the largest turn the scene makes, 240 degrees, from near the top", 6.0f, 240 * kDegrees,
         6.0f + 240 * kDegrees - kTwoPi},
    };
    for (const TurnCase& c : cases) {
        CSelectScene scene;
        // MoveCamera sets the stage angle back to 0, so the start angle has to be assigned after
        // it.
        scene.MoveCamera(-47, 750, -2700, 0, 400, 0);
        scene.stageAngle = c.start;
        scene.TurnStage(c.turn);
        EXPECT_NEAR(scene.stageAngle, c.angle, 1e-5f) << c.name;
        EXPECT_GE(scene.stageAngle, 0.0f) << c.name;
        EXPECT_LT(scene.stageAngle, kTwoPi) << c.name;
    }
    // The camera orbits the target: half a turn puts the eye on the far side.
    CSelectScene scene;
    scene.MoveCamera(-47, 750, -2700, 0, 400, 0);
    // Half a turn about the target at x 0, z 0 negates both offsets, (-47, -2700) to (47, 2700),
    // and leaves the height at 750.
    scene.TurnStage(3.1415927f);
    EXPECT_NEAR(Camera.eye.x, 47.0f, 0.01f);
    EXPECT_NEAR(Camera.eye.y, 750.0f, 0.01f);
    EXPECT_NEAR(Camera.eye.z, 2700.0f, 0.05f);
    scene.MoveCamera(-47, 750, -2700, 0, 400, 0);
    EXPECT_EQ(scene.stageAngle, 0.0f);
}

// Each tier starts at its lower bound inclusive: 188888955 still has the first colour and
// 188888956 the second. Colours hold blue, green, red from the high byte down, so 0x0058248D is
// blue 0x58, green 0x24, red 0x8D. The result is 1 even below the first tier, where the colour
// stays as it was, and 0 for a fame of 0.
TEST(SelectScene, FameSecondColorByTier) {
    struct Case { uint32_t fame; uint32_t colour; int result; };
    const uint32_t kUntouched = 0x00ABCDEF;
    const Case cases[] = {
        {101502055u, kUntouched, 1},          // below the first tier: nothing written
        {101502056u, 0x0058248D, 1},          // red 141, green 36, blue 88
        {188888955u, 0x0058248D, 1},
        {188888956u, 0x00A12E28, 1},
        {323140256u, 0x00510E0E, 1},
        {518607955u, 0x00510E0E, 1},
        {518607956u, 0x000101A2, 1},
        {775802843u, 0x000000FF, 1},
        {0xFFFFFFFFu, 0x000000FF, 1},         // a negative fame read unsigned is the top tier
    };
    for (const Case& c : cases) {
        // Starting from the marker tells "nothing written" apart from a tier that writes a colour.
        uint32_t colour = kUntouched;
        EXPECT_EQ(FameSecondColor(c.fame, &colour), c.result) << c.fame;
        EXPECT_EQ(colour, c.colour) << c.fame;
    }
    uint32_t none = 0;
    EXPECT_EQ(FameSecondColor(0, &none), 0);
    EXPECT_EQ(none, 0u);
}

TEST(SelectScene, MotionSlotOfTheWeaponStyle) {
    // The word at 46 + 2 x (100 x style + slot) of the kind's record.
    std::vector<uint8_t> bytes(CharRecord::kSize, 0);
    // Style 3, slot 32 is word 100 x 3 + 32 = 332. The low byte comes first, so 0x09 then 0x03
    // reads as 0x0309.
    bytes[46 + 2 * 332] = 0x09;
    bytes[46 + 2 * 332 + 1] = 0x03;
    bytes[46 + 2 * 1] = 7;
    const CharRecord kind = CharRecord::Parse(bytes.data());
    struct Case { const char* name; uint8_t style, slot; uint16_t motion; };
    const Case cases[] = {
        {"slot 32 of weapon style 3", 3, 32, 0x0309},
        {"idle slot of the unarmed style", 0, 1, 7},
        {"a style past the table reads nothing", 10, 32, 0},
        {"a slot past 99 reads nothing", 0, 200, 0},
    };
    for (const Case& c : cases) {
        CCharPreview preview;
        preview.charRecord = &kind;
        preview.weaponStyle = c.style;
        // Starts away from 1 so the rewind shows. SetMotion rewinds to frame 1 even when style or
        // slot is out of range and the motion becomes 0.
        preview.frame = 9.0f;
        preview.SetMotion(c.slot);
        EXPECT_EQ(preview.motion, c.motion) << c.name;
        EXPECT_EQ(preview.frame, 1.0f) << c.name;
        EXPECT_EQ(preview.drawFrame, 0) << c.name;
    }
    CCharPreview noKind;   // a kind outside the table has no record: no motion, nothing read
    noKind.SetMotion(32);
    EXPECT_EQ(noKind.motion, 0);
}

TEST(SelectScene, PreviewMotionLoopsAtItsLastFrame) {
    SampleTables tables = MakeSampleTables();
    // Motion numbers count from 1, so motion 5 below uses entry 4.
    tables.charAni[4].lastFrame = 40;
    ASSERT_TRUE(LoadTables(tables));
    FrameSeconds = 0.05f;   // one animation frame per drawn frame
    CCharPreview preview;
    preview.motion = 5;
    // The frame starts at 1 and 38 steps bring it to 39. The drawn frame counts from 0 and is
    // taken before the step, so the last call draws 38 - 1 = 37.
    for (int i = 0; i < 38; ++i) preview.Animate();
    EXPECT_FLOAT_EQ(preview.frame, 39.0f);
    EXPECT_EQ(preview.drawFrame, 37);
    // This step would reach 40, the last frame, so the counter goes back to 1 while frame 39 is
    // still drawn as 38.
    preview.Animate();
    EXPECT_FLOAT_EQ(preview.frame, 1.0f);
    EXPECT_EQ(preview.drawFrame, 38);
    preview.motion = 999;   // no such motion: the first frame holds
    preview.Animate();
    EXPECT_FLOAT_EQ(preview.frame, 1.0f);
    // Frame time and tables are global, so both are put back for the tests that follow.
    platform::frametime::ResetFrameTimeForTests();
    TableMgr.FreeAll();
}

// Half a second a turn: at 60 frames per second 30 steps of 4 degrees, at 20 frames 10 of 12, and at
// a rate that does not divide 120 the last step is cut to land on exactly 120.
TEST(SelectScene, CarouselTurnTakesHalfASecond) {
    struct Case { float fps; int direction; int frames; int8_t slot; };
    // The stage turns 240 degrees a second. At 45 frames per second a step is about 5.33 degrees:
    // 22 steps make 117.33 and the 23rd is cut to 2.67. A negative direction moves from slot 0 to
    // 1; a positive one goes the other way round the three slots, to 2.
    const Case cases[] = {{60, -6, 30, 1}, {20, -6, 10, 1}, {20, 6, 10, 2}, {45, -6, 23, 1}};
    for (const Case& c : cases) {
        CSelectScene scene;
        scene.MoveCamera(-47, 750, -2700, 0, 400, 0);
        scene.selectWindow.openId = CCharSelectMenu::kListArrived;
        SelectedSlot = 0;
        CarouselAngle = 0;
        FramesPerSecond = c.fps;
        // Nonzero means a turn is under way, and Update clears it at the end. It isn't a count of
        // frames: the same 20 takes 10, 23 or 30 updates here, depending on the frame rate.
        scene.carouselSteps = 20;
        scene.carouselDirection = c.direction;
        int frames = 0;
        // The limit of 100 turns a carousel that never stops into a failed expectation instead of
        // a hang.
        while (scene.carouselSteps != 0 && frames < 100) {
            scene.Update();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.fps;
        EXPECT_EQ(SelectedSlot, c.slot) << c.fps;
        EXPECT_EQ(CarouselAngle, 0.0f);
        EXPECT_EQ(scene.carouselDirection, 0);
        // A positive direction turns the stage down from 0, so -120 degrees is kept as 240.
        const float turned = c.direction < 0 ? 120 * kDegrees : kTwoPi - 120 * kDegrees;
        EXPECT_NEAR(scene.stageAngle, turned, 1e-4f) << c.fps;
    }
    SelectedSlot = 0;
    platform::frametime::ResetFrameTimeForTests();
}

// Builds a small stage with flat squares and one solid colour per texture, so a test learns what
// was drawn by counting pixels of that colour.
class SelectStage : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        SelectedSlot = 0;
        // The ring's angle and frame are globals that outlive a scene, so each test starts them
        // from 0.
        RingAngle = 0;
        RingFrame = 0;
    }
    void TearDown() override {
        // The input device and tables go first, and the base class takes down the graphics last.
        InputDevice.reset();
        TableMgr.FreeAll();
        SelectedSlot = 0;
        GraphicsFixture::TearDown();
    }

    // A solid texture of one RGB565 value.
    static Texture Solid(uint16_t value) {
        Texture t = CreateTexture(8, 8);
        Fill(t.get(), value);
        return t;
    }
    // Counts matching pixels over all 480 rows, from fromX up to but not including toX. The pitch
    // is in bytes, so the row is found before the cast to 16-bit pixels.
    static int Count(uint16_t value, int fromX = 0, int toX = 640) {
        int pitch = 0, n = 0;
        const uint8_t* p = BackBuffer->Lock(&pitch);
        for (int y = 0; y < 480; ++y)
            for (int x = fromX; x < toX; ++x) n += reinterpret_cast<const uint16_t*>(p + y * pitch)[x] == value;
        BackBuffer->Unlock();
        return n;
    }
    // A flat square of side 2h about the group's origin, facing up.
    static std::vector<ObjVertex> Floor(float h) {
        const ObjVertex a{-h, 0, -h, 0, 1, 0, 0, 0}, b{h, 0, -h, 0, 1, 0, 1, 0}, c{-h, 0, h, 0, 1, 0, 0, 1},
                        d{h, 0, h, 0, 1, 0, 1, 1};
        // Two triangles that share the diagonal from b to c.
        return {a, c, b, b, c, d};
    }

    // Record 0 names group 1 with textures `plain` and `selected`; record 1 group 2 with n frames of
    // textures 3 .. n + 2.
    void Stage(CSelectScene& scene, uint8_t plain, uint8_t selected, uint8_t frames) {
        SampleTables tables = MakeSampleTables();
        tables.externMenu[0].groupNumber = 1;
        tables.externMenu[0].textures[0] = plain;
        tables.externMenu[0].textures[1] = selected;
        tables.externMenu[1].groupNumber = 2;
        tables.externMenu[1].frameCount = frames;
        // All nine entries are filled whatever the frame count, so a count held to 9 still finds a
        // texture number in each.
        for (size_t f = 0; f < 9; ++f) tables.externMenu[1].textures[f] = uint8_t(3 + f);
        ASSERT_TRUE(LoadTables(tables));
        // A group's number is its place in the archive counted from 1: the pedestal is 1 and the
        // ring 2, matching the records above. The ring's square is larger, so it reaches past a
        // pedestal's edge.
        ASSERT_TRUE(scene.stageMeshes.Parse(WriteObjArchive(
            {MakeObjGroup("pedestal", Floor(200), 0, 0, 0), MakeObjGroup("ring", Floor(240), 0, 0, 0)})));
        // Texture numbers also count from 1, with 0 for none, so texture 1 is kColours[0].
        for (uint16_t v : kColours) scene.stageTextures.textures.push_back(Solid(v));
        scene.MoveCamera(-47, 750, -2700, 0, 400, 0);
        Camera.ApplyView();
    }
    // Places a preview on a circle of radius 700. Slot 0 is at 270 degrees, x 0 and z -700, the
    // side nearest the eye; slot 1 at 150 and slot 2 at 30 degrees lie behind it.
    static void Occupy(CSelectScene& scene, int slot) {
        scene.slots[slot].slotNumber = uint8_t(slot + 1);
        scene.previews[slot] = std::make_unique<CCharPreview>();
        const float a = (270.0f - 120.0f * float(slot)) * kDegrees;
        scene.previews[slot]->position[0] = 700 * std::cos(a);
        scene.previews[slot]->position[2] = 700 * std::sin(a);
    }

    // Textures 1..7: plain, selected, then five ring frames.
    static constexpr uint16_t kColours[7] = {0x8410, 0xFFE0, 0xF800, 0x07E0, 0x001F, 0xF81F, 0x07FF};
};

TEST_F(SelectStage, DrawsOnlyRightOfThePanelAndGivesTheScreenBack) {
    CSelectScene scene;
    Stage(scene, 1, 2, 4);
    Fill(BackBuffer, 0x1234);
    scene.DrawSelectStage(0);
    EXPECT_EQ(Count(0x1234, 0, 190), 190 * 480);   // the window's panel is untouched
    EXPECT_GT(Count(0x1234, 190, 640), 0);
    EXPECT_LT(Count(0x1234, 190, 640), 450 * 480);  // and the pedestals are there
    // Drawing is confined to the area from x 190 on, so the full viewport has to be restored, or
    // whatever is drawn next would be clipped too.
    const platform::raster::Viewport v = D3DDevice->GetViewport();
    EXPECT_EQ(v.x, 0u);
    EXPECT_EQ(v.y, 0u);
    EXPECT_EQ(v.width, 640u);
    EXPECT_EQ(v.height, 480u);
    EXPECT_FALSE(D3DDevice->InScene());

    scene.DrawCreateStage();
    const platform::raster::Viewport after = D3DDevice->GetViewport();
    EXPECT_EQ(after.width, 640u);
    EXPECT_EQ(after.x, 0u);
}

// With 4 frames the ring shows 1, 2, 2, 3, 3, 4, 4, then 1 again.
TEST_F(SelectStage, RingFramesAdvanceHalfAFrameEachDraw) {
    CSelectScene scene;
    Stage(scene, 0, 0, 4);   // pedestals without a texture: only the ring is drawn
    Occupy(scene, 0);
    // Half a frame per draw makes the cycle seven draws long for 4 frames: frame 1 shows once and
    // the others twice.
    const int kShown[] = {1, 2, 2, 3, 3, 4, 4, 1, 2};
    for (int i = 0; i < 9; ++i) {
        Fill(BackBuffer, 0);
        scene.DrawSelectStage(0);
        int best = 0, bestCount = 0;
        // Frame 5 is counted although the record has 4 frames, so a ring that ran past its count
        // would be noticed.
        for (int f = 1; f <= 5; ++f) {
            // Ring frame f uses texture f + 2, which is index f + 1 in the colour array.
            const int n = Count(kColours[f + 1], 190, 640);
            if (n > bestCount) { best = f; bestCount = n; }
        }
        EXPECT_EQ(best, kShown[i]) << "draw " << i;
        EXPECT_GT(bestCount, 1000) << "draw " << i;
    }
    // Nine draws at 6 a draw.
    EXPECT_EQ(RingAngle, 54);
}

TEST_F(SelectStage, RingNeedsAStillCarouselAndAnOccupiedSlot) {
    struct Case { const char* name; uint8_t turning; bool occupied; uint8_t frames; bool ring; };
    const Case cases[] = {
        {"still, occupied", 0, true, 4, true},
        {"while turning nothing is marked", 20, true, 4, false},
        {"an empty selected slot has no ring", 0, false, 4, false},
        {"a frame count of 0 is held to 1", 0, true, 0, true},
        {"a frame count past 9 is held to 9", 0, true, 200, true},
    };
    for (const Case& c : cases) {
        CSelectScene scene;
        Stage(scene, 0, 0, c.frames);
        if (c.occupied) Occupy(scene, 0);
        // Back to the first frame, so each case looks for the same colour, kColours[2].
        RingFrame = 0;
        Fill(BackBuffer, 0);
        scene.DrawSelectStage(c.turning);
        EXPECT_EQ(Count(kColours[2], 190, 640) > 1000, c.ring) << c.name;
        // The next case loads its own tables.
        TableMgr.FreeAll();
    }
}

TEST_F(SelectStage, GroupsAndTexturesOutsideTheirArchivesAreSkipped) {
    struct Case { const char* name; uint8_t plain; bool drawn; };
    const Case cases[] = {{"texture 1 draws", 1, true}, {"texture 0 is none", 0, false}, {"texture 8 is past the archive", 8, false}};
    for (const Case& c : cases) {
        CSelectScene scene;
        Stage(scene, c.plain, c.plain, 4);
        // With no ring and no selected pedestal, any pixel that isn't black comes from the plain
        // texture.
        SelectedSlot = 1;   // empty: no ring, every pedestal plain
        Fill(BackBuffer, 0);
        scene.DrawSelectStage(0);
        EXPECT_EQ(Count(0, 190, 640) < 450 * 480, c.drawn) << c.name;
        TableMgr.FreeAll();
    }
    CSelectScene scene;
    Stage(scene, 1, 1, 4);
    // The records still name groups 1 and 2, but neither can be found, so the whole screen has to
    // stay black.
    scene.stageMeshes.Clear();   // no groups at all
    Fill(BackBuffer, 0);
    scene.DrawSelectStage(0);
    EXPECT_EQ(Count(0), 640 * 480);
}

TEST_F(SelectStage, CursorOnlyWhereTheWholeArrowFits) {
    CSelectScene scene;
    Texture sheet = CreateOffscreenSurface(64, 64, 0);
    Fill(sheet.get(), 0xABCD);
    // The key is 0 and the sheet is all 0xABCD, so no pixel is transparent and a drawn arrow
    // counts exactly 22 x 24 = 528.
    SetSurfaceColorKey(sheet.get(), 0);
    scene.cursorImage = sheet.get();
    InputDevice = std::make_unique<CInputDevice>();
    struct Case { int x, y; bool drawn; };
    // The arrow may touch the edge but not cross it: 618 + 22 = 640 and 456 + 24 = 480 fit, one
    // pixel further does not, and neither does a negative position.
    const Case cases[] = {{618, 100, true}, {619, 100, false}, {0, 456, true}, {0, 457, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        Fill(BackBuffer, 0);
        InputDevice->cursor = {c.x, c.y};
        scene.Draw();
        EXPECT_EQ(Count(0xABCD), c.drawn ? 22 * 24 : 0) << c.x << "," << c.y;
    }
    // The scene holds a plain pointer, and the sheet, declared later, is destroyed before the
    // scene.
    scene.cursorImage = nullptr;
}

}  // namespace
