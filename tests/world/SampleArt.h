#pragma once
// The sample game folder written and its tables loaded, the resource cache on its usual paths:
// for tests of the sample art the client would load.
#include <gtest/gtest.h>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/ResourcePaths.h"
#include "gfx/GraphicsFixture.h"
#include "support/ScratchDir.h"
#include "tools/lib/SampleData.h"

class SampleArt : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(WriteSampleData(dir.Path()));
        ASSERT_TRUE(TableMgr.LoadAll());
        ResourceCache.SetPaths(DefaultResourcePaths());
    }
    void TearDown() override {
        ResourceCache.SetPaths(DefaultResourcePaths());
        TableMgr.FreeAll();
        GraphicsFixture::TearDown();
    }
    ScratchDir dir;
};
