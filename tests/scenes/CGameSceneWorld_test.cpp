// The world's objects as the cursor and the effects meet them: the hover's cursor shapes drawn from
// the sheet, the flying effects' hit report on the listed monsters and characters, and the ground
// items' glows started and stopped one instance each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "effects/CHSEffectEngine.h"
#include "effects/CHSEffectInstance.h"
#include "gfx/CCamera.h"
#include "gfx/GraphicsFixture.h"
#include "gfx/MatrixUtil.h"
#include "net/CNetClient.h"
#include "platform/FrameTime.h"
#include "scenes/CGameScene.h"
#include "support/CatalogueChecks.h"
#include "support/ClientChecks.h"
#include "support/MessageBoxes.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/loopback/WorldPackets.h"
#include "tools/sampledata/SampleEffects.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/items/GameOptions.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

constexpr uint16_t kPlayer = 7;

// The view point over the centre of a tile of a map whose origin is 0.
Vector3 Over(int tileX, int tileZ) { return Vector3{float(tileX * 400 + 200), 0.0f, -float(tileZ * 400 + 200)}; }

std::vector<uint8_t> Ids(uint16_t type, uint16_t id, std::vector<uint8_t> rest = {}) {
    // Built by prepending to rest: GCC 12's optimiser misreads an append of a possibly empty range.
    rest.insert(rest.begin(), {uint8_t(type), uint8_t(type >> 8), uint8_t(id), uint8_t(id >> 8)});
    return rest;
}

// A scene over the sample tables, a device for the cursor to draw on, the player on tile (5, 5) and
// an open 32 x 32 walk grid; the requests it sends are kept as payloads.
class SceneWorld : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        TextScript = std::make_unique<CTextScript>();
        for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
        ASSERT_TRUE(TableMgr.LoadAll(SampleTableSource(MakeSampleTables())));
        LocalPlayer = std::make_unique<CMyCharacter>();
        LocalPlayer->id = kPlayer;
        LocalPlayer->isLocal = 1;
        NetClient.Close();
        NetClient.SetOutgoingSink([this](const uint8_t* f, size_t n) {
            sent.emplace_back(f, f + n);
            if (std::string wrong = UncataloguedFrame(f, n); !wrong.empty()) uncatalogued.push_back(wrong);
        });
        walk.assign(32 * 32, 1);
        scene.grid.Build(walk.data(), 32, 32);
        SetActiveGrid(&scene.grid);
        LocalPlayer->PlaceAt({5, 0, 5});
        scene.objects.SetPlayer(LocalPlayer.get());
    }
    void TearDown() override {
        EXPECT_EQ(uncatalogued, std::vector<std::string>{});
        scene.effects.Release();
        scene.objects.ClearCharacters();
        scene.objects.ClearNpcs();
        scene.objects.ClearMonsters();
        scene.groundItems.Clear();
        SetActiveGrid(nullptr);
        NetClient.Close();
        NetClient.SetOutgoingSink({});
        LocalPlayer.reset();
        TableMgr.FreeAll();
        TextScript.reset();
        platform::frametime::ResetFrameTimeForTests();
        GraphicsFixture::TearDown();
    }
    void Run(const std::vector<uint8_t>& payload) {
        const std::vector<uint8_t> f = NetFrame(payload);
        NetClient.ReceiveBytesForTests(f.data(), f.size());
        scene.ProcessPackets();
    }
    static ItemSlot Item(uint16_t id, bool glows) {
        ItemSlot s;
        s.itemId = id;
        s.count = 1;
        if (glows) {
            s.optionType[1] = 3;
            s.optionLevel[1] = 20;
        }
        return s;
    }

    CGameScene scene;
    std::vector<uint8_t> walk;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::string> uncatalogued;
};

// ---------------------------------------------------------------------------------------------
// The hover's cursor: over a monster the still shape, over the NPC animation A, over a ground item
// animation B, the arrow elsewhere; drawn from those places of the sheet.

