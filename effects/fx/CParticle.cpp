#include "effects/fx/CParticle.h"

namespace {
constexpr float kGravity = 9.8f;
}

// The life test is strict: a particle whose age reaches its lifetime in this step dies.
bool CParticle::Step(float dt) {
    const float t = age + dt;
    if (!(t < lifetime)) {
        age = -1;
        return false;
    }
    age = t;
    for (int i = 0; i < 3; ++i) {
        previousPosition[i] = position[i];
        position[i] += dt * velocity[i];
        velocity[i] += dt * gravity[i] * kGravity;
    }
    alpha += dt * alphaRate;
    for (int i = 0; i < 3; ++i) colour[i] += dt * colourRate[i];
    size += dt * sizeRate;
    for (int i = 0; i < 3; ++i) gravity[i] += dt * gravityRate[i];
    return true;
}
