#pragma once
// The game scene as the windows see it, a menu manager initialised on it, a text script whose line
// n reads "line n", the outgoing packets as payloads, and a headless graphics device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "gfx/GraphicsFixture.h"
#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "net/CNetClient.h"
#include "support/BagRulesLink.h"
#include "support/CatalogueChecks.h"
#include "ui/CNoticeBox.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMsgBoxBase.h"
#include "world/CCharacter.h"
#include "world/CObjectManager.h"
#include "world/CharacterRecord.h"
#include "world/ItemRules.h"

class FakeScene : public CGameSceneLink {
public:
    CSceneFlags* SceneFlags() override { return &flags; }
    CNoticeBox* Notices() override { return &notices; }
    CharacterRecord* PlayerRecord() override { return &record; }
    uint8_t ChosenSlot() override { return chosen; }
    uint16_t PlayerId() override { return playerId; }
    CObjectManager* Objects() override { return &objects; }
    void SaveScreenshot() override { ++screenshots; }

    CSceneFlags flags;
    CNoticeBox notices;
    CCharacter player;                          // the bag rules' player, whose record the windows see
    CharacterRecord& record = player.record;
    uint8_t chosen = 0;
    uint32_t inGame = 1;                        // the bag rules' in-game flag
    uint16_t playerId = 0;
    CObjectManager objects;
    uint32_t screenshots = 0;
};

class WindowsFixture : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        TextScript = std::make_unique<CTextScript>();
        for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
        NetClient.SetOutgoingSink([this](const uint8_t* frame, size_t n) {
            // The frame's four header bytes and two trailer bytes around the payload.
            if (n >= 6) sent.emplace_back(frame + 4, frame + n - 2);
            if (std::string wrong = UncataloguedFrame(frame, n); !wrong.empty()) uncatalogued.push_back(wrong);
        });
        EditBox_Create(nullptr);
        PrepareFolder();
        scene.player.isLocal = 1;
        SetSceneLink(&rules);
        menus.Init(&scene);
    }
    virtual void PrepareFolder() {}   // the game folder the manager loads from
    void TearDown() override {
        EXPECT_EQ(uncatalogued, std::vector<std::string>{}) << "every request a window sends is in the catalogue";
        menus.Release();
        SetSceneLink(nullptr);
        ImeInput.SetActive(false, 0xFF, nullptr);
        EditBox_Destroy();
        NetClient.SetOutgoingSink(nullptr);
        TextScript.reset();
        ModalKind = 0;
        GraphicsFixture::TearDown();
    }

    // A release of the left button at (x, y) handed through the menu manager.
    bool Click(int32_t x, int32_t y) {
        menus.OnMouse(x, y, kMouseLeftDown);
        return menus.OnMouse(x, y, kMouseLeftUp);
    }
    uint16_t SentType(size_t i) const { return uint16_t(sent.at(i)[0] | sent.at(i)[1] << 8); }
    std::string Notice() const { return scene.notices.timedLine[0].text; }

    FakeScene scene;
    BagRulesLink rules{&scene.player, &scene.notices, &scene.inGame};
    CMenuManager menus;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::string> uncatalogued;   // requests the packet catalogue does not know
};