struct HoverCase {
    const char* name;
    int tileX, tileZ;
    uint8_t shape;        // what the hover leaves for the next draw
    int sourceX, sourceY; // the sheet's top-left pixel of what is drawn
};
const HoverCase kHovers[] = {
    {"a monster takes the still shape", 9, 9, CMouseCursor::kShapeStatic, 37, 18},
    {"the npc takes animation A", 3, 3, CMouseCursor::kShapeAnimationA, 0, 225},
    {"a ground item takes animation B", 12, 5, CMouseCursor::kShapeAnimationB, 0, 140},
    {"empty ground keeps the arrow", 20, 20, CMouseCursor::kShapeNone, 14, 18},
};

class Hover : public SceneWorld, public ::testing::WithParamInterface<HoverCase> {
protected:
    void SetUp() override {
        SceneWorld::SetUp();
        Run(MonsterAppearPacket(40, 1, 9, 9, 50, 1));
        Run(NpcAppearPacket(50, 1, 3, 3, 1, "Smith"));
        Run(GroundItemAppearPacket(60, 12, 5, Item(1, false)));
        sheet = WhereSheet();
        scene.cursor.LayOutShapes();
        scene.cursor.sheet = sheet.get();
        scene.cursor.shape = CMouseCursor::kShapeNone;   // as after the last frame's draw
        scene.cursor.overWindow = 1;                     // the last mouse pass found no window
        scene.cursor.OnMouse(100, 100, 0);
        FrameSeconds = 0.02f;   // the animations stay on their first frame
    }
    std::unique_ptr<Surface> sheet;
};

TEST_P(Hover, TheCursorTakesTheShapeOfWhatLiesUnderThePointer) {
    const HoverCase& c = GetParam();
    scene.PickTarget(Over(c.tileX, c.tileZ));
    EXPECT_EQ(scene.cursor.shape, c.shape);
    Fill(BackBuffer, 0);
    scene.cursor.Draw();
    EXPECT_EQ(Px(BackBuffer, 100, 100), Where(c.sourceX, c.sourceY));
    EXPECT_EQ(Px(BackBuffer, 110, 112), Where(c.sourceX + 10, c.sourceY + 12));
    EXPECT_EQ(scene.cursor.shape, CMouseCursor::kShapeNone) << "the shape lives one frame";
}

INSTANTIATE_TEST_SUITE_P(Rows, Hover, ::testing::ValuesIn(kHovers), [](const auto& info) {
    return RowName(info.param.name);
});

TEST_F(Hover, LeavingTheMonsterGivesTheArrowBackOnTheNextFrame) {
    scene.PickTarget(Over(9, 9));
    scene.cursor.Draw();
    scene.PickTarget(Over(20, 20));
    Fill(BackBuffer, 0);
    scene.cursor.Draw();
    EXPECT_EQ(Px(BackBuffer, 100, 100), Where(14, 18));
}

TEST_F(Hover, OverAWindowTheArrowStaysWhateverTheWorldHolds) {
    scene.cursor.overWindow = 2;
    scene.PickTarget(Over(9, 9));
    Fill(BackBuffer, 0);
    scene.cursor.Draw();
    EXPECT_EQ(Px(BackBuffer, 100, 100), Where(14, 18));
}

// ---------------------------------------------------------------------------------------------
// The hit report of the local player's flying effects, on the scene's own objects: 0x0203 is a
// monster or another player listed from their appear packets.

struct ReportCase {
    const char* name;
    bool monster;           // the target is monster 0x0203, else character 0x0203
    uint16_t owner;         // whose flying effect finishes
    bool dead;              // the monster died (0x57F) / the character is dying (0x451)
    uint8_t targetPkMode;   // the character's PK mode: above 3 makes it hostile to a peaceful player
    std::vector<uint8_t> frame;
};
const std::vector<uint8_t> kCharacterHit = {0xEF, 0x03, 0x0B, 0x00, 0x60, 0x04, 0x03, 0x03, 0x02, 0xED, 0x03};
const std::vector<uint8_t> kMonsterHit = {0xEF, 0x03, 0x0B, 0x00, 0x60, 0x04, 0x02, 0x03, 0x02, 0xED, 0x03};
const ReportCase kReports[] = {
    {"a hostile character is reported", false, kPlayer, false, 4, kCharacterHit},
    {"a living monster is reported", true, kPlayer, false, 0, kMonsterHit},
    {"a dead monster is not", true, kPlayer, true, 0, {}},
    {"another player's effect is not", false, 0x0999, false, 4, {}},
    {"a friend is not", false, kPlayer, false, 0, {}},
    {"a dying character is not", false, kPlayer, true, 4, {}},
};

