#pragma once
// The windows' fixture over a sample game folder written to a scratch directory, its tables loaded
// and the resource cache pointed at it.
#include <memory>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/ResourcePaths.h"
#include "support/ScratchDir.h"
#include "windows/WindowsFixture.h"

class SampleArtFixture : public WindowsFixture {
protected:
    void PrepareFolder() override {
        dir = std::make_unique<ScratchDir>();
        ASSERT_TRUE(PutSampleData(dir->Path()));
        ASSERT_TRUE(TableMgr.LoadAll());
        ResourceCache.SetPaths(DefaultResourcePaths());
    }
    void TearDown() override {
        WindowsFixture::TearDown();
        ResourceCache.SetPaths(DefaultResourcePaths());
        TableMgr.FreeAll();
        dir.reset();
    }
    std::unique_ptr<ScratchDir> dir;
};
