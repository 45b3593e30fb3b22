/*
 * Runs the logo scene against a fake clock, a scratch directory and a stored volume value, and
 * reads results from global game state and from drawn pixels. Init notes the start time, applies
 * the volume and loads the picture; Update compares the clock with that start and asks for the
 * next state; Draw copies the picture to the back buffer. A state request only sets a number, and
 * the scene object is replaced by a later UpdateFrame call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/Globals.h"
#include "data/CResourceCache.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/Registry.h"
#include "platform/RegistryAccess.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "scenes/CLogoScene.h"
#include "scenes/GameState.h"
#include "sound/SoundEffects.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/formats/BmpWriter.h"

namespace {


class LogoScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Blue everywhere but a red first pixel and a green last one, so a shifted, flipped or
        // cropped copy shows at the corners. In RGB565 these become 0x001F, 0xF800 and 0x07E0.
        std::vector<uint32_t> pixels(640 * 480, 0x0000FF);
        pixels[0] = 0xFF0000;
        pixels[479 * 640 + 639] = 0x00FF00;
        dir.Write("menu/externmenu2/emu12.kxb", WriteBmp24(640, 480, pixels));
        ResourceCache.SetPaths(DefaultResourcePaths());
        ResetGameStateForTests();
        // The hook reads the fixture's own member, so assigning now moves the clock. TearDown has
        // to clear it, since the captured pointer dies with the fixture.
        platform::sys::SetTickCountHook([this] { return now; });
        SoundVolume = 0;
    }
    void TearDown() override {
        ResetGameStateForTests();
        ResourceCache.FreeMenuImages();
        platform::sys::SetTickCountHook({});
        platform::window::ShowCursor(true);
        SoundVolume = 0;
    }
    static void StoreVolume(uint32_t value) {
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(
            platform::registryaccess::RegWriteUserValue(kConfigKey, "Sound Volume", REG_DWORD, &value, sizeof value));
    }

    ScratchDir dir;
    uint32_t now = 1000;
};

TEST_F(LogoScene, AsksForCharacterSelectionOnlyAfterThreeSeconds) {
    SetGameState(kStateLogo);
    UpdateFrame();
    ASSERT_NE(dynamic_cast<CLogoScene*>(CurrentScene.get()), nullptr);
    EXPECT_FALSE(platform::window::IsCursorShown());
    struct Step { uint32_t at; int state; };
    // The scene starts at 1000, so 4000 is exactly 3000 ms later and still too early; 4001 is the
    // first moment that passes.
    const Step kSteps[] = {{1000, kStateLogo}, {3999, kStateLogo}, {4000, kStateLogo}, {4001, kStateSelect}};
    for (const Step& s : kSteps) {
        now = s.at;
        CurrentScene->Update();
        EXPECT_EQ(CurrentGameState, s.state) << "at " << s.at;
    }
    UpdateFrame();
    EXPECT_EQ(dynamic_cast<CLogoScene*>(CurrentScene.get()), nullptr);
}

TEST_F(LogoScene, TheClockMayWrapWhileTheLogoShows) {
    // This start lies 256 ms before the 32-bit wrap. Unsigned subtraction still gives the true
    // elapsed time: 2744 - 0xFFFFFF00 is 3000.
    now = 0xFFFFFF00u;
    CLogoScene logo;
    logo.Init();
    now = 3000 - 0x100;   // exactly 3000 ms later, across the wrap
    logo.Update();
    // -1 is the state left by the reset in SetUp, as no state is requested here before the logo
    // does it.
    EXPECT_EQ(CurrentGameState, -1);
    now += 1;
    logo.Update();
    EXPECT_EQ(CurrentGameState, kStateSelect);
}

TEST_F(LogoScene, ReadsTheStoredSoundVolume) {
    struct Row { const char* name; uint32_t value; int32_t volume; };
    // The volume is the stored value held to 0..10000, less 10000: 7500 gives -2500. 0xFFFFFFF0
    // counts as -16, so it is held at 0 and gives -10000.
    const Row kRows[] = {
        {"10000 is full volume", 10000, 0},
        {"7500", 7500, -2500},
        {"0 is silent", 0, -10000},
        {"above 10000 is held at full", 25000, 0},
        {"a negative is held at silent", 0xFFFFFFF0u, -10000},
    };
    for (const Row& r : kRows) {
        StoreVolume(r.value);
        // A marker that no row expects, so an Init that leaves the volume alone can't pass.
        SoundVolume = -1234;
        CLogoScene logo;
        logo.Init();
        EXPECT_EQ(SoundVolume, r.volume) << r.name;
    }
    platform::registry::SetFilePath(dir.HostPath("no-registry"));
    SoundVolume = -1234;
    CLogoScene logo;
    logo.Init();
    platform::registry::SetFilePath("");
    EXPECT_EQ(SoundVolume, -1234) << "no stored value leaves the volume";
}

TEST_F(LogoScene, DrawsThePictureOverTheWholeBackBuffer) {
    auto back = Surface::Create(640, 480, PixelFormat::RGB565);
    // The global is a plain pointer, so it must be put back before the local surface is destroyed.
    Surface* previous = BackBuffer;
    BackBuffer = back.get();
    CLogoScene logo;
    logo.Init();
    logo.Draw();
    int pitch = 0;
    const uint8_t* p = back->Lock(&pitch);
    uint16_t first = 0, middle = 0, last = 0;
    std::memcpy(&first, p, 2);
    std::memcpy(&middle, p + 240 * pitch + 320 * 2, 2);
    std::memcpy(&last, p + 479 * pitch + 639 * 2, 2);
    back->Unlock();
    BackBuffer = previous;
    EXPECT_EQ(first, 0xF800);
    EXPECT_EQ(middle, 0x001F);
    EXPECT_EQ(last, 0x07E0);
}

TEST_F(LogoScene, AMissingPictureIsReportedOnceAndDrawsNothing) {
    MessageBoxes boxes;
    ResourcePaths paths = DefaultResourcePaths();
    // Entry 7 is the one the logo loads, as the expected message names this path.
    paths.externMenuImages[7] = "menu\\none.kxb";
    ResourceCache.SetPaths(paths);
    CLogoScene logo;
    logo.Init();
    logo.Draw();
    // A second scene meets the same missing picture, yet the list below still holds one message.
    CLogoScene again;
    again.Init();
    EXPECT_EQ(boxes.Shown(), std::vector<std::string>{"File open failed: Couldn't open menu\\none.kxb."});
}

}  // namespace

namespace {

// The whole road of a start: state 0 shows the logo on the screen, and three seconds later the
// select scene takes the screen over with its background.
TEST_F(LogoScene, TheFirstStateShowsTheLogoThenGivesWayToSelection) {
    // Green differs from the logo's picture at both sampled points, so each pixel tells which
    // scene drew it.
    dir.Write("menu/externmenu2/emu05.kxb", WriteBmp24(640, 480, std::vector<uint32_t>(640 * 480, 0x00FF00)));
    auto device = std::make_unique<CGameGraphicsDevice>();
    ASSERT_EQ(device->Init(1, nullptr, 640, 480), 1);
    platform::window::KeepLastFrame(true);
    SetGameState(kStateLogo);
    UpdateFrame();
    DrawFrame();
    ASSERT_EQ(platform::window::LastFrame().size(), 640u * 480u);
    EXPECT_EQ(platform::window::LastFrame()[0], 0xF800);
    EXPECT_EQ(platform::window::LastFrame()[240 * 640 + 320], 0x001F);
    now += 3001;
    UpdateFrame();   // the logo asks for state 1
    DrawFrame();     // and still draws once
    EXPECT_EQ(platform::window::LastFrame()[0], 0xF800);
    UpdateFrame();
    DrawFrame();
    EXPECT_EQ(CurrentGameState, kStateSelect);
    EXPECT_EQ(platform::window::LastFrame()[0], 0x07E0);
    EXPECT_EQ(platform::window::LastFrame()[240 * 640 + 320], 0x07E0);
    // The state is reset while the device still exists; only then is the device released.
    ResetGameStateForTests();
    device->Release();
    platform::window::KeepLastFrame(false);
}

}  // namespace
