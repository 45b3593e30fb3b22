/*
 * Checks the system menu: the volume slider, the game options, leaving the game and returning to
 * character selection. Clicks and packets go into the menu, and results are read from its fields,
 * the sent packets, the global volume and the registry. The registry is redirected to a file in a
 * scratch directory before the menu opens, so saved values stay out of the user's own settings.
 * Requests share one pending mark: while it is set, further ones are dropped, and an answer clears
 * it.
 */
#include "windows/items/CSystemMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/CNetClient.h"
#include "platform/Registry.h"
#include "platform/RegistryAccess.h"
#include "sound/SoundEffects.h"
#include "support/ScratchDir.h"
#include "windows/WindowsFixture.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkText.h"

namespace {

// Receives the menu's requests to change the game state and only records them, so no scene is
// switched during a test.
class SceneSide : public CSystemMenuLink {
public:
    void SetGameState(int state) override { states.push_back(state); }

    std::vector<int> states;
};

class System : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        platform::registry::SetFilePath(dir.HostPath("registry"));
        SoundVolume = 0;
        // The chosen slot and the name are what the quit test later expects to find in the
        // registry.
        scene.chosen = 2;
        scene.record.SetName("abc");
        menu.SetLink(&side);
        menu.Open();
        // Cleared after Open, so that every test starts with all options at 0.
        menu.options = {};
    }
    void TearDown() override {
        // The volume and the registry path are global and outlive the fixture, so they are reset
        // for the next test.
        SoundVolume = 0;
        platform::registry::SetFilePath("");
        WindowsFixture::TearDown();
    }
    // Press and release over a control, as two frames.
    void Click(uint8_t control) {
        const Rect& r = menu.controls[control].rect;
        menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftDown);
        menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftUp);
    }
    // A request without a body is just its type, low byte first: 0x3EA becomes EA 03.
    static std::vector<uint8_t> Bare(uint16_t type) { return {uint8_t(type), uint8_t(type >> 8)}; }

    ScratchDir dir;
    SceneSide side;
    CSystemMenu& menu = menus.systemMenu;
};

TEST_F(System, SliderPicksTheStepByTheMouseX) {
    struct SlideCase { const char* name; int32_t x; int32_t volume; };
    // The thumb starts at step 3, volume -1500. Step 0 covers x 481 to 490, and step 6 covers 577
    // to 588. Outside 481 to 588 no step is picked, so the volume stays at -1500.
    const SlideCase cases[] = {
        {"first x of step 0", 481, -10000}, {"last x of step 0", 490, -10000}, {"step 1 begins", 491, -2500},
        {"x 560 gives -500", 560, -500},    {"last x of step 5", 576, -500},   {"step 6 begins", 577, 0},
        {"last x of step 6", 588, 0},       {"589 leaves the step", 589, -1500}, {"600 neither", 600, -1500},
        {"480 neither", 480, -1500},
    };
    Click(2);
    ASSERT_EQ(menu.page, 2);
    for (const SlideCase& c : cases) {
        menu.volumeStep = 3;
        // A pass without buttons moves the thumb to the step set by hand; only then is its
        // rectangle valid for grabbing.
        menu.OnMouse(0, 0, 0);
        const Rect thumb = menu.controls[CSystemMenu::kThumb].rect;
        ASSERT_EQ(thumb.left, 532) << c.name;
        // The slider must first be grabbed on the thumb. After that, only x matters while the
        // button is held.
        menu.OnMouse(thumb.left + 1, thumb.top + 1, kMouseLeftHeld);
        ASSERT_EQ(menu.sliderHeld, 1) << c.name;
        menu.OnMouse(c.x, thumb.top + 1, kMouseLeftHeld);
        EXPECT_EQ(SoundVolume, c.volume) << c.name;
        menu.OnMouse(c.x, thumb.top + 1, kMouseLeftUp);
        EXPECT_EQ(menu.sliderHeld, 0) << c.name;
    }
}

TEST_F(System, StepButtonsStopAtTheEnds) {
    Click(2);
    menu.volumeStep = 0;
    Click(CSystemMenu::kStepDown);
    EXPECT_EQ(menu.volumeStep, 0);
    // Clicking changes the step; the mouse pass turns the step into the volume.
    menu.OnMouse(0, 0, 0);
    EXPECT_EQ(SoundVolume, -10000);
    menu.volumeStep = 6;
    Click(CSystemMenu::kStepUp);
    EXPECT_EQ(menu.volumeStep, 6);
    menu.volumeStep = 2;
    Click(CSystemMenu::kStepUp);
    EXPECT_EQ(menu.volumeStep, 3);
}