class HitReport : public SceneWorld, public ::testing::WithParamInterface<ReportCase> {
protected:
    void SetUp() override {
        SceneWorld::SetUp();
        for (const auto& [path, bytes] : SampleEffectScripts()) dir.Write(path, bytes);
        ASSERT_EQ(scene.effects.Init(), 1);
    }
    ScratchDir dir;
    MessageBoxes boxes;
};

TEST_P(HitReport, AFinishedFlightReportsItsTargetOnce) {
    constexpr int kFlying = 16;   // effect numbers 16..24 fly in the sample scripts
    const ReportCase& c = GetParam();
    if (c.monster) {
        Run(MonsterAppearPacket(0x0203, 1, 9, 9, 50, 1));
        if (c.dead) Run(Ids(0x57F, 0x0203, {1}));
    } else {
        CharacterAppearFields f;
        f.id = 0x0203;
        f.x = 8;
        f.z = 8;
        f.pkMode = c.targetPkMode;
        Run(CharacterAppearPacket(f));
        if (c.dead) Run(Ids(0x451, 0x0203));
    }
    CHSEffectInstance* flight = scene.effects.StartEffect(kFlying, c.owner, 0, 5, 5);
    ASSERT_TRUE(flight);
    ASSERT_GE(flight->flightElement, 0);
    scene.effects.SetEffectTargetId(c.owner, 0x0203, c.monster ? kTargetMonster : kTargetCharacter);
    sent.clear();
    flight->finished = 1;
    scene.effects.Update();
    scene.effects.Update();
    if (c.frame.empty()) EXPECT_TRUE(sent.empty());
    else EXPECT_EQ(sent, std::vector<std::vector<uint8_t>>{c.frame});
    EXPECT_EQ(scene.effects.Engine()->FindSlot(flight), -1) << "a finished flight leaves its slot";
}

INSTANTIATE_TEST_SUITE_P(Rows, HitReport, ::testing::ValuesIn(kReports), [](const auto& info) {
    return RowName(info.param.name);
});

// A flight aimed at a listed monster turns toward the tile the monster walks to.
TEST_F(HitReport, AFlightHomesOnTheMonsterItIsAimedAt) {
    Run(MonsterAppearPacket(0x0203, 1, 9, 9, 50, 1));
    CHSEffectInstance* flight = scene.effects.StartEffect(16, kPlayer, 0, 5, 5);
    ASSERT_TRUE(flight);
    scene.effects.SetEffectTargetId(kPlayer, 0x0203, kTargetMonster);
    scene.objects.FindMonster(0x0203)->tilePos = Vector3{11, 0, 12};   // where its step has brought it
    scene.effects.Update();
    EXPECT_EQ(flight->targetTileX, 11);
    EXPECT_EQ(flight->targetTileZ, 12);
}

// ---------------------------------------------------------------------------------------------
// Ground-item glows: each item stops the glow it started, even when another item of the same item
// number, or a character whose id is that number, has effects of its own.

