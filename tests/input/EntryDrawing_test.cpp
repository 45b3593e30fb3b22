// The entry line drawn on the back buffer: stars for masked text, the caret after the unmasked
// width, and the caret's blink by frame time.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/BackBufferDraw.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "scenes/GameState.h"

namespace {

class EntryDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        device = std::make_unique<CGameGraphicsDevice>();
        ASSERT_EQ(device->Init(1, nullptr, 640, 480), 1);
        work = CreateOffscreenSurface(640, 480, 0);
        ASSERT_TRUE(work);
        SetSurfaceColorKey(work.get(), 0);   // as every window keys its work surface
        ASSERT_TRUE(ime.Init(nullptr));
        EditBox_Create(nullptr);
    }
    void TearDown() override {
        ime.SetActive(false, 255, nullptr);
        EditBox_Destroy();
        ime.Release();
        work.reset();
        device.reset();
        platform::input::ResetForTests();
    }
    // Pixels in a row band of the back buffer that differ from black.
    int InkIn(int left, int right, int top, int bottom) {
        int pitch = 0;
        uint8_t* p = BackBuffer->Lock(&pitch);
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += reinterpret_cast<uint16_t*>(p + y * pitch)[x] != 0;
        BackBuffer->Unlock();
        return n;
    }
    void ClearBackBuffer() {
        int pitch = 0;
        uint8_t* p = BackBuffer->Lock(&pitch);
        for (int y = 0; y < 480; ++y) std::fill_n(reinterpret_cast<uint16_t*>(p + y * pitch), 640, 0);
        BackBuffer->Unlock();
    }

    std::unique_ptr<CGameGraphicsDevice> device;
    std::unique_ptr<Surface> work;
    CImeInput ime;
};

TEST_F(EntryDrawing, MaskedTextShowsStarsAndTheCaretFollowsTheRealWidth) {
    ime.SetActive(true, 12, "WWW");
    ime.SetDrawPos(100, 200);
    ime.caretOn = 0;   // the caret's blink is the next test's
    ClearBackBuffer();
    ime.DrawWithCaret(work.get(), 0xFFFFFF, true);
    int starsWidth = platform::text::GetTextExtent(ime.font, "***", 3).cx;
    int realWidth = platform::text::GetTextExtent(ime.font, "WWW", 3).cx;
    EXPECT_GT(InkIn(100, 100 + starsWidth, 200, 214), 0);
    EXPECT_EQ(InkIn(100 + starsWidth + 1, 640, 190, 230), 0) << "only the stars are drawn";
    EXPECT_EQ(ime.caretX, 100 + realWidth);
    EXPECT_EQ(ime.caretY, 200);
}

TEST_F(EntryDrawing, CaretShowsInTheFirstHalfOfEverySecond) {
    ime.SetActive(true, 12, nullptr);
    ime.SetDrawPos(100, 200);
    struct Step { float frame; bool shown; };
    const Step steps[] = {{0.3f, true}, {0.4f, false}, {0.35f, false}, {0.3f, true}};
    // 0.3 shown; 0.7 hidden; 1.05 starts again from 0 (hidden this frame); then 0.3 shown again.
    for (const Step& s : steps) {
        FrameSeconds = s.frame;
        ClearBackBuffer();
        ime.DrawWithCaret(work.get(), 0xFFFFFF, false);
        EXPECT_EQ(InkIn(90, 140, 190, 230) > 0, s.shown) << s.frame;
    }
    FrameSeconds = 0.033333f;
}

TEST_F(EntryDrawing, NothingIsDrawnWithoutAnActiveField) {
    ime.SetDrawPos(100, 200);
    ClearBackBuffer();
    ime.DrawWithCaret(work.get(), 0xFFFFFF, false);
    EXPECT_EQ(InkIn(0, 640, 0, 480), 0);
}

}  // namespace
