#pragma once
// A select scene with its two windows created over the sample tables (no login server, no Init),
// the outgoing requests caught, and sheets whose every pixel tells where on the sheet it came from.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/GraphicsFixture.h"
#include "gfx/Textures.h"
#include "net/CNetClient.h"
#include "platform/Registry.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/base/CMsgBoxBase.h"

class SelectWindows : public GraphicsFixture {
protected:
    static constexpr uint32_t kTicket = 0xA1B2C3D4;

    void SetUp() override {
        GraphicsFixture::SetUp();   // boxes: no menu art here
        auto contents = SampleTableContents(MakeSampleTables());
        ASSERT_TRUE(TableMgr.LoadAll([&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
            auto it = contents.find(path);
            if (it == contents.end()) return std::nullopt;
            return it->second;
        }));
        platform::registry::SetFilePath(dir.HostPath("registry"));
        NetClient.SetOutgoingSink([this](const uint8_t* frame, size_t length) {
            // The payload between the four header bytes and the two trailer bytes.
            sent.emplace_back(frame + 4, frame + length - 2);
        });
        LoginTicket = kTicket;
        SelectedSlot = 0;
        SelectSubScreen = 0;
        ModalKind = kModalNone;
        ResetGameStateForTests();
        scene = std::make_unique<CSelectScene>();
        scene->selectWindow.SetOwner(scene.get());
        scene->selectWindow.Create();
        scene->createWindow.SetOwner(scene.get());
        scene->createWindow.Create();
        sheet = WhereSheet();
    }
    void TearDown() override {
        scene.reset();
        NetClient.SetOutgoingSink(nullptr);
        TableMgr.FreeAll();
        platform::registry::SetFilePath("");
        ResetGameStateForTests();
        SelectedSlot = 0;
        SelectSubScreen = 0;
        ModalKind = kModalNone;
        GraphicsFixture::TearDown();
    }

    static uint16_t Px(int x, int y) {
        int pitch = 0;
        const uint8_t* p = BackBuffer->Lock(&pitch);
        const uint16_t v = reinterpret_cast<const uint16_t*>(p + size_t(y) * pitch)[x];
        BackBuffer->Unlock();
        return v;
    }
    static void ClearScreen() {
        BltFx fx;
        fx.fillColor = 0;
        BackBuffer->Blt(nullptr, nullptr, nullptr, kBltColorFill, &fx);
    }

    // A character in slot s, listed as the list handler would put it.
    void Occupy(int s, const char* name, uint8_t school = 1) {
        CharacterSlot& slot = scene->slots[s];
        slot.record = CharacterRecord{};
        slot.record.kind = school;
        slot.record.bodyType = 1;
        slot.record.school = school;
        slot.record.SetName(name);
        slot.record.level = 7;
        slot.slotNumber = uint8_t(s + 1);
        std::strcpy(slot.serverAddress, "127.0.0.9");
        slot.port = 4321;
        slot.map = uint16_t(2 + s % 2);
    }

    ScratchDir dir;
    std::unique_ptr<CSelectScene> scene;
    std::unique_ptr<Surface> sheet;
    std::vector<std::vector<uint8_t>> sent;
};
