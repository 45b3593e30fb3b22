/*
 * Draws what follows the pointer: a carried item or skill icon first, else an upgrade icon, else
 * the arrow or a world shape. OnMouse stores the position that Draw uses later and hands a release
 * over the world to the manager. Init has to run before drawing, since it fetches the art and
 * fills the frame tables. A shape given to SetShape lasts for one cursor draw, so the scene
 * repeats it for each frame.
 */
#include "windows/base/CMouseCursor.h"

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CInputDevice.h"
#include "platform/FrameTime.h"
#include "ui/CUIWindow.h"
#include "windows/base/CMenuBase.h"

namespace {

constexpr float kFrameSeconds = 0.05f;

// One step of an animation: a frame lasts a little more than 0.05 s.
void Step(float& timer, uint8_t& frame, uint8_t frames) {
    // The timer restarts from 0 and drops any excess, and one call moves at most one frame. At
    // 0.02 s per draw it reads 0.02, 0.04, 0.06, so the picture changes on every third draw.
    timer += FrameSeconds;
    if (timer > kFrameSeconds) {
        timer = 0;
        if (++frame >= frames) frame = 0;
    }
}

}  // namespace

void CMouseCursor::SetManager(CMenuBase* m) {
    manager = m;
    if (m) m->cursor = this;
}

void CMouseCursor::Init() {
    sheet = ResourceCache.GetGameMenuImage(kCursorImage);
    SetSurfaceColorKey(sheet, 0);
    LayOutShapes();
    overWindow = 0;
    shape = 0;
}

void CMouseCursor::LayOutShapes() {
    framesA = std::make_unique<Rect[]>(kFramesA);
    for (int k = 0; k < kFramesA; ++k) framesA[k] = {44 * k, 225, 44 * k + 44, 248};
    framesB = std::make_unique<Rect[]>(kFramesB);
    for (int k = 0; k < 18; ++k) framesB[k] = {35 * k, 140, 35 * k + 35, 175};
    // Entries 18 and 19 reuse cells 0 and 1, so 18 cells of art fill all the kFramesB indexes that
    // Step can produce.
    framesB[18] = framesB[0];
    framesB[19] = framesB[1];
    timerA = timerB = 0;
    frameA = frameB = 0;
    defaultRect = {14, 18, 36, 42};
    staticRect = {37, 18, 59, 42};
    dragFrameRect = {234, 104, 240, 110};
    upgradeFrameRect = {141, 22, 156, 37};
}

void CMouseCursor::Release() {
    framesA.reset();
    framesB.reset();
    sheet = nullptr;
}

void CMouseCursor::OnMouse(int32_t px, int32_t py, uint32_t flags) {
    x = px;
    y = py;
    if (!manager || overWindow != 1 || manager->dragActive != 1 || !(flags & kMouseLeftUp)) return;
    manager->DropCarried();   // released over the world while carrying
}

void CMouseCursor::Draw() {
    if (dragIcon != 0) {
        // With the button up nothing is drawn, not even the arrow. DrawCursor is skipped while
        // carrying, so shape and the animation timers keep their values.
        if (InputDevice && (InputDevice->mouseFlags & kMouseLeftHeld)) DrawDragIcon();
        return;
    }
    if (upgradeIcon != 0) {
        DrawUpgradeDragIcon();
        return;
    }
    DrawCursor();
}

void CMouseCursor::DrawDragIcon() {
    if (!manager) return;
    bool item = false;
    CUIWindow* source = manager->CarriedFrom(&item);
    if (!source) return;
    // The icon stays in its slot until the pointer leaves it.
    if (source->hovered == manager->dragSourceControl) return;
    if (item) manager->DrawItemIcon(dragIcon, x, y, BackBuffer);
    else manager->DrawSkillIcon(dragIcon, x, y, BackBuffer);
    DrawSprite(dragFrameRect, x, y);
}

void CMouseCursor::DrawUpgradeDragIcon() {
    if (manager) manager->DrawItemIcon(upgradeIcon, x, y, BackBuffer);
    DrawSprite(upgradeFrameRect, x, y);
}

void CMouseCursor::DrawCursor() {
    // The arrow remains the choice for an unknown shape, for a pointer over a window and after
    // Release has freed the frame tables.
    Rect source = defaultRect;
    if (overWindow == 1) {
        if (shape == kShapeStatic) {
            source = staticRect;
        } else if (shape == kShapeAnimationA && framesA) {
            Step(timerA, frameA, kFramesA);
            source = framesA[frameA];
        } else if (shape == kShapeAnimationB && framesB) {
            Step(timerB, frameB, kFramesB);
            source = framesB[frameB];
        }
    }
    DrawSprite(source, x, y);
    shape = kShapeNone;   // the scene sets it again before the next draw
}

// Clipped to the screen with the frame's own size: the animation frames are larger than the arrow.
void CMouseCursor::DrawSprite(const Rect& source, int32_t atX, int32_t atY) {
    Rect clipped = source;
    ClipRectToScreen(&atX, &atY, &clipped);
    BltFastToBackBuffer(atX, atY, sheet, &clipped, kBltFastKeyedWait);
}
