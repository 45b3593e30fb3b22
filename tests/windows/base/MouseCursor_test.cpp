/*
 * Drives CMouseCursor together with a real menu manager and checks two things: what letting go of
 * a dragged item over the world does, and which pixels the cursor draws. Drops are judged by the
 * drag state, the bag or quick slot entry, the text prompt and the packets sent. Drawing is judged
 * by a sheet whose pixel values encode their own position, so a pixel on the back buffer tells
 * which part of the sheet was copied there. The manager must see a pointer position before the
 * cursor does, because the cursor acts on the window the manager last found under it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gfx/CGraphicsDevice.h"
#include "input/CInputDevice.h"
#include "platform/FrameTime.h"
#include "windows/WindowsFixture.h"
#include "windows/base/CMouseCursor.h"

namespace {

// The fixture owns the sheet and the cursor holds only a raw pointer to it. TearDown releases the
// cursor first, while the menus and the graphics device it was set up with still exist.
class Cursor : public WindowsFixture {
protected:
    // The base set-up comes first because it initialises the manager handed to the cursor and the
    // back buffer whose format the sheet copies. The sheet is assigned after Init, so Init cannot
    // replace it.
    void SetUp() override {
        WindowsFixture::SetUp();
        cursor.SetManager(&menus);
        cursor.Init();
        // A sheet whose every pixel tells where it came from.
        art = Surface::Create(700, 260, BackBuffer->Format());
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 700; ++x) Put(art.get(), x, y, Mark(x, y));
        // Zero is transparent, and Mark never yields it, so the whole sheet is visible.
        art->SetColorKey(0);
        cursor.sheet = art.get();
        // Bag control 12 of the inventory holds bag slot value 3.
        menus.inventoryMenu.controls[12].kind = 2;
        // Slot values count from 1: value 3 is scene.record.bag[2], the slot the tests below fill.
        menus.inventoryMenu.controls[12].pieceNormal = 3;
    }
    void TearDown() override {
        cursor.Release();
        WindowsFixture::TearDown();
    }
    // Position to colour: (14, 18) gives 1 + 14 + 700 * 18 = 12615. The rows repeat after 90 to
    // stay within 16 bits; the largest value is 1 + 699 + 700 * 89 = 63000. Two places exactly 90
    // rows apart therefore look alike.
    static uint16_t Mark(int x, int y) { return uint16_t(1 + x + 700 * (y % 90)); }

    // Carries from (window, control) and lets go over the world.
    void DropOnWorld(uint8_t window, uint8_t control) {
        menus.BeginDrag(window, control);
        cursor.SetDragIcon(5);
        menus.OnMouse(400, 400, 0);   // the last pass found no window under the pointer
        cursor.OnMouse(400, 400, kMouseLeftUp);
    }

    CMouseCursor cursor;
    std::unique_ptr<Surface> art;
};

// With more than one item in the slot the drop sends nothing yet. It opens the amount prompt and
// ends the drag, but the source window and control must survive, since the answer still has to
// know which slot was meant.
TEST_F(Cursor, AStackDroppedOnTheWorldAsksForTheAmount) {
    scene.record.bag[2].itemId = 4;
    scene.record.bag[2].count = 5;
    DropOnWorld(10, 12);
    EXPECT_EQ(ImeInput.fieldId, kPromptEntryField);
    EXPECT_STREQ(ImeInput.prompt, "line 48");
    EXPECT_EQ(ImeInput.maxLength, 8);
    EXPECT_EQ(menus.promptPurpose, 0);
    EXPECT_EQ(menus.dragActive, 0u);
    EXPECT_EQ(cursor.dragIcon, 0);
    EXPECT_EQ(menus.dragSourceWindow, 10) << "the source stays for the answer";
    EXPECT_EQ(menus.dragSourceControl, 12);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Cursor, ReleasesOverTheWorld) {
    // A drop always ends the drag; only a valid slot with a single item also sends a request.
    struct Case { const char* name; uint8_t window, control; uint32_t count; uint32_t countAfter; bool discard; };
    const Case cases[] = {
        {"a single item is discarded at once", 10, 12, 1, 0, true},
        {"an empty bag slot only cancels", 10, 12, 0, 0, false},
        {"an equipment control only cancels", 10, 3, 1, 1, false},
        {"a slot value naming no bag slot only cancels", 10, 13, 1, 1, false},
    };
    for (const auto& c : cases) {
        sent.clear();
        scene.record.bag[2].itemId = 4;
        scene.record.bag[2].count = c.count;
        menus.inventoryMenu.controls[13].kind = 2;
        // Value 40 has the right control kind but lies outside the bag.
        menus.inventoryMenu.controls[13].pieceNormal = 40;
        DropOnWorld(c.window, c.control);
        EXPECT_EQ(menus.dragActive, 0u) << c.name;
        EXPECT_EQ(cursor.dragIcon, 0) << c.name;
        EXPECT_NE(ImeInput.fieldId, kPromptEntryField) << c.name;
        // Only control 12 refers to bag[2], so only there does the count say anything about the
        // drop.
        if (c.control == 12) {
            EXPECT_EQ(scene.record.bag[2].count, c.countAfter) << c.name;
        }
        ASSERT_EQ(sent.size(), c.discard ? 1u : 0u) << c.name;
        if (c.discard) {
            EXPECT_EQ(SentType(0), 0x720) << c.name;
            EXPECT_EQ(sent[0].size(), 31u) << c.name;
            // The packet carries the slot value 3, counted from 1, not the array index 2.
            EXPECT_EQ(sent[0][2], 3) << c.name;
        }
    }
}

TEST_F(Cursor, AQuickSlotDroppedOnTheWorldIsCleared) {
    CQuickSlotBar& bar = menus.quickSlotBar;
    // All eight entries are filled alike, so that clearing a neighbour by mistake would show.
    for (uint8_t n = 0; n < 8; ++n) {
        bar.entries[n].used = 1;
        bar.entries[n].kind = 2;
        bar.entries[n].index = 4;
    }
    // Control 4 of the bar stands for entry 1, which is also the number sent after the type 0x742,
    // low byte first.
    DropOnWorld(1, 4);
    EXPECT_EQ(bar.GetUsed(1), 0u);
    EXPECT_EQ(bar.GetKind(1), 0);
    EXPECT_EQ(bar.GetUsed(0), 1u);
    EXPECT_EQ(bar.GetIndex(0), 4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x42, 0x07, 1, 0, 0, 0}));
    EXPECT_EQ(menus.dragActive, 0u);
}

// From (630, 470) ten columns and ten rows are left on a 640 by 480 screen, so the last visible
// source pixel is (14 + 9, 18 + 9).
TEST_F(Cursor, NearTheCornerTheArrowIsCutToTheScreen) {
    Fill(BackBuffer, 0);
    menus.OnMouse(630, 470, 0);
    cursor.OnMouse(630, 470, 0);
    cursor.Draw();
    EXPECT_EQ(Px(BackBuffer, 630, 470), Mark(14, 18));
    EXPECT_EQ(Px(BackBuffer, 639, 479), Mark(23, 27)) << "source (14,18)-(24,28)";
    EXPECT_EQ(cursor.shape, CMouseCursor::kShapeNone);
}

TEST_F(Cursor, AnimationFramesAreCutWithTheirOwnSize) {
    // sx, sy is the source pixel expected at the first visible position; lastX, lastY is the last
    // screen pixel the frame should reach. At x -10 the first ten columns are lost, so the source
    // starts at 10 and the 44-wide frame ends at -10 + 43 = 33.
    struct Case { const char* name; uint8_t shape; int32_t x, y; int sx, sy; int lastX, lastY; };
    const Case cases[] = {
        // Frame 0 of A is 44 by 23: at x 610 only 30 columns fit (below the menu bar, which takes the pointer).
        {"animation A at the right edge", CMouseCursor::kShapeAnimationA, 610, 400, 0, 225, 639, 422},
        {"animation B at the bottom edge", CMouseCursor::kShapeAnimationB, 100, 450, 0, 140, 134, 479},
        {"the still shape", CMouseCursor::kShapeStatic, 300, 300, 37, 18, 321, 323},
        {"animation A left of the screen", CMouseCursor::kShapeAnimationA, -10, 100, 10, 225, 33, 122},
    };
    FrameSeconds = 0.01f;   // no frame change while drawing
    menus.quickSlotBar.openId = 0;   // the bar and the panel lie under the edges' pointers
    menus.activeMoogongPanel.openId = 0;
    for (const auto& c : cases) {
        Fill(BackBuffer, 0);
        // The manager gets x limited to the screen, while the cursor gets the real negative
        // position.
        menus.OnMouse(c.x < 0 ? 0 : c.x, c.y, 0);
        cursor.OnMouse(c.x, c.y, 0);
        cursor.SetShape(c.shape);
        cursor.Draw();
        int32_t at = c.x < 0 ? 0 : c.x;
        EXPECT_EQ(Px(BackBuffer, at, c.y), Mark(c.sx, c.sy)) << c.name;
        // The background is 0 and no mark is 0, so any other value means the frame reached this
        // pixel.
        EXPECT_NE(Px(BackBuffer, c.lastX, c.lastY), 0u) << c.name << ": the whole frame that fits";
    }
    FrameSeconds = 0.033333f;
}

TEST_F(Cursor, OverAWindowTheArrowShows) {
    Fill(BackBuffer, 0);
    // Stretches the menu bar over the whole screen so that the manager finds a window at the
    // pointer. The arrow's source (14, 18) must then win over the still shape's (37, 18).
    menus.menuBar.rect = {0, 0, 640, 480};
    menus.OnMouse(200, 200, 0);
    cursor.OnMouse(200, 200, 0);
    cursor.SetShape(CMouseCursor::kShapeStatic);
    cursor.Draw();
    EXPECT_EQ(Px(BackBuffer, 200, 200), Mark(14, 18));
}

TEST_F(Cursor, TheCarriedIconWaitsUntilThePointerLeavesItsSlot) {
    InputDevice = std::make_unique<CInputDevice>();
    // Draw looks at the button state in the global device, not only at the flags last passed to
    // OnMouse, so the test sets both.
    InputDevice->mouseFlags = kMouseLeftHeld;
    menus.BeginDrag(10, 12);
    cursor.SetDragIcon(5);
    // The hovered control equals the drag's source control, which holds the icon back.
    menus.inventoryMenu.hovered = 12;
    Fill(BackBuffer, 0);
    cursor.OnMouse(200, 200, kMouseLeftHeld);
    cursor.Draw();
    EXPECT_EQ(Px(BackBuffer, 200, 200), 0u) << "nothing while over the source slot, not even the arrow";
    menus.inventoryMenu.hovered = kNoControl;
    cursor.Draw();
    EXPECT_EQ(Px(BackBuffer, 200, 200), Mark(234, 104)) << "the frame over the icon";
    InputDevice->mouseFlags = 0;
    Fill(BackBuffer, 0);
    cursor.Draw();
    EXPECT_EQ(Px(BackBuffer, 200, 200), 0u) << "only while the button is held";
    InputDevice.reset();
}

}  // namespace
