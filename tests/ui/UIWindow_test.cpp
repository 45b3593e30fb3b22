/*
 * Exercises CUIWindow through a small derived window, first its mouse, closing, request and
 * accessor logic, then its drawing. The plain fixture only creates the window. The drawing fixture
 * also sets up a device and a sheet whose pixel values encode digits, so a test can draw and then
 * read the back buffer to learn which digit landed where. Several tests change globals that the
 * window consults, such as MouseCaptureId and ImeInput, and reset them before they end.
 */
#include "ui/CUIWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Globals.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "input/EditBox.h"

namespace {

// A window of three controls in a row, 10 pixels wide each, with their own pieces.
class TestWindow : public CUIWindow {
public:
    // The counts have to be set before Create runs, because Create fills the controls up to
    // controlCount.
    TestWindow() {
        openId = 12;
        controlCount = 3;
        pieceCount = 12;
    }
    platform::text::Font Create() override {
        platform::text::Font f = CUIWindow::Create();
        rect = {0, 0, 100, 50};
        for (uint8_t i = 0; i < controlCount; ++i) {
            controls[i].id = i;
            // Control 1 covers x 10 to 19 and y 0 to 9, since right and bottom edges lie outside a
            // rectangle. The mouse tests below depend on these positions.
            controls[i].rect = {10 * i, 0, 10 * i + 10, 10};
            controls[i].state = kControlNormal;
        }
        return f;
    }
};

class Window : public ::testing::Test {
protected:
    void SetUp() override { w.Create(); }
    TestWindow w;
};

TEST_F(Window, ControlStatesFromTheMouseWord) {
    struct Case { const char* name; int32_t x, y; uint32_t flags; uint8_t hovered; uint8_t state; };
    const Case cases[] = {
        {"press and release in one pass is a press", 15, 5, kMouseLeftDown | kMouseLeftUp, 1, kControlPressed},
        {"held", 15, 5, kMouseLeftHeld, 1, kControlHeld},
        {"release is a click", 15, 5, kMouseLeftUp, 1, kControlClicked},
        {"no button is a hover", 15, 5, 0, 1, kControlHovered},
        {"left edge is inside", 10, 0, 0, 1, kControlHovered},
        {"right edge is outside", 30, 5, 0, kNoControl, kControlNormal},
        {"bottom edge is outside", 15, 10, 0, kNoControl, kControlNormal},
    };
    // The window is not reset between cases, so OnMouse must also replace the state left by the
    // case before: the right-edge case has to bring control 1 back from hovered to normal.
    for (const auto& c : cases) {
        w.OnMouse(c.x, c.y, c.flags);
        EXPECT_EQ(w.hovered, c.hovered) << c.name;
        EXPECT_EQ(w.controls[1].state, c.state) << c.name;
        EXPECT_EQ(w.controls[0].state, kControlNormal) << c.name;
    }
}

TEST_F(Window, DisabledControlsAndCaptureByAnotherWindow) {
    w.SetControlState(2, kControlDisabled);
    // x = 25 falls in control 2, which spans 20 to 29, so only its disabled state keeps the press
    // from showing.
    w.OnMouse(25, 5, kMouseLeftDown);
    EXPECT_EQ(w.controls[2].state, kControlDisabled);
    w.ResetControlStates(kControlHovered);
    EXPECT_EQ(w.controls[2].state, kControlDisabled);
    // The capture id differs from this window's openId of 12, so the pass must behave as if the
    // mouse were over no control.
    MouseCaptureId = 20;
    w.OnMouse(15, 5, kMouseLeftDown);
    EXPECT_EQ(w.hovered, kNoControl);
    EXPECT_EQ(w.controls[1].state, kControlNormal);
    MouseCaptureId = 12;   // our own capture changes nothing
    w.OnMouse(15, 5, 0);
    EXPECT_EQ(w.hovered, 1);
    MouseCaptureId = 0;
}

TEST_F(Window, CloseIsRefusedWhileATextFieldIsActive) {
    EditBox_Create(nullptr);
    ImeInput.SetActive(true, 12, nullptr);
    w.Close();
    EXPECT_EQ(w.openId, 12);
    ImeInput.SetActive(false, 255, nullptr);
    w.Close();
    EXPECT_EQ(w.openId, 0);
    // The point lies inside the window's 100 by 50 rectangle, so a result of 0 can only come from
    // the window being closed.
    InputPoint inside{5, 5};
    EXPECT_EQ(w.HitTest(&inside), 0) << "a closed window is never hit";
    EditBox_Destroy();
}

TEST_F(Window, OneRequestInFlight) {
    std::vector<size_t> sent;
    NetClient.SetOutgoingSink([&](const uint8_t*, size_t n) { sent.push_back(n); });
    const uint8_t payload[] = {0x10, 0x00, 1};
    EXPECT_TRUE(w.SendRequestOnce(payload, 3));
    EXPECT_FALSE(w.SendRequestOnce(payload, 3));
    EXPECT_EQ(sent.size(), 1u);
    // requestPending is what blocks the second send; clearing it by hand stands for the reply and
    // lets the same payload go out again.
    w.requestPending = 0;   // the answer arrived
    EXPECT_TRUE(w.SendRequestOnce(payload, 3));
    EXPECT_EQ(sent.size(), 2u);
    // The sink holds a reference to the local vector, so it must be removed before the test
    // returns.
    NetClient.SetOutgoingSink(nullptr);
}

TEST_F(Window, AccessorsRefuseWhatIsOutOfRange) {
    // Index 3 is one past the last control, and piece 12 further down is one past the last piece.
    EXPECT_EQ(w.GetControlKind(3), 0xFF);
    EXPECT_EQ(w.GetPieceNormal(9), 0xFF);
    // With ownRects set, the hover piece is refused with 0xFF and a change of kind is ignored,
    // even though index 0 is in range.
    w.controls[0].ownRects = 1;
    EXPECT_EQ(w.GetPieceHover(0), 0xFF);
    w.SetControlKind(0, 2);
    EXPECT_EQ(w.GetControlKind(0), 0);   // own-rect controls keep their kind
    w.SetControlKind(1, 2);
    w.SetPieceNormal(1, 7);
    EXPECT_EQ(w.GetSlotValue(1), 7);
    EXPECT_EQ(w.GetPieceSheet(200), nullptr);
    EXPECT_EQ(w.GetPieceRect(12), nullptr);
    w.Release();
    w.Release();   // a second release is harmless
    EXPECT_EQ(w.GetControlKind(0), 0xFF);
}

TEST_F(Window, ScrollThumbSteps) {
    // The calls build on one another: the thumb starts at 100, stays there for the empty range,
    // moves to 110 and returns to 100. The step of 10 is the span from 110 to 210 divided by the
    // range of 10.
    w.controls[0].rect = {0, 100, 10, 110};
    w.PositionScrollThumb(0, 100, 200, 3, 0, 10, 2, 1);   // a range of 0 moves nothing
    EXPECT_EQ(w.controls[0].rect.top, 100);
    w.PositionScrollThumb(0, 110, 210, 2, 10, 10, 2, 1);   // step 10: from position 1 to 2
    EXPECT_EQ(w.controls[0].rect.top, 110);
    EXPECT_EQ(w.controls[0].rect.bottom, 120);
    w.PositionScrollThumb(0, 110, 210, 0, 10, 10, 1, 1);   // back to the start: top - first + height
    EXPECT_EQ(w.controls[0].rect.top, 100);
}

// Drawing on the back buffer: digits and gauges from a sheet of known colours.
class WindowDrawing : public ::testing::Test {
protected:
    // A failed Init ends SetUp at the ASSERT, before Clear locks the back buffer.
    void SetUp() override {
        device = std::make_unique<CGameGraphicsDevice>();
        ASSERT_EQ(device->Init(1, nullptr, 640, 480), 1);
        w.Create();
        // Sheet: ten 4x6 digit pieces side by side, digit d (pieces 0..9 are 1..9, 0) in colour 0x100 + d.
        sheet = Surface::Create(512, 512, PixelFormat::RGB565);
        int pitch = 0;
        uint8_t* p = sheet->Lock(&pitch);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                uint16_t v = 0;
                // x / 4 is the piece index, and the remainder turns piece 9 into digit 0: x = 36
                // gives (9 + 1) % 10 = 0, stored as 0x100. The offset keeps digit 0 distinct from
                // an empty pixel.
                if (y < 6 && x < 40) v = uint16_t(0x100 + (x / 4 + 1) % 10);
                // A second strip of ten cells, 10 pixels wide, serves the five-digit counter: x =
                // 471 gives 0x207, the colour expected for digit 7.
                if (y >= 441 && y < 450 && x >= 401 && x < 501) v = uint16_t(0x200 + (x - 401) / 10);
                reinterpret_cast<uint16_t*>(p + y * pitch)[x] = v;
            }
        sheet->Unlock();
        sheet->SetColorKey(0);
        w.sheets[0] = sheet.get();
        w.digitSheet = sheet.get();
        for (uint8_t d = 0; d < 10; ++d) w.pieces[d] = {0, Rect{4 * d, 0, 4 * d + 4, 6}};
        Clear();
    }
    void Clear() {
        int pitch = 0;
        uint8_t* p = BackBuffer->Lock(&pitch);
        // Rows are stepped by the pitch in bytes, because a surface row may be longer than its 640
        // visible pixels.
        for (int y = 0; y < 480; ++y) std::fill_n(reinterpret_cast<uint16_t*>(p + y * pitch), 640, 0);
        BackBuffer->Unlock();
    }
    uint16_t At(int x, int y) {
        int pitch = 0;
        uint8_t* p = BackBuffer->Lock(&pitch);
        uint16_t v = reinterpret_cast<uint16_t*>(p + y * pitch)[x];
        BackBuffer->Unlock();
        return v;
    }
    // The digit colours along a row, one per 4-pixel cell from x.
    std::vector<int> DigitsAt(int x, int y, int cells) {
        std::vector<int> out;
        // Only the first pixel of a cell is sampled. An empty cell becomes -1, so it cannot be
        // mistaken for digit 0, whose colour is 0x100.
        for (int i = 0; i < cells; ++i) out.push_back(At(x + 4 * i, y) ? At(x + 4 * i, y) - 0x100 : -1);
        return out;
    }
    // Members are destroyed in reverse order: the window with its raw sheet pointers goes first,
    // then the sheet, then the device. Keep this order.
    std::unique_ptr<CGameGraphicsDevice> device;
    std::unique_ptr<Surface> sheet;
    TestWindow w;
};

