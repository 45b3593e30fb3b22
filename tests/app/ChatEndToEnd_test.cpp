// Chat in the running client against the loopback game side: a typed Hangul line comes back as the
// player's say line with its balloon, a whisper to the other player is answered, one to nobody is
// refused, and the server's refusal list reaches the log.
#include <gtest/gtest.h>

#include <string>

#include "data/CTextScript.h"
#include "platform/CodePage.h"
#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/loopback/GameWorld.h"
#include "tools/samplebase/SampleCodePage.h"
#include "world/CMyCharacter.h"

namespace {

class ChatEndToEnd : public testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can count on a loaded
    // world.
    void SetUp() override { ASSERT_TRUE(h.EnterWorld(0)); }
    void Say(const std::string& utf8) { h.TypeChatLine(utf8); }
    CChatWindow& Chat() { return GameScene->menus.chatWindow; }
    // Matches kind and whole text, byte for byte, so Hangul has to be passed in the client's code
    // page and not in UTF-8.
    bool Logged(uint8_t kind, const std::string& text) {
        for (const ChatLogLine& l : Chat().log)
            if (l.kind == kind && text == l.text) return true;
        return false;
    }

    // Built anew for each test, so frame 0 of a type is the first one this test sent.
    GameHarness h;
};

TEST_F(ChatEndToEnd, TypedHangulComesBackAsTheSayLine) {
    Say("안녕");
    const std::string hello = platform::codepage::FromUtf8("안녕", platform::codepage::kCp949);
    ASSERT_TRUE(h.Await("the say line in the log", [&] { return Logged(kChatSay, hello); }));
    // The type 0x3ED comes low byte first, then the length in bytes, not characters: two syllables
    // of two CP949 bytes each make 4.
    EXPECT_EQ(h.GameFrames(0x3ED).at(0), (std::vector<uint8_t>{0xED, 0x03, 4, 0xBE, 0xC8, 0xB3, 0xE7}));
    EXPECT_EQ(LocalPlayer->balloonText, hello);
    EXPECT_STREQ(Chat().log.back().name, LocalPlayer->record.Name().c_str());
}

TEST_F(ChatEndToEnd, WhispersAreAnsweredOrRefused) {
    Say(std::string("/w ") + GameWorld::kOtherPlayerName + " hi");
    ASSERT_TRUE(h.Await("the whisper's answer in the log", [&] { return Logged(kChatWhisper, InSampleCodePage("잘 들리오: hi")); }));
    // The player's own whisper is logged under the same kind as the answer, told apart by its
    // text.
    EXPECT_TRUE(Logged(kChatWhisper, "hi"));
    EXPECT_EQ(std::string(Chat().whisperTargets[0].data()), InSampleCodePage(GameWorld::kOtherPlayerName));
    Say("/w nobody01 hi");
    const std::string nobody = TextScript->GetLine(0x38);
    ASSERT_TRUE(h.Await("the refusal of a whisper to nobody on the notice line", [&] { return GameScene->notices.timedLine[0].text == nobody; }));
}

TEST_F(ChatEndToEnd, RefusalListRoundTrip) {
    Say("/ig pest01");
    // The name has to reach the game side before the list is asked for, or the list could come
    // back without it.
    ASSERT_TRUE(h.Await("the refusal request at the game side", [&] { return !h.GameFrames(0x744).empty(); }));
    Say("/iglist");
    ASSERT_TRUE(h.Await("the refusal list's header in the log", [&] {
        // Only the start of the header is compared, so whatever follows the name does not matter.
        for (const ChatLogLine& l : Chat().log)
            if (l.kind == kChatListHeader && std::string(l.text).rfind("pest01", 0) == 0) return true;
        return false;
    }));
}

}  // namespace