TEST_F(System, VolumeToSliderStep) {
    struct StepCase { int32_t volume; uint8_t step; };
    // Step 0 is -10000, and steps 1 to 6 are -3000 + 500 * step. A volume that matches none of
    // them exactly gives 6, not the nearest step.
    const StepCase cases[] = {{-10000, 0}, {-2500, 1}, {-2000, 2}, {-1500, 3}, {-1000, 4}, {-500, 5}, {0, 6},
                              {-1234, 6}, {-20000, 6}};
    for (const StepCase& c : cases) EXPECT_EQ(CSystemMenu::VolumeToSliderStep(c.volume), c.step) << c.volume;
}

TEST_F(System, SetOptionStoresOnlyWhatWentOut) {
    // A value of -1 asks for a toggle, here from 0 to 1. The result is the option's value after
    // the call.
    EXPECT_EQ(menu.SetOption(3, -1), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x43, 0x07, 3, 1}));
    EXPECT_EQ(menu.SetOption(4, -1), 0) << "a request is pending: the change is dropped";
    EXPECT_EQ(menu.options[4], 0);
    EXPECT_EQ(sent.size(), 1u);

    // The echo clears the pending mark, without which the next change would be dropped too. The
    // temporary vector lives until the call returns, so its data stays valid.
    menu.OnPacket(0x743, std::vector<uint8_t>{3, 1}.data(), 2);
    menu.options[5] = 2;
    EXPECT_EQ(menu.SetOption(5, -1), 2) << "a value of 2 does not toggle";
    ASSERT_EQ(sent.size(), 2u);
    // The option is sent although its value did not change.
    EXPECT_EQ(sent[1], (std::vector<uint8_t>{0x43, 0x07, 5, 2}));
    menu.OnPacket(0x743, std::vector<uint8_t>{5, 2}.data(), 2);
    EXPECT_EQ(menu.SetOption(17, 1), 0);
    EXPECT_EQ(sent.size(), 2u) << "index 17 is no option";
}

TEST_F(System, EchoesSetTheOptionAndItsButton) {
    struct EchoCase { const char* name; std::vector<uint8_t> body; int index; uint8_t value; };
    const EchoCase cases[] = {
        {"index 3 value 1", {3, 1}, 3, 1},
        {"index 16", {16, 1}, 16, 1},
        {"index 17 is ignored", {17, 1}, -1, 0},
        {"index 255 is ignored", {255, 1}, -1, 0},
        {"a body of one byte is dropped", {3}, -1, 0},
        {"an empty body is dropped", {}, -1, 0},
    };
    for (const EchoCase& c : cases) {
        menu.options = {};
        // Set for each case, to show that even an ignored or short echo releases the next request.
        menu.requestPending = 1;
        menu.OnPacket(0x743, c.body.data(), uint32_t(c.body.size()));
        EXPECT_EQ(menu.requestPending, 0u) << c.name;
        // The whole array is compared, so an echo that writes to a wrong index is caught as well.
        std::array<uint8_t, kGameOptionCount> expected{};
        if (c.index >= 0) expected[size_t(c.index)] = c.value;
        EXPECT_EQ(menu.options, expected) << c.name;
    }
    menu.options = {};
    menu.OnPacket(0x743, std::vector<uint8_t>{3, 1}.data(), 2);
    // The buttons take their pieces from the options when drawn. Option 3 belongs to control 8,
    // not to 6 + 3 = 9, so controls do not simply follow the option number.
    menu.Draw();
    EXPECT_EQ(menu.GetPieceNormal(8), 17) << "option 3's button shows its on piece";
    EXPECT_EQ(menu.GetPieceNormal(6), 1) << "option 0 is off";
    EXPECT_EQ(GameOptions[3], 1) << "the world reads the same bytes";
}

TEST_F(System, OptionsFromTheEntryPacket) {
    // Three bytes in front, 17 options and four bytes behind, 24 in all. The bytes around the
    // options check that reading starts at the offset and stops after the last option.
    std::vector<uint8_t> body(3 + kGameOptionCount + 4, 0);
    for (int i = 0; i < kGameOptionCount; ++i) body[size_t(3 + i)] = uint8_t(i % 2);
    uint32_t offset = 3;
    ASSERT_TRUE(menu.LoadOptionsFromPacket(body.data(), uint32_t(body.size()), &offset));
    EXPECT_EQ(offset, 3u + kGameOptionCount);
    EXPECT_EQ(menu.options[1], 1);
    EXPECT_EQ(menu.options[2], 0);

    menu.options = {};
    // From offset 8 only 24 - 8 = 16 bytes remain for 17 options, so nothing is copied and the
    // offset does not move.
    offset = 8;
    EXPECT_FALSE(menu.LoadOptionsFromPacket(body.data(), uint32_t(body.size()), &offset)) << "16 bytes left";
    EXPECT_EQ(offset, 8u);
    EXPECT_EQ(menu.options, (std::array<uint8_t, kGameOptionCount>{}));
    offset = 4000;
    EXPECT_FALSE(menu.LoadOptionsFromPacket(body.data(), uint32_t(body.size()), &offset)) << "offset past the body";
}

