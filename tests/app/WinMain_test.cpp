#include "app/WinMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "platform/System.h"
#include "sound/CSoundMgr.h"
#include "support/ScratchDir.h"
#include "tools/lib/BmpWriter.h"

namespace {

struct Box {
    std::string text, caption;
};

class InitGameSound : public ::testing::Test {
protected:
    void SetUp() override {
        // The game folder start-up reads: the palette of the colour tables.
        m_dir.Write("etc/pal.kxb", WriteBmp24(64, 2, SamplePalettePixels(2)));
        sys::SetMessageBoxHook([this](WindowHandle, const std::string& text, const std::string& caption) {
            m_boxes.push_back({text, caption});
        });
    }
    void TearDown() override {
        ShutdownGame();
        sys::SetMessageBoxHook({});
    }
    ScratchDir m_dir;
    std::vector<Box> m_boxes;
};

TEST_F(InitGameSound, DeviceThatCannotOpenShowsOneMessageAndTheGameGoesOnSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    InitGame(nullptr);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Audio Init failed");
    EXPECT_EQ(m_boxes[0].caption, "Error");
    EXPECT_EQ(SoundMgr, nullptr);
    EXPECT_EQ(FirstEntryFlag, 1);
}

TEST_F(InitGameSound, DummyDeviceStartsSoundAndShutdownDeletesIt) {
    InitGame(nullptr);
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_NE(SoundMgr, nullptr);
    EXPECT_FALSE(SoundMgr->SoftwareOnly());
    ShutdownGame();
    EXPECT_EQ(SoundMgr, nullptr);
}

}  // namespace