TEST_F(HitReport, EachGroundItemStopsExactlyItsOwnGlow) {
    Run(GroundItemAppearPacket(60, 6, 6, Item(1, true)));
    Run(GroundItemAppearPacket(61, 8, 6, Item(1, true)));
    Run(GroundItemAppearPacket(62, 9, 6, Item(1, false)));
    CHSEffectEngine& engine = *scene.effects.Engine();
    const CHSEffectInstance* first = engine.GetInstance(0);
    const CHSEffectInstance* second = engine.GetInstance(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(CHSEffectEngine::IsItemGlow(*first));
    EXPECT_EQ(second->startTileX, 8);
    EXPECT_EQ(engine.GetInstance(2), nullptr) << "an item without the option does not glow";

    Run(Ids(0x6A5, 61));   // the second item leaves: the first keeps glowing
    EXPECT_EQ(engine.GetInstance(0), first);
    EXPECT_EQ(engine.GetInstance(1), nullptr);
    Run(Ids(0x6A5, 60));
    EXPECT_EQ(engine.GetInstance(0), nullptr);
}

TEST_F(HitReport, AGlowOutlivesTheEffectsOfACharacterWithItsItemNumber) {
    Run(GroundItemAppearPacket(60, 6, 6, Item(kPlayer, true)));
    CHSEffectEngine& engine = *scene.effects.Engine();
    const CHSEffectInstance* glow = engine.GetInstance(0);
    ASSERT_TRUE(glow);
    ASSERT_TRUE(scene.effects.StartEffect(7, kPlayer, 0, 5, 5));
    scene.effects.StopEffect(kPlayer);
    scene.effects.StopOwnerEffects(kPlayer);
    EXPECT_EQ(engine.GetInstance(0), glow);
    glow = nullptr;
    Run(Ids(0x6A5, 60));
    EXPECT_EQ(engine.GetInstance(0), nullptr);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// The damage over a struck monster: its digits from the scene's interface sheet, the style of the
// hit's kind, one digit after the other.

TEST_F(SceneWorld, AStruckMonsterShowsItsDamageInTheScenesDigits) {
    const std::unique_ptr<Surface> sheet = WhereSheet();
    scene.barImage = sheet.get();
    GameOptions[5] = 1;
    CMatrix4 view, projection;
    const Vector3 eye{3800, 2500, -7000}, at{3800, 300, -3800}, up{0, 1, 0};
    BuildViewMatrix(&view, &eye, &at, &up);
    BuildProjectionMatrix(&projection, 3.14159265f / 6, 0.75f, 100.0f, 200000.0f);
    D3DDevice->SetTransform(platform::raster::kTransformView, ToRasterMatrix(view));
    D3DDevice->SetTransform(platform::raster::kTransformProjection, ToRasterMatrix(projection));
    Run(MonsterAppearPacket(40, 1, 9, 9, 50, 1));
    CMonster* m = scene.objects.FindMonster(40);
    ASSERT_TRUE(m);
    struct Row { uint8_t kind, style; };
    for (const Row r : {Row{0, 42}, Row{1, 32}}) {
        Fill(BackBuffer, 0);
        // 0x643: 305 damage, 20 left, no worn slot, the hit's kind.
        Run({0x43, 0x06, 40, 0, 0x31, 0x01, 0, 0, 20, 0, 0, 0, 0, r.kind});
        m->Draw3D();   // the label's anchor
        m->DrawLabel();
        const uint8_t pieces[3] = {uint8_t(r.style + 2), uint8_t(r.style + 9), uint8_t(r.style + 4)};   // 3, 0, 5
        const Rect first = CGameScene::DamageDigitRect(pieces[0]);
        int fx = -1, fy = -1;
        for (int y = 0; y < 480 && fx < 0; ++y)
            for (int x = 0; x < 640 && fx < 0; ++x)
                if (Px(BackBuffer, x, y) == Where(first.left, first.top)) fx = x, fy = y;
        ASSERT_GE(fx, 0) << "style " << int(r.style) << ": the first digit is on the screen";
        int wrong = 0;
        for (int i = 0; i < 3; ++i) {
            const Rect src = CGameScene::DamageDigitRect(pieces[i]);
            for (int dy = 0; dy < src.bottom - src.top; ++dy)
                for (int dx = 0; dx < src.right - src.left; ++dx)
                    wrong += Px(BackBuffer, fx + i * CGameScene::kDamageDigitWidth + dx, fy + dy) !=
                             Where(src.left + dx, src.top + dy);
        }
        EXPECT_EQ(wrong, 0) << "style " << int(r.style) << ": 3, 0 and 5 side by side";
        const Vector3 feet = m->RenderPosition();
        const ScreenPoint p = ProjectToScreen(feet.x, feet.y + float(m->damageHeight), feet.z);
        EXPECT_EQ(fx, int(p.x) - 4 * 3) << "centred on the monster, 4 pixels a digit to the left";
        EXPECT_EQ(fy, int(p.y) - int(m->damageRise)) << "raised by the rise";
    }
    GameOptions[5] = 0;
    scene.barImage = nullptr;
}

}  // namespace
