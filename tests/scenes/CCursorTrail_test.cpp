// The cursor trail: its brush, how many particles a movement or a click spawns, and the additive
// glow on the pixels of a 565 and a 555 display.
#include "scenes/CCursorTrail.h"

#include <gtest/gtest.h>

#include "gfx/PixelFormatCode.h"
#include "gfx/Textures.h"
#include "platform/Surface.h"
#include "platform/System.h"

namespace {

// A true IsAlive adds 1, so the sum is the number of particles in use.
int Alive(const CCursorTrail& t) {
    int n = 0;
    for (int i = 0; i < CCursorTrail::kParticleCount; ++i) n += t.IsAlive(i);
    return n;
}

TEST(CursorTrail, BrushFallsFromTheCentre) {
    CCursorTrail t;
    struct Case { int r, c, value; };
    // Rows and columns are offsets from the centre: (3, 4) lies 5 away and holds 7, while the far
    // corner (19, 19), about 26.9 away, is already below zero.
    const Case cases[] = {{0, 0, 15}, {0, 1, 9}, {1, 0, 9}, {0, 2, 9}, {0, 19, 0}, {19, 19, -3}, {3, 4, 7}};
    for (const Case& c : cases) EXPECT_EQ(t.brush[c.r][c.c], c.value) << c.r << "," << c.c;
}

struct MoveCase {
    const char* name;
    int dx, dy;
    int spawned;
};

TEST(CursorTrail, MovementSpawnsOneParticleEachTenPixelsAndOne) {
    // The counts follow the length: under 5 pixels nothing, otherwise the whole tens plus 2. So 5
    // gives 0 + 2, 25 gives 2 + 2 and 100 gives 10 + 2.
    const MoveCase cases[] = {
        {"4 pixels spawn none", 4, 0, 0},
        {"3-4 diagonal (5) spawns two", 3, 4, 2},
        {"5 pixels spawn two", 0, 5, 2},
        {"25 pixels spawn four", 25, 0, 4},
        {"100 pixels leftwards spawn twelve, laid back to the right", -100, 0, 12},
    };
    for (const MoveCase& c : cases) {
        // A new trail for each row keeps particles of earlier rows out of the count.
        CCursorTrail t;
        t.SpawnAlongMove(300, 200, c.dx, c.dy);
        EXPECT_EQ(Alive(t), c.spawned) << c.name;
    }
    CCursorTrail t;
    t.SpawnAlongMove(300, 200, 0, 5);
    // The first particle sits at the pointer itself. The spacing is 10 even for this move of 5, so
    // the second lies beyond the move's start at 195.
    EXPECT_FLOAT_EQ(t.particles[0].y, 200);
    EXPECT_FLOAT_EQ(t.particles[1].y, 190) << "10 pixels back along the movement";
    CCursorTrail edge;
    edge.SpawnAlongMove(5, 5, 200, 0);   // points at x 5, -5, -15 ...: only the first stays
    EXPECT_EQ(Alive(edge), 1);
}

TEST(CursorTrail, ClicksBurstAndAFullPoolSpawnsNothing) {
    CCursorTrail t;
    uint32_t now = 0;
    // The clock stands still at 0, equal to lastStepTick, so no physics step can age the particles
    // while they are counted.
    platform::sys::SetTickCountHook([&] { return now; });
    t.lastStepTick = 0;
    t.Update(300, 200, 0x001);
    t.Update(300, 200, 0x002);
    EXPECT_EQ(Alive(t), 42);
    // Every particle is made alive and parked at 100, leaving no free place. Were one taken over
    // for a spawn, its x would leave 100.
    for (TrailParticle& p : t.particles) {
        p.life = 50;
        p.x = p.y = 100;
    }
    t.SpawnBurst();
    t.SpawnAlongMove(300, 200, 50, 0);
    EXPECT_EQ(Alive(t), 500);
    for (const TrailParticle& p : t.particles) EXPECT_FLOAT_EQ(p.x, 100);
    // The hook refers to the local variable now, so it has to be removed before the test returns.
    platform::sys::SetTickCountHook({});
}

TEST(CursorTrail, PhysicsStepsAtMostTwentyTimesASecond) {
    uint32_t now = 1000;
    platform::sys::SetTickCountHook([&] { return now; });
    platform::sys::SetRandHook([] { return 0; });   // the lightest: mass 10, moving right at 31 a step
    CCursorTrail t;
    t.Init();
    // The previous position is fixed so that the move to x 330 measures 30 pixels, which spawns 3
    // + 2 = 5 particles.
    t.lastX = t.lastY = 300;
    t.Update(330, 300, 0);
    EXPECT_EQ(Alive(t), 0) << "no step before 50 ms";
    // 51 ms is just over the step interval. The five particles that follow show that the early
    // call did not use up the movement.
    now += 51;
    t.Update(330, 300, 0);
    EXPECT_EQ(Alive(t), 5);
    const float x = t.particles[0].x;
    // The clock has not moved since the last step, so this call must leave the particle where it
    // is.
    t.Update(330, 300, 0);
    EXPECT_FLOAT_EQ(t.particles[0].x, x);
    now += 51;
    t.Update(330, 300, 0);
    EXPECT_GT(t.particles[0].x, x) << "the drift pushes right";
    EXPECT_EQ(t.particles[0].life, 8);
    platform::sys::SetTickCountHook({});
    platform::sys::SetRandHook({});
}

// before fills the whole surface, and after is the centre pixel once the glow is added.
struct BlendCase {
    const char* name;
    uint8_t format;
    uint16_t before;
    uint16_t after;   // at the centre of a young glow (add 14)
};

TEST(CursorTrail, GlowAddsAndSaturatesInEitherLayout) {
    // From black the add of 14 gives red 15, green 28 and blue 14. Green 40 + 28 = 68 stops at 63
    // with six bits; 20 + 28 = 48 stops at 31 with five. 0xFFDF has green at 62, one short of
    // full.
    const BlendCase cases[] = {
        {"565 from black", kPixelRgb565, 0x0000, uint16_t(15 << 11 | 28 << 5 | 14)},
        {"565 saturates every channel", kPixelRgb565, 0xFFDF, 0xFFFF},
        {"565 green tops at 63, not 31", kPixelRgb565, uint16_t(40 << 5), uint16_t(15 << 11 | 63 << 5 | 14)},
        {"555 from black", kPixelRgb555, 0x0000, uint16_t(15 << 10 | 28 << 5 | 14)},
        {"555 saturates at 31 everywhere", kPixelRgb555, 0x7FFF, 0x7FFF},
        {"555 green tops at 31", kPixelRgb555, uint16_t(20 << 5), uint16_t(15 << 10 | 31 << 5 | 14)},
    };
    // The display format is a global shared with other tests, so it is saved here and put back
    // after the loop.
    const uint8_t saved = DisplayPixelFormat;
    for (const BlendCase& c : cases) {
        DisplayPixelFormat = c.format;
        auto s = CreateOffscreenSurface(640, 480, 0);
        int pitch = 0;
        uint16_t* p = reinterpret_cast<uint16_t*>(s->Lock(&pitch));
        // The pitch is in bytes and a pixel takes two, so pitch / 2 is the step from one row to
        // the next.
        for (int i = 0; i < 480 * pitch / 2; ++i) p[i] = c.before;
        s->Unlock();
        CCursorTrail t;
        t.BlendBrush(s.get(), 100, 100, 30);   // clamped to 19: cut 1
        // The surface was unlocked for the blend, so the pixel pointer is fetched again rather
        // than kept from the first lock.
        p = reinterpret_cast<uint16_t*>(s->Lock(&pitch));
        EXPECT_EQ(p[100 * pitch / 2 + 100], c.after) << c.name;
        EXPECT_EQ(p[100 * pitch / 2 + 119], c.before) << c.name << ": level - 1 to the right is the last";
        s->Unlock();
    }
    DisplayPixelFormat = saved;
}

TEST(CursorTrail, GlowAtTheCornerIsClipped) {
    auto s = CreateOffscreenSurface(640, 480, 0);
    CCursorTrail t;
    t.BlendBrush(s.get(), 0, 0, 6);   // cut 8: add = brush - 8
    int pitch = 0;
    const uint16_t* p = reinterpret_cast<const uint16_t*>(s->Lock(&pitch));
    // p is captured by reference, so the helper reads through whatever the latest Lock returned.
    auto at = [&](int x, int y) { return p[y * pitch / 2 + x]; };
    EXPECT_NE(at(0, 0), 0);
    // The low five bits are blue in both the 565 and the 555 layout, so the mask works whichever
    // display format is active.
    EXPECT_EQ(at(0, 0) & 31, 7) << "brush 15 - cut 8";
    EXPECT_EQ(at(1, 0) & 31, 1) << "brush 9 - cut 8";
    EXPECT_EQ(at(2, 2), 0) << "brush 8 - cut 8 adds nothing";
    // At level 6 the offsets 0 to 5 are the last that can be touched, so column 6 stays black.
    EXPECT_EQ(at(6, 0), 0);
    s->Unlock();
    // Beyond the right and bottom edges nothing is written, and a small surface is safe too.
    auto small = CreateOffscreenSurface(8, 8, 0);
    // A brush of level 19 at (7, 7) reaches past all four sides of this 8 x 8 surface, so its
    // clipping must follow the surface's own size and not 640 x 480.
    t.BlendBrush(small.get(), 7, 7, 19);
    t.BlendBrush(s.get(), 639, 479, 19);
    p = reinterpret_cast<const uint16_t*>(s->Lock(&pitch));
    EXPECT_NE(p[479 * pitch / 2 + 639], 0);
    s->Unlock();
}

}  // namespace
