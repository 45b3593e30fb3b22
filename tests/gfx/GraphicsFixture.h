#pragma once
// A graphics device brought up headless for drawing tests, with pixel access to any surface.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "platform/System.h"

class GraphicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::sys::SetMessageBoxHook([this](WindowHandle, const std::string& text, const std::string& caption) {
            boxes.push_back(caption + ": " + text);
        });
        ASSERT_EQ(device.Init(1, nullptr, 640, 480), 1);
    }
    void TearDown() override {
        device.Release();
        platform::sys::SetMessageBoxHook({});
    }

    static uint32_t Px(Surface* s, int x, int y) {
        int pitch = 0;
        const uint8_t* p = s->Lock(&pitch);
        uint32_t v = 0;
        if (p) std::memcpy(&v, p + size_t(y) * pitch + size_t(x) * s->BytesPerPixel(), size_t(s->BytesPerPixel()));
        if (p) s->Unlock();
        return v;
    }
    static void Fill(Surface* s, uint32_t value) {
        BltFx fx;
        fx.fillColor = value;
        s->Blt(nullptr, nullptr, nullptr, kBltColorFill, &fx);
    }
    static void Put(Surface* s, int x, int y, uint16_t v) {
        int pitch = 0;
        uint8_t* p = s->Lock(&pitch);
        if (!p) return;
        std::memcpy(p + size_t(y) * pitch + size_t(x) * 2, &v, 2);
        s->Unlock();
    }

    // A 640 x 480 keyed sheet whose pixel at (x, y) is Where(x, y), never 0: a blit's pixels tell
    // which part of the sheet they came from.
    static std::unique_ptr<Surface> WhereSheet() {
        auto s = CreateOffscreenSurface(640, 480, 0);
        int pitch = 0;
        uint8_t* p = s->Lock(&pitch);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) reinterpret_cast<uint16_t*>(p + size_t(y) * pitch)[x] = Where(x, y);
        s->Unlock();
        SetSurfaceColorKey(s.get(), 0);
        return s;
    }
    static uint16_t Where(int x, int y) { return uint16_t(((y & 0x7F) << 9 | (x & 0x1FF)) | 0x8000); }

    CGraphicsDevice device;
    std::vector<std::string> boxes;
};
