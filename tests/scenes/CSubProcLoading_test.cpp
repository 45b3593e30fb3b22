// The loading screen draws its picture and bar and presents at once, inside a load that blocks the
// frame loop; without its pictures it says so, asks to quit and goes on.
#include <gtest/gtest.h>

#include <vector>

#include "../gfx/GraphicsFixture.h"
#include "data/CResourceCache.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "scenes/CSubProcLoading.h"
#include "support/ScratchDir.h"
#include "tools/formats/BmpWriter.h"

namespace {

constexpr uint32_t kPicture = 0x0000FF;   // blue, 0x001F in RGB565
constexpr uint32_t kBar = 0xFF0000;       // red, 0xF800
constexpr uint32_t kBarArtEdge = 0x00FF00;

class LoadingScreen : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        platform::window::ResetForTests();
        platform::window::KeepLastFrame(true);
        ResourceCache.SetPaths(DefaultResourcePaths());
    }
    void TearDown() override {
        ResourceCache.FreeMenuImages();
        platform::window::ResetForTests();
        GraphicsFixture::TearDown();
    }
    void WriteImages() {
        dir.Write("menu/externmenu2/emu11.kxb", WriteBmp24(640, 480, std::vector<uint32_t>(640 * 480, kPicture)));
        // The bar art: red inside the strip the bar is cut from, green around it, so a cut at the
        // wrong place shows.
        std::vector<uint32_t> bar(640 * 480, kBarArtEdge);
        for (int y = 397; y < 402; ++y)
            for (int x = 48; x < 278; ++x) bar[size_t(y) * 640 + x] = kBar;
        dir.Write("menu/externmenu2/emu09.kxb", WriteBmp24(640, 480, bar));
    }
    // How many pixels of the presented frame's row 455 from x = 202 on are bar pixels.
    static int PresentedBarLength() {
        const auto& frame = platform::window::LastFrame();
        int n = 0;
        while (202 + n < 640 && frame[455 * 640 + 202 + size_t(n)] == 0xF800) ++n;
        return n;
    }
    static bool QuitWasPosted() {
        platform::messagequeue::Message m;
        while (platform::messagepump::PeekMessage(m))
            if (m.message == platform::messagequeue::WM_QUIT && m.wParam == 0) return true;
        return false;
    }

    ScratchDir dir;
};

TEST_F(LoadingScreen, EveryProgressIsDrawnAndPresentedAtOnce) {
    WriteImages();
    CSubProcLoading loading;
    struct Row { const char* name; float fraction; int barLength; };
    const Row kRows[] = {
        {"0 draws no bar (an empty cut is not copied)", 0.0f, 0},
        {"0.1 of 230 pixels", 0.1f, 23},
        {"0.5 draws 115 pixels", 0.5f, 115},
        {"0.7, the last step of a map load", 0.7f, 161},
        {"1.0 draws the whole 230", 1.0f, 230},
    };
    for (const Row& r : kRows) {
        const uint64_t presents = platform::window::PresentCount();
        loading.SetProgress(r.fraction);
        EXPECT_EQ(platform::window::PresentCount(), presents + 1) << r.name;
        EXPECT_EQ(loading.Fraction(), r.fraction) << r.name;
        ASSERT_EQ(platform::window::LastFrame().size(), 640u * 480u);
        EXPECT_EQ(PresentedBarLength(), r.barLength) << r.name;
        // Around the bar lies the picture: the strip's rows above and below, and its own left edge.
        EXPECT_EQ(platform::window::LastFrame()[454 * 640 + 202], 0x001F) << r.name;
        EXPECT_EQ(platform::window::LastFrame()[460 * 640 + 202], 0x001F) << r.name;
        EXPECT_EQ(platform::window::LastFrame()[455 * 640 + 201], 0x001F) << r.name;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(QuitWasPosted());
}

TEST_F(LoadingScreen, InAWindowThePictureReachesThePrimarySurface) {
    WriteImages();
    CSubProcLoading loading;
    loading.SetProgress(0.5f);
    EXPECT_EQ(Px(PrimarySurface, 100, 100), 0x001Fu);
    EXPECT_EQ(Px(PrimarySurface, 202 + 114, 455), 0xF800u);
    EXPECT_EQ(Px(PrimarySurface, 202 + 115, 455), 0x001Fu);
}

TEST_F(LoadingScreen, MissingPicturesAreReportedAndTheLoadGoesOnToTheQuit) {
    struct Row { const char* name; bool picture; bool bar; };
    const Row kRows[] = {{"no picture", false, true}, {"no bar", true, false}, {"neither", false, false}};
    for (const Row& r : kRows) {
        ScratchDir own;
        if (r.picture) own.Write("menu/externmenu2/emu11.kxb", WriteBmp24(640, 480, std::vector<uint32_t>(640 * 480, kPicture)));
        if (r.bar) own.Write("menu/externmenu2/emu09.kxb", WriteBmp24(640, 480, std::vector<uint32_t>(640 * 480, kBar)));
        ResourceCache.FreeMenuImages();
        boxes.clear();
        CSubProcLoading loading;
        ASSERT_FALSE(boxes.empty()) << r.name;
        EXPECT_EQ(boxes.back(), "e: CSubProcLoading - file not found.") << r.name;
        EXPECT_TRUE(QuitWasPosted()) << r.name;
        const uint64_t presents = platform::window::PresentCount();
        loading.SetProgress(0.5f);
        EXPECT_EQ(platform::window::PresentCount(), presents + 1) << r.name << ": the screen still presents";
        EXPECT_EQ(PresentedBarLength(), r.bar ? 115 : 0) << r.name;
    }
}

}  // namespace
