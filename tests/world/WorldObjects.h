#pragma once
// The world objects' test ground: the sample tables (changed by a test where it needs to) loaded
// into the table manager, an open 32 x 32 walk grid made active, and a recording scene link whose
// object lists and glows the objects reach.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "tools/loopback/WorldPackets.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CCharacter.h"
#include "world/CDropItem.h"
#include "world/CDropItemList.h"
#include "world/CObjectManager.h"
#include "world/CPathGrid.h"
#include "world/SceneRecorder.h"

class ObjectScene : public SceneRecorder {
public:
    CObjectManager* Objects() override { return &objects; }
    CDropItemList* GroundItems() override { return &items; }
    uint32_t StartGlow(uint16_t owner, int32_t x, int32_t z, float, float) override {
        calls.push_back("glow " + std::to_string(nextGlow) + " of " + std::to_string(owner) + " at " +
                        std::to_string(x) + "," + std::to_string(z));
        return nextGlow++;
    }
    void StopGlow(uint32_t handle) override { calls.push_back("stop glow " + std::to_string(handle)); }

    CObjectManager objects;
    CDropItemList items;
    uint32_t nextGlow = 1;
};

// On any fixture base (the graphics fixture for pixel tests).
template <typename Base>
class WorldGround : public Base {
protected:
    static constexpr uint32_t kSize = 32;

    void SetUp() override {
        Base::SetUp();
        walk.assign(kSize * kSize, 1);
        grid.Build(walk.data(), kSize, kSize);
        SetActiveGrid(&grid);
        FrameSeconds = 0.125f;   // exact in binary: step clocks add up without rounding
        Load(MakeSampleTables());
    }
    void TearDown() override {
        scene.objects.ClearCharacters();
        scene.objects.ClearNpcs();
        scene.objects.ClearMonsters();
        scene.items.Clear();
        SetActiveGrid(nullptr);
        TableMgr.FreeAll();
        platform::frametime::ResetFrameTimeForTests();
        Base::TearDown();
    }
    void Load(const SampleTables& tables) {
        TableMgr.FreeAll();
        ASSERT_TRUE(TableMgr.LoadAll(SampleTableSource(tables)));
    }
    // A reader over a packet the caller keeps's body after its type and id, as the dispatcher hands it on.
    static ByteReader AfterId(const std::vector<uint8_t>& packet) {
        ByteReader in(packet.data(), packet.size());
        in.Skip(4);
        return in;
    }
    int Held(float x, float z) const { return grid.OccupantCount(int(x), int(z)); }

    std::vector<uint8_t> walk;
    CPathGrid grid;
    ObjectScene scene;
};

using WorldObjects = WorldGround<::testing::Test>;
