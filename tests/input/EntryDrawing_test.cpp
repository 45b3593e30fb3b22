// The entry line drawn on the back buffer: stars for masked text, the caret after the unmasked
// width, the syllable being composed at the caret with the caret after it, and the caret's blink by
// frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/BackBufferDraw.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "input/CImeInput.h"
#include "input/CEditLine.h"
#include "input/EditBox.h"
#include "platform/CodePage.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "scenes/GameState.h"
#include "support/FieldInk.h"

namespace {

class EntryDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        device = std::make_unique<CGameGraphicsDevice>();
        ASSERT_EQ(device->Init(1, nullptr, 640, 480), 1);
        work = CreateOffscreenSurface(640, 480, 0);
        ASSERT_TRUE(work);
        SetSurfaceColorKey(work.get(), 0);   // as every window keys its work surface
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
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

// The input method composes inside the edit line: the syllable being composed stands at the line's
// caret, the text after the caret moves right past it, and the caret is drawn after the syllable,
// clear of every column the syllable inks.
TEST_F(EntryDrawing, TheSyllableBeingComposedStandsAtTheCaretAndTheCaretAfterIt) {
    auto cp = [](const char* utf8) { return platform::codepage::FromUtf8(utf8, platform::codepage::kCp949); };
    struct Case {
        const char* name;
        std::string typed;
        int caretsLeft;          // the caret moved this many characters left of the typed text's end
        std::string line;        // what the entry shows
        std::string beforeCaret;   // the part of it left of the caret
    };
    const Case cases[] = {
        {"after a typed letter", "a", 0, "a" + cp("가"), "a" + cp("가")},
        {"on an empty line", "", 0, cp("가"), cp("가")},
        {"with the caret moved into the text", "ab", 1, "a" + cp("가") + "b", "a" + cp("가")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ime.SetActive(true, 12, c.typed.c_str());
        for (int i = 0; i < c.caretsLeft; ++i) EditBox_Line().OnKey(0x25);   // VK_LEFT
        ComposeInEntry("가");
        ime.SetDrawPos(100, 200);
        char line[260];
        ime.GetText(line);
        EXPECT_EQ(std::string(line), c.line) << "what the entry reads";
        // The entry alone, then with the caret in the first half of its blink: the caret is what the
        // second picture holds beyond the first.
        const int afterSyllable =
            100 + platform::text::GetTextExtent(ime.font, c.beforeCaret.data(), c.beforeCaret.size()).cx;
        ime.caretOn = 0;
        ClearBackBuffer();
        ime.DrawWithCaret(work.get(), 0xFFFFFF, false);
        EXPECT_EQ(ime.caretX, afterSyllable);
        const std::vector<uint16_t> text = BackBufferPixels();
        ime.caretOn = 1;
        ime.caretTimer = 0;
        FrameSeconds = 0.3f;
        ClearBackBuffer();
        ime.DrawWithCaret(work.get(), 0xFFFFFF, false);
        FrameSeconds = 0.033333f;
        const std::vector<uint16_t> both = BackBufferPixels();
        int caret = 0, through = 0;
        for (size_t i = 0; i < both.size(); ++i)
            if (both[i] != text[i]) {
                ++caret;
                through += int(i % 640) < afterSyllable;
            }
        EXPECT_GT(caret, 0) << "the caret is drawn";
        EXPECT_EQ(through, 0) << "caret pixels left of the syllable's end, through the syllable";
        ComposeInEntry("");
        ime.SetActive(false, 255, nullptr);
    }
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
