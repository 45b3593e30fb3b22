#pragma once
// One particle of a particle system: its age, life and the values it carries, each with the rate at
// which it changes per second.
#include <cstdint>

class CParticle {
public:
    // Advances the particle by dt seconds; false when it died in this step (it is then dead).
    bool Step(float dt);
    bool IsAlive() const { return age >= 0; }

    float alpha = 0;          // advanced, not drawn
    float age = -1;           // seconds since emission; negative: dead
    float lifetime = -1;
    float alphaRate = 0;
    float sizeRate = 1;
    float size = 1;           // half width of the drawn quad
    float colour[3] = {0.3f, 0.3f, 0.3f};   // advanced, not drawn
    float colourRate[3] = {0, 0, 0};
    float position[3] = {0, 0, 0};
    float previousPosition[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float gravity[3] = {1, 1, 1};           // carries one factor 9.8 from its emission
    float gravityRate[3] = {1, 1, 1};
};
