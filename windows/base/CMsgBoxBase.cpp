/*
 * Gives the message boxes their shared drawing, hit testing and control set-up. A derived box
 * fills its rectangles and controls, sets ModalKind when it opens, and passes each mouse event to
 * the window base before it tests for a click. ModalKind decides whether a hit counts, so clicks
 * on a closed box do nothing. The translucent backdrop is blended on one scratch surface that all
 * boxes share, which is made on demand and dropped when any of them is released.
 */
#include "windows/base/CMsgBoxBase.h"

#include <cstring>
#include <memory>

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/PixelFormatCode.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"

uint8_t ModalKind = 0;

namespace {

// The one full-screen surface the backdrop is blended on, kept between frames and dropped with the
// boxes.
std::unique_ptr<Surface>& Scratch() {
    static std::unique_ptr<Surface> scratch;
    return scratch;
}

// The right and bottom edges lie outside: for {165, 130, 475, 222} x = 474 is a hit and x = 475 is
// not.
bool Contains(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// Inside this destructor the virtual call reaches only CMsgBoxBase::Release, so a derived override
// must be called before the delete. A box freed by the manager thus runs this Release twice.
CMsgBoxBase::~CMsgBoxBase() { Release(); }

void CMsgBoxBase::Release() {
    Scratch().reset();
    CUIWindow::Release();
}

void CMsgBoxBase::Draw() {
    DrawTranslucent(BackBuffer, shadeRect.left, shadeRect.top, sheets[0], &shadeSrc);
    BltFastToBackBuffer(boxRect.left, boxRect.top, sheets[0], &bodySrc, kBltFastKeyedWait);
    DrawControls();
}

void CMsgBoxBase::DrawControls() {
    for (uint8_t i = 0; i < controlCount; ++i) DrawControl(i);
}

// The result is the open box's ModalKind rather than this object's own kind; callers only need it
// to be nonzero.
uint8_t CMsgBoxBase::HitTest(const InputPoint* p) {
    if (ModalKind == kModalNone || !p) return 0;
    return Contains(boxRect, p->x, p->y) ? ModalKind : 0;
}

bool CMsgBoxBase::DrawTranslucent(Surface* destination, int32_t x, int32_t y, Surface* source, const Rect* sourceRect) {
    if (!destination || !source || !sourceRect) return false;
    // Halving a pixel with one shift pushes each channel's low bit into the channel below, and the
    // mask clears those bits. The two halves then add without a carry: in 565, white on white is
    // 0x7BEF + 0x7BEF = 0xF7DE.
    const uint16_t mask = DisplayPixelFormat == kPixelRgb555 ? 0x3DEF : 0x7BEF;
    std::unique_ptr<Surface>& scratch = Scratch();
    if (scratch && scratch->Format() != destination->Format()) scratch.reset();
    if (!scratch) scratch = Surface::Create(640, 480, destination->Format());
    if (!scratch) return false;
    Rect src = *sourceRect;
    ClipRectToScreen(&x, &y, &src);
    if (Empty(src) || src.left < 0 || src.top < 0 || src.right > source->Width() || src.bottom > source->Height())
        return true;   // nothing on the screen, or nothing of the sheet to blend
    const int32_t w = src.right - src.left, h = src.bottom - src.top;
    Rect dst{x, y, x + w, y + h};
    // The destination's pixels are copied over first, because the loop mixes with them and leaves
    // them alone where the source is 0. The scratch uses the same coordinates as the destination,
    // so dst serves for both copies.
    if (!scratch->BltFast(x, y, *destination, &dst, kBltFastWait)) return false;
    int scratchPitch = 0, sourcePitch = 0;
    uint8_t* to = scratch->Lock(&scratchPitch);
    const uint8_t* from = source->Lock(&sourcePitch);
    if (to && from && scratch->BytesPerPixel() == 2 && source->BytesPerPixel() == 2) {
        for (int32_t row = 0; row < h; ++row) {
            // The pitch counts bytes, so the row offset is added before the cast, while x is added
            // after it and counts pixels.
            uint16_t* d = reinterpret_cast<uint16_t*>(to + size_t(y + row) * scratchPitch) + x;
            const uint16_t* s = reinterpret_cast<const uint16_t*>(from + size_t(src.top + row) * sourcePitch) + src.left;
            for (int32_t col = 0; col < w; ++col)
                if (s[col] != 0) d[col] = uint16_t(((s[col] >> 1) & mask) + ((d[col] >> 1) & mask));
        }
    }
    if (from) source->Unlock();
    if (to) scratch->Unlock();
    return destination->BltFast(x, y, *scratch, &dst, kBltFastWait);
}

// The controls move by the same distance as the box, so they keep their places in it. A box from
// 165 to 475 has h = 155; on an 800 wide screen it goes to 245..555 and move is 80. A second call
// finds move = 0.
void CMsgBoxBase::CenterOnScreen() {
    int32_t h = (boxRect.right - boxRect.left) / 2;
    int32_t move = (ScreenWidth / 2 - h) - boxRect.left;
    boxRect.left = ScreenWidth / 2 - h;
    boxRect.right = ScreenWidth / 2 + h;
    for (uint8_t i = 0; i < controlCount && controls; ++i) {
        controls[i].rect.left += move;
        controls[i].rect.right += move;
    }
}

bool CMsgBoxBase::IsClickInside() {
    InputPoint p{mouseX, mouseY};
    return HitTest(&p) != 0 && (mouseFlags & kMouseLeftUp) != 0;
}

// Needs fresh mouse data, so it belongs after the base OnMouse in a box's own handler.
void CMsgBoxBase::RouteClick() {
    if (hovered != kNoControl && requestPending == 0 && IsClickInside()) OnControlClick(hovered);
}

void CMsgBoxBase::ShowNotice(const char* text) {
    if (manager && manager->scene) manager->scene->ShowNotice(text);
}

void CMsgBoxBase::ShowNoticeLine(int textLine) {
    if (manager && manager->scene) manager->scene->ShowNoticeLine(textLine);
}

void CMsgBoxBase::ShowCancelNotice() { ShowNoticeLine(kCancelNoticeLine); }

void CMsgBoxBase::ClearControls() {
    for (uint8_t i = 0; i < controlCount && controls; ++i) {
        controls[i] = UIControl{};
        controls[i].id = i;
    }
}

// Leaves the control's kind and tooltip alone; a caller that wants another kind sets it after this
// call.
void CMsgBoxBase::SetButton(uint8_t control, Rect at, Rect normal, Rect hover, Rect pressed, uint8_t sheet) {
    if (control >= controlCount || !controls) return;
    UIControl& c = controls[control];
    c.rect = at;
    c.srcNormal = normal;
    c.srcHover = hover;
    c.srcPressed = pressed;
    c.ownRects = 1;
    c.sheet = sheet;
    c.state = kControlNormal;
    c.id = control;
}

void CMsgBoxBase::SetLabel(uint8_t control, Rect at, const char* text) {
    if (control >= controlCount || !controls) return;
    UIControl& c = controls[control];
    c.rect = at;
    c.kind = kLabelControl;
    c.id = control;
    // The cleared buffer supplies the terminator that strncpy omits for a long text. Since
    // clearing comes first, text must not point into this same tooltip.
    std::memset(c.tooltip, 0, sizeof c.tooltip);
    if (text) std::strncpy(c.tooltip, text, sizeof c.tooltip - 1);
}

void CMsgBoxBase::ClearLabel(uint8_t control) {
    if (control < controlCount && controls) std::memset(controls[control].tooltip, 0, sizeof controls[control].tooltip);
}

const char* CMsgBoxBase::LabelText(uint8_t control) const {
    return control < controlCount && controls ? controls[control].tooltip : "";
}

void CMsgBoxBase::DrawLabel(uint8_t control) {
    if (control >= controlCount || !controls || !controls[control].tooltip[0]) return;
    DrawTextGdi(controls[control].tooltip, &controls[control].rect, kLabelColour, 1, nullptr);
}

void CMsgBoxBase::Blit(uint8_t sheet, const Rect& source, int32_t x, int32_t y) {
    if (sheet < 10) BltFastToBackBuffer(x, y, sheets[sheet], &source, kBltFastKeyedWait);
}

void CMsgBoxBase::TakeSheet(uint8_t index, Surface* art) {
    if (index >= 10) return;
    sheets[index] = art;
    SetSurfaceColorKey(art, 0);
}
