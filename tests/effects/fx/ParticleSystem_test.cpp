/*
 * Checks the particle system from emission to drawing, with the tick count and the random draws
 * held by the test. Update measures its step from the tick count, steps the living particles and
 * emits the rate times that step into a pool of 100. Since the first Update measures from tick
 * zero, most emission tests run it once at rate 0 to set the time base, then set the values and
 * move the clock. Particle stepping is tested on its own, and the drawing tests place a single
 * living particle by hand and read the batch or the pixels.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "effects/EffectRig.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CParticleSystem.h"

namespace {

// About 1 / 32767, so a draw of 32767 comes out as 1.
constexpr float kR = 3.051851e-05f;   // one step of the generator, scaled to 0..1

// The particles are expected from the step between firstTick and secondTick, in milliseconds.
struct EmitCase {
    const char* name;
    int32_t rate;
    uint32_t firstTick, secondTick;
    int live;
};
const EmitCase kEmitCases[] = {
    {"rate 7 over half a second emits 3, the fraction dropped", 7, 1000, 1500, 3},
    {"rate 10 over a quarter second emits 2", 10, 1000, 1250, 2},
    {"two updates on one tick count emit nothing", 10, 1000, 1000, 0},
    {"a rate the pool cannot hold fills it", 1000, 1000, 2000, 100},
    {"a negative rate emits nothing", -5, 1000, 2000, 0},
    {"the largest rate after a long pause fills the pool", INT_MAX, 1000, 4000000, 100},
    {"a tick count that wrapped gives a short step, not a negative one", 100, 0xFFFFFF00u, 0x40u, 32},
};

class ParticleEmission : public ::testing::TestWithParam<EmitCase> {};

TEST_P(ParticleEmission, EmitsRateTimesTheStepOfTheTickCount) {
    const EmitCase& c = GetParam();
    HeldClock clock;
    CParticleSystem s(0);
    s.lifetime = 10;   // nobody dies within the test
    // At the first update the step is the whole tick count, so any positive rate here could fill
    // the pool before the measured step.
    s.rate = 0;
    const CMatrix4 m = At(0, 0, 0);
    clock.tick = c.firstTick;
    s.Update(0, &m);
    ASSERT_EQ(s.LiveParticles(), 0);
    s.rate = c.rate;
    clock.tick = c.secondTick;
    s.Update(0, &m);
    // The longest case steps 3999 s, far past any lifetime, and still expects 100: new particles
    // are not aged by the update that emits them.
    EXPECT_EQ(s.LiveParticles(), c.live);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleEmission, ::testing::ValuesIn(kEmitCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(ParticleSystem, TheFirstUpdateMeasuresFromTickZeroAndFillsThePool) {
    HeldClock clock;
    clock.tick = 60000;
    CParticleSystem s(0);
    const CMatrix4 m = At(0, 0, 0);
    s.Update(0, &m);
    EXPECT_EQ(s.LiveParticles(), 100);
    s.stopped = 1;   // a stopped system keeps stepping its particles
    // 100 s is longer than the 15 s a lifetime is held to, so the whole pool dies, and a stopped
    // system emits nothing to replace it.
    clock.tick += 100000;
    s.Update(0, &m);
    EXPECT_EQ(s.LiveParticles(), 0);
}

// Every generator answer is distinct, so each field shows which draw it took.
TEST(ParticleSystem, EmissionTakesItsRandomDrawsInOrder) {
    HeldClock clock;
    // Draw i answers i * 1000, which r(i) below turns into the same fraction the system uses.
    for (int i = 1; i <= 14; ++i) clock.draws.push_back(i * 1000);
    CParticleSystem s(0);
    // With nothing emitted by the first update, draw 1 is left for the particle under test.
    s.rate = 0;
    const CMatrix4 m = At(5, 6, 7);
    s.Update(0, &m);
    s.lifetime = 1;
    s.lifetimeVariation = 1;
    // A base of 0 with a variation of 1 makes the field equal to its draw.
    s.startAlpha = 0;
    s.alphaVariation = 1;
    for (int i = 0; i < 3; ++i) {
        s.startColour[i] = 0;
        s.colourVariation[i] = 1;
        s.endColour[i] = 0;
        s.startGravity[i] = 0;
        s.endGravity[i] = 0;
    }
    s.startSize = 1;
    s.sizeVariation = 1;
    s.gravityVariation = 0.1f;
    s.spread = 1;
    s.speed = 10;
    // One particle per second over the one second to tick 1000 emits exactly one.
    s.rate = 1;
    clock.tick = 1000;
    s.Update(0, &m);
    ASSERT_EQ(s.LiveParticles(), 1);
    const CParticle& p = s.particles[0];
    auto r = [](int draw) { return float(draw * 1000) * kR; };
    EXPECT_FLOAT_EQ(p.lifetime, 1 + r(1));
    EXPECT_FLOAT_EQ(p.alpha, r(2));
    EXPECT_FLOAT_EQ(p.colour[0], r(3));
    EXPECT_FLOAT_EQ(p.colour[2], r(5));
    // Draws 3 to 5 went to the start colour and 6 to 8 to the end colour, both with the same
    // variation. The rate spreads their difference over the lifetime drawn first.
    EXPECT_FLOAT_EQ(p.colourRate[1], (r(7) - r(4)) / p.lifetime);
    EXPECT_FLOAT_EQ(p.size, 1 + r(9));
    // Gravity is stored already multiplied by 9.8.
    EXPECT_FLOAT_EQ(p.gravity[0], r(10) * 0.1f * 9.8f);
    EXPECT_FLOAT_EQ(p.gravity[2], r(12) * 0.1f * 9.8f);
    // Yaw covers the full circle. Tilt is measured from +y and reaches half a circle at a spread
    // of 1.
    const float yaw = r(13) * 6.28318f, tilt = r(14) * 3.14159f;
    EXPECT_FLOAT_EQ(p.velocity[0], 10 * std::cos(yaw) * std::sin(tilt));
    EXPECT_FLOAT_EQ(p.velocity[1], 10 * std::cos(tilt));
    EXPECT_EQ(p.position[0], 5.0f);
    // The previous position starts at the emitter as well, not at the origin.
    EXPECT_EQ(p.previousPosition[2], 7.0f);
}

// set changes one input of the system and field picks the particle value it leads to. The lambdas
// capture nothing, so they convert to plain function pointers.
struct ClampCase {
    const char* name;
    void (*set)(CParticleSystem&);
    float (*field)(const CParticle&);
    float expect;
};
// Gravity is held to half a unit either way before scaling: 1 becomes 0.5 * 9.8 = 4.9. The last
// case folds three velocity components into one number, 7 * 100 + 0 + 0.
const ClampCase kClampCases[] = {
    {"a lifetime of 0.05 is lengthened to 0.1", [](CParticleSystem& s) { s.lifetime = 0.05f; },
     [](const CParticle& p) { return p.lifetime; }, 0.1f},
    {"a lifetime of 20 is cut to 15", [](CParticleSystem& s) { s.lifetime = 20; },
     [](const CParticle& p) { return p.lifetime; }, 15},
    {"a start gravity of 1 is held at 4.9", [](CParticleSystem& s) { s.startGravity[1] = 1; },
     [](const CParticle& p) { return p.gravity[1]; }, 4.9f},
    {"a start gravity of -1 is held at -4.9", [](CParticleSystem& s) { s.startGravity[0] = -1; },
     [](const CParticle& p) { return p.gravity[0]; }, -4.9f},
    {"a start size of 1000 is drawn at 400", [](CParticleSystem& s) { s.startSize = 1000; },
     [](const CParticle& p) { return p.size; }, 400},
    {"a start alpha of 3 is held at 1", [](CParticleSystem& s) { s.startAlpha = 3; },
     [](const CParticle& p) { return p.alpha; }, 1},
    {"a start colour below 0 is held at 0", [](CParticleSystem& s) { s.startColour[1] = -2; },
     [](const CParticle& p) { return p.colour[1]; }, 0},
    {"a spread of 0 emits straight up +y", [](CParticleSystem& s) { s.speed = 7; },
     [](const CParticle& p) { return p.velocity[1] * 100 + std::fabs(p.velocity[0]) + std::fabs(p.velocity[2]); }, 700},
};

class ParticleClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ParticleClamps, EmittedValuesAreHeldToTheirBounds) {
    const ClampCase& c = GetParam();
    HeldClock clock;
    clock.draws = {0};   // r() = 0: every varied value is its base
    CParticleSystem s(0);
    s.rate = 0;
    const CMatrix4 m = At(0, 0, 0);
    s.Update(0, &m);
    // Applied after the first update and before the one that emits, so the changed value is in
    // place when the particle is made.
    c.set(s);
    s.rate = 1;
    clock.tick = 1000;
    s.Update(0, &m);
    ASSERT_EQ(s.LiveParticles(), 1);
    EXPECT_FLOAT_EQ(c.field(s.particles[0]), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleClamps, ::testing::ValuesIn(kClampCases),
                         [](const auto& info) { return std::to_string(info.index); });

// dt is added to age, and lives is what both Step and IsAlive must then report.
struct StepCase {
    const char* name;
    float age, lifetime, dt;
    bool lives;
};
const StepCase kStepCases[] = {
    {"age plus dt equal to the lifetime dies", 0.5f, 1, 0.5f, false},
    {"age plus dt short of the lifetime lives", 0.5f, 1, 0.25f, true},
    {"a step past the lifetime dies", 0.5f, 1, 2, false},
};

class ParticleStep : public ::testing::TestWithParam<StepCase> {};

// A particle lives while age plus dt is below the lifetime: 0.5 + 0.5 reaches 1 and dies. These
// values are exact in binary, so the boundary is not blurred by rounding.
TEST_P(ParticleStep, TheLifeTestIsStrict) {
    const StepCase& c = GetParam();
    CParticle p;
    p.age = c.age;
    p.lifetime = c.lifetime;
    EXPECT_EQ(p.Step(c.dt), c.lives);
    EXPECT_EQ(p.IsAlive(), c.lives);
    // Death sets the age to -1, the same mark OneParticle uses to empty a slot.
    EXPECT_FLOAT_EQ(p.age, c.lives ? c.age + c.dt : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleStep, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Particle, StepMovesWithTheOldVelocityThenAcceleratesAndAgesItsValues) {
    CParticle p;
    p.age = 0;
    p.lifetime = 10;
    p.velocity[1] = 2;
    p.gravity[1] = -1;   // already carries one 9.8
    p.gravityRate[1] = 0.5f;
    p.size = 10;
    p.sizeRate = -4;
    ASSERT_TRUE(p.Step(0.5f));
    // 0 + 2 * 0.5 = 1. Had the velocity been updated first, it would be -2.9 and the particle
    // would have moved down.
    EXPECT_FLOAT_EQ(p.position[1], 1);
    EXPECT_FLOAT_EQ(p.velocity[1], 2 - 0.5f * 9.8f);
    // -1 + 0.5 * 0.5. The velocity above used the old value of -1, so gravity changes after it.
    EXPECT_FLOAT_EQ(p.gravity[1], -0.75f);
    EXPECT_FLOAT_EQ(p.size, 8);
    EXPECT_FLOAT_EQ(p.previousPosition[1], 0);
}

// One live particle, size 10 at the origin, and no other.
void OneParticle(CParticleSystem& s) {
    // An age below 0 marks a slot as dead. The living one is slot 3, so drawing has to pass over
    // dead slots on its way to it.
    for (CParticle& p : s.particles) p.age = -1;
    s.particles[3].age = 0;
    s.particles[3].size = 10;
    s.particles[3].position[2] = 0.5f;
}

TEST(ParticleSystem, RenderFacesTheViewWithXMirroredForTheBatch) {
    EffectRig rig(16, 16);
    CParticleSystem s(0);
    OneParticle(s);
    s.particles[3].position[2] = 0;
    s.Render(&rig.batch, nullptr);
    ASSERT_EQ(rig.batch.VertexCount(), 4u);
    const LitVertex* v = rig.batch.Vertices();
    // The columns are x, y, u and v. Size is half the side of the quad, so a size of 10 spans -10
    // to 10.
    const float kExpect[4][4] = {{-10, 10, 0, 0}, {-10, -10, 0, 1}, {10, 10, 1, 0}, {10, -10, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, kExpect[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, kExpect[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].z, 0) << i;
        EXPECT_EQ(v[i].u, kExpect[i][2]) << i;
        EXPECT_EQ(v[i].v, kExpect[i][3]) << i;
    }
    const std::vector<uint16_t> indices(rig.batch.Indices(), rig.batch.Indices() + rig.batch.IndexCount());
    // Two triangles that share the edge between vertices 1 and 2.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 2, 1, 2, 3, 1}));
}

// A grey target under a half-transparent red texture: added, the red lands on the grey in full;
// alpha blended it would land at half strength over half the grey.
TEST(ParticleSystem, RenderAddsDuringTheFlushAndLeavesAlphaBlending) {
    EffectRig rig(8, 8);
    rig.Clear(0x4208);   // r 8, g 16, b 8
    CEwsTextureRes texture;
    texture.texture = Texel4444(0x8800);   // alpha 8, red 8
    CParticleSystem s(0);
    OneParticle(s);
    s.texture = &texture;
    rig.device->BeginScene();
    s.Render(&rig.batch, nullptr);
    rig.device->EndScene();
    // In five bits the red is 17, so adding gives 25, while alpha blending would give about 17 *
    // 0.53 + 8 * 0.47 = 13 and would also darken the green.
    const uint16_t px = rig.Px(4, 4);
    EXPECT_EQ(px >> 11, 8u + 17u);          // 8 + 0x88 / 8, the whole red added
    EXPECT_EQ((px >> 5) & 63, 16u);         // the grey's green kept
    // Additive blending must not outlast the call, or whatever is drawn next with alpha would be
    // added too.
    EXPECT_EQ(rig.State(platform::raster::kRsAlphaBlendEnable), 1u);
    EXPECT_EQ(rig.State(platform::raster::kRsSrcBlend), uint32_t(platform::raster::kBlendSrcAlpha));
    EXPECT_EQ(rig.State(platform::raster::kRsDestBlend), uint32_t(platform::raster::kBlendInvSrcAlpha));
}

}  // namespace