TEST_F(System, QuitAnswerWritesTheLastPlayer) {
    menu.OnPacket(0x3F0, nullptr, 0);
    char name[16] = {};
    uint32_t size = sizeof name;
    ASSERT_EQ(platform::registryaccess::RegReadUserValue(kPlayerDataKey, "LastPlayerName", REG_SZ, name, &size), 1);
    EXPECT_EQ(size, 3u) << "the name without its terminating zero";
    // The value is stored without a terminating zero, so the string is built from the returned
    // size.
    EXPECT_EQ(std::string(name, size), "abc");
    uint32_t slot = 0;
    // The size is the buffer's capacity going in and the value's length coming out. After the name
    // it holds 3, too little for a four-byte number.
    size = 4;
    ASSERT_EQ(platform::registryaccess::RegReadUserValue(kPlayerDataKey, "LastPlayerPos", REG_DWORD, &slot, &size), 1);
    EXPECT_EQ(slot, 2u);
}

TEST_F(System, ReturnButtonSendsOnceAndSavesTheVolumeOnlyUnderTheConfigKey) {
    SoundVolume = -1500;
    // Step 3 is the step for -1500; the two are set together so that they agree.
    menu.volumeStep = 3;
    Click(4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Bare(0x3EA));
    EXPECT_EQ(scene.inGame, 0u);
    EXPECT_EQ(menus.inventoryMenu.requestPending, 1u) << "nothing more leaves the inventory";
    uint32_t stored = 0, size = 4;
    EXPECT_EQ(platform::registryaccess::RegReadUserValue(kConfigKey, "Sound Volume", REG_DWORD, &stored, &size), 0)
        << "no Config key, no write";

    scene.inGame = 1;
    menu.SendOption(0, 0);   // still pending: nothing leaves
    EXPECT_FALSE(SendBareRequest(&menu, 0x3EA, &scene.inGame));
    EXPECT_EQ(scene.inGame, 1u) << "the flag stays while the request was dropped";

    uint32_t zero = 0;
    // Writing any value creates the key, and with the key present the next click does save the
    // volume.
    ASSERT_EQ(platform::registryaccess::RegWriteUserValue(kConfigKey, "Other", REG_DWORD, &zero, 4), 1);
    menu.requestPending = 0;
    Click(4);
    ASSERT_EQ(platform::registryaccess::RegReadUserValue(kConfigKey, "Sound Volume", REG_DWORD, &stored, &size), 1);
    // The volume is stored shifted by 10000 so that it is not negative: -1500 + 10000 = 8500.
    EXPECT_EQ(stored, 8500u);
}

TEST_F(System, ServerAnswersAndNotice) {
    // The packet only marks the return; the reconnection is done later by PollReturnToSelect.
    menu.OnPacket(0x3EA, nullptr, 0);
    EXPECT_EQ(menu.returnRequested, 1u);
    menu.OnPacket(0x3FE, nullptr, 0);
    EXPECT_EQ(ModalKind, kModalOkText);
    ASSERT_TRUE(menus.msgBoxes && menus.msgBoxes->okText);
    EXPECT_EQ(menus.msgBoxes->okText->kind, 8);
}

TEST_F(System, ClosingAlsoClosesTheOpenBox) {
    // Set directly, with no real box opened, since the hit test and Close go by this value.
    ModalKind = kModalConfirm;
    InputPoint outside{10, 10};
    EXPECT_EQ(menu.HitTest(&outside), CSystemMenu::kId) << "a box up takes every point";
    menu.Close();
    EXPECT_EQ(ModalKind, kModalNone);
    EXPECT_EQ(menu.openId, 0);
}

TEST_F(System, RefusedReconnectionExitsMinusOne) {
    // In this style the child process runs the test again from the start instead of continuing a
    // fork, which is the sounder choice when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LoginServerAddress = "127.0.0.1";
    LoginServerPort = 1;   // nothing listens there
    menu.OnPacket(0x3EA, nullptr, 0);
    // An exit status keeps only its low eight bits, so -1 is seen as 255. The exit happens in the
    // child process, and the test run itself goes on.
    EXPECT_EXIT(menu.PollReturnToSelect(), ::testing::ExitedWithCode(255), "");
}

}  // namespace
