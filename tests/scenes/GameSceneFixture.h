/*
 * Gives scene tests a bare CGameScene with a player, 600 numbered text lines and a captured
 * connection. A test puts frames in with Queue, calls scene.ProcessPackets itself, then reads the
 * scene's state, Notice or the sent frames. The scene is a member, so it is constructed before
 * SetUp creates the player and texts and destroyed after TearDown has released them.
 */
#pragma once
// A game scene that is not initialised (no server, no region): its dispatcher, clock and lists, fed
// framed payloads through the connection's receive path; every request it sends is kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "support/CatalogueChecks.h"
#include "support/ClientChecks.h"
#include "world/CMyCharacter.h"

inline std::vector<uint8_t> Payload(uint16_t type, std::vector<uint8_t> body = {}) {
    std::vector<uint8_t> p{uint8_t(type), uint8_t(type >> 8)};
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

class GameScene : public ::testing::Test {
protected:
    void SetUp() override {
        TextScript = std::make_unique<CTextScript>();
        for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
        LocalPlayer = std::make_unique<CMyCharacter>();
        NetClient.Close();
        NetClient.SetOutgoingSink([this](const uint8_t* f, size_t n) {
            // The whole frame is kept, marks and length included.
            sent.emplace_back(f, f + n);
            if (std::string wrong = UncataloguedFrame(f, n); !wrong.empty()) uncatalogued.push_back(wrong);
        });
        // The accumulator is static, so time left by an earlier test would otherwise carry over.
        CGameScene::ClockAccumulator = 0;
        QuitWasPosted();
    }
    void TearDown() override {
        EXPECT_EQ(uncatalogued, std::vector<std::string>{}) << "every request the scene sends is in the catalogue";
        NetClient.Close();
        // The sink captures this fixture and must not outlive it.
        NetClient.SetOutgoingSink({});
        LocalPlayer.reset();
        TextScript.reset();
        QuitWasPosted();
    }
    // Only buffers the frame; several can be queued before one ProcessPackets call.
    void Queue(const std::vector<uint8_t>& payload) {
        const std::vector<uint8_t> f = NetFrame(payload);
        NetClient.ReceiveBytesForTests(f.data(), f.size());
    }
    std::string Notice() const { return scene.notices.timedLine[0].text; }

    CGameScene scene;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::string> uncatalogued;
};
