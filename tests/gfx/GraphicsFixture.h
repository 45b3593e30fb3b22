#pragma once
// A graphics device brought up headless for drawing tests, with pixel access to any surface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/CGraphicsDevice.h"
#include "platform/System.h"

class GraphicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetMessageBoxHook([this](WindowHandle, const std::string& text, const std::string& caption) {
            boxes.push_back(caption + ": " + text);
        });
        ASSERT_EQ(device.Init(1, nullptr, 640, 480), 1);
    }
    void TearDown() override {
        device.Release();
        sys::SetMessageBoxHook({});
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

    CGraphicsDevice device;
    std::vector<std::string> boxes;
};
