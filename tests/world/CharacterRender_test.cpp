#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/ItemRecord.h"
#include "gfx/CCamera.h"
#include "gfx/MatrixUtil.h"
#include "gfx/ModelMath.h"
#include "platform/raster/Raster.h"
#include "support/LookedAtScreens.h"
#include "tools/formats/NxaWriter.h"
#include "tools/sampledata/SampleModels.h"
#include "world/CCharacter.h"
#include "world/SampleArt.h"
#include "world/SampleCharacter.h"
#include "world/SceneRecorder.h"

namespace {

// Two sample characters drawn into the headless back buffer from the game's projection: each
// body where its tile is, and its name line above it.
class CharacterRender : public SampleArt {
protected:
    void SetUp() override {
        SampleArt::SetUp();
        CMatrix4 view, projection;
        const Vector3 eye{2800, 900, -4600}, at{2800, 200, -2200}, up{0, 1, 0};
        BuildViewMatrix(&view, &eye, &at, &up);
        BuildProjectionMatrix(&projection, 3.14159265f / 6, 0.75f, 100.0f, 200000.0f);
        D3DDevice->SetTransform(platform::raster::kTransformView, ToRasterMatrix(view));
        D3DDevice->SetTransform(platform::raster::kTransformProjection, ToRasterMatrix(projection));
        D3DDevice->SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullNone);
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, kSky, 1.0f);
        scene.font = platform::text::CreateFont(12, 6, 100, "돋움");
        scene.options[3] = 1;
    }
    // Pixels of the box that equal (or, with equal false, differ from) the value.
    static int CountIn(int x0, int y0, int x1, int y1, uint32_t value, bool equal) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(480, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(640, x1); ++x) n += (Px(BackBuffer, x, y) == value) == equal;
        return n;
    }

    static constexpr uint32_t kSky = 0xFF102040;
    SceneRecorder scene;
};

TEST_F(CharacterRender, TwoCharactersStandWhereTheirTilesAreWithTheirNamesAbove) {
    CCharacter a, b;
    MakeSampleCharacter(a, 1, "Hong", 5, 5);
    MakeSampleCharacter(b, 4, "Baek", 8, 5);
    const uint32_t sky = Px(BackBuffer, 0, 0);
    D3DDevice->BeginScene();
    a.Draw3D();
    b.Draw3D();
    D3DDevice->EndScene();
    a.Draw2D();
    b.Draw2D();
    ASSERT_TRUE(boxes.empty()) << boxes.front();

    for (CCharacter* c : {&a, &b}) {
        const Vector3 feet = c->RenderPosition();
        const ScreenPoint base = ProjectToScreen(feet.x, feet.y, feet.z);
        const ScreenPoint head = ProjectToScreen(feet.x, feet.y + 300.0f, feet.z);
        const int x = int(base.x);
        const int body = CountIn(x - 10, int(head.y), x + 10, int(base.y), sky, false);
        EXPECT_GT(body, 50) << c->record.Name() << ": the body stands on its tile";
        EXPECT_EQ(CountIn(x - 60, int(base.y) + 40, x + 60, int(base.y) + 80, sky, false), 0)
            << c->record.Name() << ": and nothing below its feet";
        // The name line: white text above the label anchor, the body's root (its hips) raised by 100
        // and by the kind's label height, which is above the head.
        const Vector3 root = AffinePoint(c->worldMatrix, c->body.RootPosition());
        const ScreenPoint anchor = ProjectToScreen(root.x, root.y + 100.0f + float(c->kindRecord->labelHeight), root.z);
        EXPECT_LT(anchor.y, head.y) << c->record.Name() << ": the name above the head";
        if (platform::text::FontCellHeight(scene.font) == 0) continue;
        const int white = CountIn(int(anchor.x) - 60, int(anchor.y) - 14, int(anchor.x) + 60, int(anchor.y), 0xFFFF, true);
        EXPECT_GT(white, 10) << c->record.Name() << ": its name above it";
    }
    EXPECT_LT(ProjectToScreen(a.RenderPosition().x, 0, a.RenderPosition().z).x,
              ProjectToScreen(b.RenderPosition().x, 0, b.RenderPosition().z).x)
        << "the first stands left of the second, as their tiles do";
}

// What a character wears changes its figure where the piece sits: the clothes, the legs, a hat or
// a helmet for the hair, and a weapon in the hand change its outline; wrist guards and boots are the
// colours of the forearms and the feet.
struct WornCase {
    const char* name;
    uint8_t itemKind;   // worn on equipment slot n, body part n - 1
    bool outline;
};
const WornCase kWorn[] = {
    {"clothes over the jacket", 2, true}, {"trousers or greaves", 3, true}, {"wrist guards", 4, false},
    {"boots", 5, false},                  {"a hat or a helmet", 6, true},    {"a weapon in the hand", 7, true},
};

