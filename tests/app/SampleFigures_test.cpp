// The sample world's figures as a player sees them, on coarse properties of their silhouettes: the
// other player is a person, wider than a line; the four-legged monsters are longer than they stand
// tall, the two-legged ones taller than wide, and the kinds differ in size. A silhouette is what a
// figure adds to the frame, the frame drawn with the figure and with it shrunk to a point, each
// figure in turn on the same tile ahead of the camera and turned every way; shadows and names are
// left out of both frames. Where ORVEN_SCREENS names a folder the frames are saved there to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/CCharShadow.h"
#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "support/LookedAtScreens.h"
#include "support/Silhouette.h"
#include "tools/loopback/GameWorld.h"
#include "windows/items/GameOptions.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"
#include "world/CNpc.h"

namespace {

using Screen = std::vector<uint16_t>;

// A figure's silhouettes over the eight directions it can face.
struct Silhouettes {
    std::vector<Silhouette> facing;
    int Tallest() const {
        int t = 0;
        for (const Silhouette& b : facing) t = std::max(t, b.Tall());
        return t;
    }
    int Widest() const {
        int w = 0;
        for (const Silhouette& b : facing) w = std::max(w, b.Wide());
        return w;
    }
};

// Moves a figure of the world: onto a tile, turned one way, at a scale.
struct Figure {
    const char* name;
    std::function<void(const Vector3& tile)> place;
    std::function<void(uint8_t direction, float scale)> turn;
};

Silhouettes Measure(GameHarness& h, const Figure& f, const Vector3& spot, const Vector3& aside) {
    Silhouettes s;
    f.place(spot);
    for (uint8_t d = 1; d <= 8; ++d) {
        auto draw = [&](float scale) {
            f.turn(d, scale);
            GameScene->Draw();
            return h.Screen();
        };
        const Screen with = draw(1.0f), without = draw(0.0f);
        f.turn(d, 1.0f);
        s.facing.push_back(Difference(with, without));
        if (d == 2 || d == 8) SaveForLooking(with, 640, 480, std::string("figure-") + f.name + "-" + std::to_string(d));
    }
    f.place(aside);
    return s;
}

TEST(SampleFigures, InTheWorldAPersonIsWiderThanALineAndTheMonsterKindsDiffer) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    CGameScene& scene = *GameScene;
    ASSERT_TRUE(h.Await("the spawn's neighbours", [&] {
        return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount) && scene.objects.Npcs().size() == 1 &&
               scene.objects.FindCharacter(GameWorld::kOtherPlayerId);
    }));
    h.StillGameSide();
    h.HoldFrameClock();
    h.PointAt(620, 30);   // over no figure: no label shows
    for (int i = 0; i < 5; ++i) h.HeldFrame();
    SaveForLooking(h.Screen(), 640, 480, "figures-world");
    scene.sceneEffects.shadow.smallQuad = scene.sceneEffects.shadow.largeQuad = CCharShadow::Square(0);
    for (int option : {2, 3, 4, 6}) GameOptions[size_t(option)] = 0;   // balloons, names, the own bar, guilds

    // Two tiles ahead of the player, in the middle of the view; the others wait further off.
    const Vector3 at = LocalPlayer->tilePos;
    const Vector3 spot{at.x - 2, 0, at.z - 2}, aside{at.x + 8, 0, at.z + 8};
    std::vector<Figure> figures;
    CCharacter* other = scene.objects.FindCharacter(GameWorld::kOtherPlayerId);
    figures.push_back({"person", [other](const Vector3& t) { other->PlaceAt(t); },
                       [other](uint8_t d, float s) {
                           other->scale = {s, s, s};
                           other->SetDirection(d);
                       }});
    CNpc* npc = scene.objects.Npcs().front().get();
    figures.push_back({"pedlar",
                       [npc](const Vector3& t) {
                           npc->SetTilePosition(t.x, 0, t.z);
                           npc->SetAction(1);
                       },
                       [npc](uint8_t d, float s) {
                           npc->scale = {s, s, s};
                           npc->SetDirection(d);
                       }});
    static const char* const kMonsterNames[] = {"wolf", "boar", "bandit", "stone man", "black tiger"};
    for (const auto& m : scene.objects.Monsters()) {
        CMonster* monster = m.get();
        ASSERT_GE(monster->kind, 1);
        ASSERT_LE(monster->kind, 5);
        figures.push_back({kMonsterNames[monster->kind - 1],
                           [monster](const Vector3& t) {
                               monster->steps.Clear();
                               monster->SetTilePosition(t.x, 0, t.z);
                               monster->SetAction(kMonsterIdle);
                           },
                           [monster](uint8_t d, float s) {
                               monster->scale = {s, s, s};
                               monster->SetDirection(d);
                           }});
    }
    for (const Figure& f : figures) f.place(aside);

    std::vector<Silhouettes> seen;
    for (const Figure& f : figures) {
        seen.push_back(Measure(h, f, spot, aside));
        for (const Silhouette& b : seen.back().facing) ASSERT_TRUE(b.Drawn()) << f.name << " is drawn";
    }
    auto of = [&](const std::string& name) -> const Silhouettes& {
        for (size_t i = 0; i < figures.size(); ++i)
            if (name == figures[i].name) return seen[i];
        ADD_FAILURE() << "no " << name;
        return seen.front();
    };

    // A person stands taller than wide whichever way it turns, and is no line: from the front as wide
    // as a quarter of its height. So do the two-legged monsters and the pedlar; the four-legged ones
    // seen from the side are longer than they stand tall.
    struct Shape {
        const char* name;
        bool fourLegged;
    };
    const Shape kShapes[] = {{"person", false}, {"pedlar", false}, {"bandit", false}, {"stone man", false},
                             {"wolf", true},    {"boar", true},    {"black tiger", true}};
    for (const Shape& shape : kShapes) {
        const Silhouettes& s = of(shape.name);
        bool longer = false;
        for (size_t d = 0; d < s.facing.size(); ++d) {
            const Silhouette& b = s.facing[d];
            if (!shape.fourLegged) {
                EXPECT_GT(b.Tall() * 2, b.Wide() * 3) << shape.name << " facing " << d + 1 << ": " << b.Wide() << " x " << b.Tall();
            }
            longer |= b.Wide() > b.Tall();
        }
        EXPECT_EQ(longer, shape.fourLegged) << shape.name << ": longer than tall from some side";
        if (!shape.fourLegged) {
            EXPECT_GE(s.Widest() * 4, s.Tallest()) << shape.name << ": wider than a line";
        }
    }
    // The kinds differ in size as well as in shape.
    EXPECT_GT(of("stone man").Tallest() * 10, of("bandit").Tallest() * 11) << "the man of stone towers over the bandit";
    EXPECT_LT(of("boar").Tallest(), of("wolf").Tallest()) << "the boar stands lower than the wolf";
    EXPECT_GT(of("black tiger").Widest(), of("wolf").Widest()) << "the tiger is longer than the wolf";
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

}  // namespace
