#pragma once
// The chat window on the windows fixture: a script in the game's code page with the real chat
// words, a local player who may talk, every game option on, a world whose characters the tests put
// in, and helpers that type lines and read the sent requests as hex.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/CNetClient.h"
#include "platform/CodePage.h"
#include "support/BagRulesLink.h"
#include "tests/windows/WindowsFixture.h"
#include "tools/sampledata/SampleTexts.h"
#include "windows/items/GameOptions.h"
#include "windows/social/CChatWindow.h"
#include "world/CMyCharacter.h"
#include "world/CSceneLink.h"

// The world the chat sees: the characters by id, and the bag rules' player, notices and flag.
class ChatWorld : public BagRulesLink {
public:
    using BagRulesLink::BagRulesLink;
    CCharacter* FindAnyCharacter(uint16_t id) override {
        auto it = characters.find(id);
        return it == characters.end() ? nullptr : it->second;
    }
    std::map<uint16_t, CCharacter*> characters;
};

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", v);
        out += b;
    }
    return out;
}

class ChatFixture : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        UseCodePage(platform::codepage::kCp949);
        LocalPlayer = std::make_unique<CMyCharacter>();
        LocalPlayer->isLocal = 1;
        LocalPlayer->id = 7;
        LocalPlayer->action = 1;
        LocalPlayer->record.SetName("me01");
        LocalPlayer->record.energy = 100;
        world.characters[7] = LocalPlayer.get();
        SetSceneLink(&world);
        GameOptions.fill(1);
        FirstEntryFlag = 0;
        menus.chatWindow.requestPending = 0;
        sent.clear();
    }
    void TearDown() override {
        SetSceneLink(nullptr);
        LocalPlayer.reset();
        GameOptions.fill(0);
        FirstEntryFlag = 0;
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
        WindowsFixture::TearDown();
    }
    // The sample script of that language, with the chat words at their lines.
    void UseCodePage(platform::codepage::CodePage cp) {
        codepage = cp;
        platform::codepage::SetGameCodePage(cp);
        const std::vector<std::string> lines = SampleTextScript(cp);
        TextScript = std::make_unique<CTextScript>();
        TextScript->LoadForLanguageId(cp == platform::codepage::kGbk ? 0x0804 : 0x0412);   // the language, not a file
        for (const std::string& l : lines) TextScript->AddLine(l.c_str());
    }
    std::string Bytes(const std::string& utf8) const { return platform::codepage::FromUtf8(utf8, codepage); }
    std::string Line(int n) const { return TextScript->GetLine(n); }
    // A line typed and sent with Enter's parser; the request mark is cleared as an answer would.
    void Type(const std::string& utf8) {
        chat().ParseChatLine(Bytes(utf8).c_str());
        chat().requestPending = 0;
    }
    std::vector<std::string> SentHex() const {
        std::vector<std::string> out;
        for (const auto& p : sent) out.push_back(Hex(p));
        return out;
    }
    void Receive(uint16_t type, const std::vector<uint8_t>& body) {
        chat().OnPacket(type, body.data(), uint32_t(body.size()));
    }
    CChatWindow& chat() { return menus.chatWindow; }

    ChatWorld world{&scene.player, &scene.notices, &scene.inGame};
    platform::codepage::CodePage codepage = platform::codepage::kCp949;
};
