#pragma once
// The snowfall: 1000 flakes kept in a 12000 x 12000 box around the local player, falling with a
// small sideways jitter, culled against the game camera's frustum and drawn as camera-facing
// squares in one draw. The game scene sets the flags from the server's packets.
#include <array>
#include <cstdint>
#include <vector>

#include "gfx/LitVertex.h"
#include "gfx/Textures.h"
#include "gfx/Vector3.h"

class Raster;

struct SnowFlake {
    uint32_t live = 0;   // 0: free
    uint8_t visible = 0;
    float size = 0;
    float x = 0, y = 0, z = 0;   // world coordinates
};

class CSnow {
public:
    static constexpr int kFlakes = 1000;
    static constexpr float kHalfBox = 6000;
    static constexpr float kFloor = -12;
    static constexpr float kRadius = 12;
    static constexpr const char* kImage = "etc/snow.kxt";
    struct Plane {
        float a = 0, b = 0, c = 0, d = 0;
    };

    virtual ~CSnow() { Release(); }

    void Init();   // on the process-wide device
    void Update(Vector3 around);   // the local player's world position
    void Draw();
    void Release();

    int VisibleCount() const { return visibleCount; }
    int LiveCount() const;

    uint8_t snowing = 0;      // flakes stay alive and are respawned
    uint8_t fillAtOnce = 0;   // the next update fills every flake at once
    uint8_t shown = 0;        // Draw draws
    uint8_t started = 0;      // full: no more gradual refilling
    float refill = 0.0f;      // seconds toward the next refill pass
    Raster* device = nullptr;
    int32_t visibleCount = 0;
    std::array<Plane, 6> frustum{};
    std::vector<SnowFlake> flakes;
    Vector3 cameraEye;
    std::vector<LitVertex> vertices;
    Texture texture;

private:
    void Spawn(const Vector3& around);
    static bool IsOutside(const SnowFlake& f, const Vector3& around);
    void BuildFrustum();
    bool IsVisible(float x, float y, float z, float radius) const;
    void Fall(SnowFlake& f);
};
