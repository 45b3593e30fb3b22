#pragma once
// What the effect drawing tests share: a small target with its own device and an effect batch on
// it, the system tick count and the random generator held by the test, and pixel access.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/fx/CFxBatch.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CMatrix4.h"
#include "gfx/ModelMath.h"
#include "platform/System.h"
#include "platform/raster/Raster.h"

// The tick count and the generator answer what the test sets, until the object goes.
class HeldClock {
public:
    HeldClock() {
        platform::sys::SetTickCountHook([this] { return tick; });
        platform::sys::SetRandHook([this] {
            if (!draws.empty()) {
                const int v = draws[next % draws.size()];
                ++next;
                return v;
            }
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) & 0x7FFF);
        });
    }
    ~HeldClock() {
        platform::sys::SetTickCountHook({});
        platform::sys::SetRandHook({});
    }
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;

    uint32_t tick = 0;
    std::vector<int> draws;   // answered in turn when set; otherwise a fixed sequence
    size_t next = 0;
    uint32_t seed = 1;
};

// The identity moved to (x, y, z).
inline CMatrix4 At(float x, float y, float z) {
    CMatrix4 m = kIdentityMatrix;
    SetTranslation(m, x, y, z);
    return m;
}

// One ARGB4444 texel as a whole texture.
inline std::unique_ptr<Surface> Texel4444(uint16_t argb) {
    auto t = Surface::Create(1, 1, PixelFormat::ARGB4444);
    int pitch = 0;
    uint8_t* p = t->Lock(&pitch);
    std::memcpy(p, &argb, 2);
    t->Unlock();
    return t;
}

class EffectRig {
public:
    EffectRig(int width, int height)
        : target(Surface::Create(width, height, PixelFormat::RGB565)),
          zbuffer(Surface::Create(width, height, PixelFormat::Z16)),
          device(std::make_unique<Raster>(target.get(), zbuffer.get())) {
        batch.SetDevice(device.get());
        device->SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullNone);
        device->SetRenderState(platform::raster::kRsLighting, 0);
        // Textures are made in the formats of the process-wide device.
        m_previous = D3DDevice;
        D3DDevice = device.get();
    }
    ~EffectRig() { D3DDevice = m_previous; }
    EffectRig(const EffectRig&) = delete;
    EffectRig& operator=(const EffectRig&) = delete;

    void Clear(uint16_t colour) {
        const uint32_t argb = uint32_t(colour >> 11) << 19 | uint32_t((colour >> 5) & 63) << 10 | uint32_t(colour & 31) << 3;
        device->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, argb, 1.0f);
    }
    uint16_t Px(int x, int y) const {
        int pitch = 0;
        const uint8_t* p = target->Lock(&pitch);
        uint16_t v = 0;
        std::memcpy(&v, p + size_t(y) * size_t(pitch) + size_t(x) * 2, 2);
        target->Unlock();
        return v;
    }
    std::vector<uint16_t> Pixels() const {
        std::vector<uint16_t> out;
        for (int y = 0; y < target->Height(); ++y)
            for (int x = 0; x < target->Width(); ++x) out.push_back(Px(x, y));
        return out;
    }
    void SetView(const CMatrix4& view) { device->SetTransform(platform::raster::kTransformView, ToRasterMatrix(view)); }
    void SetProjection(const CMatrix4& p) { device->SetTransform(platform::raster::kTransformProjection, ToRasterMatrix(p)); }
    uint32_t State(uint32_t state) const {
        uint32_t v = 0;
        device->GetRenderState(state, &v);
        return v;
    }

    std::unique_ptr<Surface> target, zbuffer;
    std::unique_ptr<Raster> device;
    CFxBatch batch;

private:
    Raster* m_previous = nullptr;
};