TEST_F(WindowDrawing, NumbersAlignLeftRightAndCentre) {
    struct Case { const char* name; uint32_t value; uint8_t align; int firstX; std::vector<int> digits; };
    const Case cases[] = {
        {"left", 305, 0, 100, {3, 0, 5}},
        {"right ends at the box's right", 305, 1, 108, {3, 0, 5}},
        {"zero is piece 9", 0, 0, 100, {0}},
        {"centred, odd count starts half a digit left", 305, 2, 104, {3, 0, 5}},
        {"centred, even count", 35, 2, 106, {3, 5}},
        {"largest u32 reads as a negative number and fits", 0xFFFFFFFFu, 0, 100, {0, 1}},
    };
    // The box runs from 100 to 120 and a digit is 4 wide. Three digits take 12, so right alignment
    // starts at 120 - 12 = 108 and centring at 110 - 6 = 104. The value 0xFFFFFFFF is -1 when
    // signed and takes two cells; as ten digits it would need 40 pixels.
    for (const auto& c : cases) {
        Clear();
        w.DrawNumber(Rect{100, 20, 120, 26}, c.value, 0, c.align);
        EXPECT_EQ(DigitsAt(c.firstX, 20, int(c.digits.size())), c.digits) << c.name;
        EXPECT_EQ(At(c.firstX - 1, 20), 0) << c.name;
    }
}

