#pragma once
// A drawing test's headless device with the sample world loaded on it: the sample game folder, its
// tables, colour tables and character archives, the resource cache on its usual paths.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/GraphicsFixture.h"
#include "tools/sampledata/SampleWorld.h"

class SampleArt : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        world = std::make_unique<SampleWorld>(false);
        ASSERT_TRUE(world->Ok());
    }
    void TearDown() override {
        world.reset();   // its textures go before the device
        GraphicsFixture::TearDown();
    }
    std::unique_ptr<SampleWorld> world;
};