TEST_F(CharacterRender, EachWornPieceChangesTheFigure) {
    auto drawn = [](CCharacter& c) {
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, kSky, 1.0f);
        D3DDevice->BeginScene();
        c.Draw3D();
        D3DDevice->EndScene();
        std::vector<uint16_t> p;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) p.push_back(uint16_t(Px(BackBuffer, x, y)));
        return p;
    };
    CCharacter bare;
    MakeSampleCharacter(bare, 1, "Hong", 5, 5);
    const std::vector<uint16_t> plain = drawn(bare);
    const uint16_t sky = plain[0];
    SaveForLooking(plain, 640, 480, "worn-nothing");
    for (const WornCase& row : kWorn) {
        uint16_t id = 0;
        for (int n = 0; n < 200 && !id; ++n)
            if (const ItemRecord* item = TableMgr.FindItem(n); item && item->kind == row.itemKind) id = item->id;
        ASSERT_NE(id, 0) << row.name << ": the sample tables hold one";
        CCharacter c;
        MakeSampleCharacter(c, 1, "Hong", 5, 5);
        c.record.equipment[row.itemKind - 1u].itemId = id;
        c.ChangePart(row.itemKind - 1);
        const std::vector<uint16_t> dressed = drawn(c);
        SaveForLooking(dressed, 640, 480, std::string("worn-") + row.name);
        int changed = 0, outline = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            changed += plain[i] != dressed[i];
            outline += (plain[i] == sky) != (dressed[i] == sky);
        }
        EXPECT_GT(changed, 20) << row.name;
        if (row.outline) {
            EXPECT_GT(outline, 10) << row.name << ": the outline changes";
        } else {
            EXPECT_EQ(outline, 0) << row.name << ": the outline stays";
        }
    }
}

// The shell pass draws the body again at its frame, under the shells' blend: with nothing else
// of the character drawn, the shell timer alone puts its body on the screen.
TEST_F(CharacterRender, TheShellPassDrawsTheBodyAgain) {
    const uint32_t sky = Px(BackBuffer, 0, 0);
    for (float shell : {0.0f, 1.0f}) {
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, kSky, 1.0f);
        CCharacter c;
        MakeSampleCharacter(c, 1, "Hong", 5, 5);
        c.stance12Frame = shell;
        D3DDevice->BeginScene();
        c.DrawStanceEffects();
        D3DDevice->EndScene();
        const Vector3 feet = c.RenderPosition();
        const ScreenPoint base = ProjectToScreen(feet.x, feet.y, feet.z);
        const ScreenPoint head = ProjectToScreen(feet.x, feet.y + 300.0f, feet.z);
        const int x = int(base.x);
        const int body = CountIn(x - 10, int(head.y), x + 10, int(base.y), sky, false);
        if (shell == 0.0f) EXPECT_EQ(body, 0) << "no timer: no body";
        else EXPECT_GT(body, 50) << "the shell pass drew the body";
    }
}

// The guard aura's billboard stands where the world translation is: for its draw the translation's
// x and z are the transformed body point, its position the character's own.
TEST_F(CharacterRender, TheGuardAuraStandsOnTheBodyPoint) {
    CCharacter c;
    MakeSampleCharacter(c, 1, "Hong", 5, 5);
    c.SetDirection(3);
    // A pose that carries the hips 60 units off the character's origin, sideways and forward.
    std::vector<std::string> names;
    for (const NxdBone& b : c.body.Bones()) names.push_back(b.name);
    NxaFile shift = MakeSwingNxa(names, 1, 0.0f);
    shift.tracks[0].keys[0] = {-60.0f, 0.0f, -50.0f};   // stored negated, with the drop of 10
    const std::vector<uint8_t> bytes = WriteNxa(shift);
    CNxaAnim pose;
    ASSERT_TRUE(pose.Parse(bytes));
    c.body.ApplyFrame(pose, 0);
    c.motion = 0;   // the body keeps that pose
    c.Draw3D();
    const Vector3 root = c.body.RootPosition();
    ASSERT_TRUE(std::fabs(root.x) > 1.0f || std::fabs(root.z) > 1.0f) << "the body point lies off the origin";
    c.stance11Frame = 1.0f;
    c.levelUpFrame = 1.0f;   // drawn before it, in the character's own translation
    c.DrawStanceEffects();
    const Vector3 at = c.RenderPosition();
    const Vector3 body = AffinePoint(c.worldMatrix, c.body.RootPosition());
    ASSERT_EQ(scene.draws.size(), 2u);
    const SceneRecorder::Draw& level = scene.draws[0];
    const SceneRecorder::Draw& aura = scene.draws[1];
    ASSERT_EQ(aura.effect, SceneEffect::kHoSin);
    EXPECT_FLOAT_EQ(level.worldX, at.x);
    EXPECT_FLOAT_EQ(aura.worldX, body.x);
    EXPECT_FLOAT_EQ(aura.worldZ, body.z);
    EXPECT_FLOAT_EQ(aura.at.x, at.x);
    EXPECT_FLOAT_EQ(aura.at.y, 400.0f);
    EXPECT_FLOAT_EQ(aura.at.z, at.z);
    platform::raster::Matrix after;
    D3DDevice->GetTransform(platform::raster::kTransformWorld, &after);
    EXPECT_FLOAT_EQ(after.m[3][0], at.x) << "the character's translation is back";
}

}  // namespace