TEST_F(WindowDrawing, FiveDigitCounterSkipsLeadingZeros) {
    w.DrawDigits5(50, 60, 7);
    EXPECT_EQ(At(50 + 36, 60), 0x207);
    EXPECT_EQ(At(50, 60), 0);
    Clear();
    w.DrawDigits5(50, 60, 10203);
    const int want[] = {1, 0, 2, 0, 3};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(At(50 + 9 * k, 60), 0x200 + want[k]) << k;
    Clear();
    w.DrawDigits5(50, 60, 123456);   // beyond the counter: 99999
    EXPECT_EQ(At(50, 60), 0x209);
}

TEST_F(WindowDrawing, GaugeWidthFollowsTheValue) {
    Rect src{0, 0, 40, 6};
    // Half of the maximum draws half of the 40-pixel source: 20 pixels from x = 10, so 29 is the
    // last one painted and 30 stays empty.
    w.DrawGauge(src, 100, 10, 100, 50, 0);
    EXPECT_NE(At(29, 100), 0);
    EXPECT_EQ(At(30, 100), 0);
    Clear();
    w.DrawGauge(src, 100, 10, 100, 500, 0);   // above the maximum: full width
    EXPECT_NE(At(49, 100), 0);
    EXPECT_EQ(At(50, 100), 0);
    Clear();
    w.DrawGauge(src, 0, 10, 100, 50, 0);   // no maximum: nothing
    EXPECT_EQ(At(10, 100), 0);
}

TEST_F(WindowDrawing, GdiTextLeavesTheCallersRectangleAlone) {
    Rect r{10, 10, 200, 30};
    // The rectangle is passed by pointer, so any adjustment made while laying out the tabbed parts
    // would reach the caller if it were not undone or done on a copy.
    w.DrawTextGdi("a\tb\tc", &r, 0xFFFFFF, 0, nullptr);
    EXPECT_EQ(r.right, 200);
}

}  // namespace
