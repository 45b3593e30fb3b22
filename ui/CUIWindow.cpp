/*
 * Holds the shared behaviour of windows: arrays of controls and image pieces, hit testing, control
 * states, event routing and drawing. A derived class sets its counts, calls Create to allocate the
 * arrays and then fills them. OnMouse records the pointer and flags, finds the hovered control and
 * sets its state; the routing and drawing calls then read that stored result. Sheets are borrowed
 * pointers, while the font, the arrays and the work surface belong to the window. The arrays are
 * absent before Create and after Release although the counts remain, so the methods test both.
 */
#include "ui/CUIWindow.h"

#include <cstdio>
#include <cstring>

#include "data/CResourceCache.h"
#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"

// At 0 every window may hit its controls; otherwise only the window whose openId matches finds
// any.
uint8_t MouseCaptureId = 0;

namespace {

bool Contains(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

CUIWindow::CUIWindow() = default;

CUIWindow::~CUIWindow() { Release(); }

// Needs controlCount and pieceCount set beforehand, since they size the arrays. New controls start
// disabled, so they are neither drawn nor given hover states until a layout call makes them
// normal. Calling it again replaces the arrays and the font.
platform::text::Font CUIWindow::Create() {
    // Every record starts cleared, whatever the derived Create fills in afterwards.
    controls.reset(controlCount ? new UIControl[controlCount]() : nullptr);
    pieces.reset(pieceCount ? new ImagePiece[pieceCount]() : nullptr);
    workSurface.reset();   // made again on first use
    platform::text::DeleteFont(font);
    font = platform::text::CreateFont(12, 6, 100, "돋움");
    return font;
}

// The sheets are only forgotten, not freed, because the window does not own them. Can run twice in
// a row, as the destructor does after an explicit call.
void CUIWindow::Release() {
    controls.reset();
    pieces.reset();
    workSurface.reset();
    platform::text::DeleteFont(font);
    font = platform::text::kNoFont;
    for (Surface*& s : sheets) s = nullptr;
    digitSheet = nullptr;
    owner = nullptr;
    manager = nullptr;
}

// Must run before the routing and the Inside tests of a pass, which read the position, flags and
// hovered control stored here.
void CUIWindow::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    mouseX = x;
    mouseY = y;
    mouseFlags = flags;
    hovered = HitTestControls(x, y);
    if (hovered != kNoControl) SetHoverState(hovered, flags);
    else ResetControlStates(kControlNormal);
}

// Where rectangles overlap, the lowest index wins. Disabled controls are found too, so a caller
// that cares has to look at the state.
uint8_t CUIWindow::HitTestControls(int32_t x, int32_t y) const {
    if (MouseCaptureId != 0 && MouseCaptureId != openId) return kNoControl;
    for (uint8_t i = 0; i < controlCount && controls; ++i)
        if (Contains(controls[i].rect, x, y)) return controls[i].id;
    return kNoControl;
}

// Puts every enabled control back to normal first, so at most one carries a mouse state. A press
// outranks a hold and a hold outranks a release when several flags are set. The clicked state
// therefore lasts until the next mouse pass.
void CUIWindow::SetHoverState(uint8_t control, uint32_t flags) {
    ResetControlStates(kControlNormal);
    if (control >= controlCount || !controls) return;
    UIControl& c = controls[control];
    if (c.state == kControlDisabled) return;
    if (flags & kMouseLeftDown) c.state = kControlPressed;
    else if (flags & kMouseLeftHeld) c.state = kControlHeld;
    else if (flags & kMouseLeftUp) c.state = kControlClicked;
    else c.state = kControlHovered;
}

void CUIWindow::ResetControlStates(uint8_t state) {
    for (uint8_t i = 0; i < controlCount && controls; ++i)
        if (controls[i].state != kControlDisabled) controls[i].state = state;
}

// Unlike the two methods above, this also overwrites a disabled state, which makes it the way to
// enable or disable a control.
void CUIWindow::SetControlState(uint8_t control, uint8_t state) {
    if (control < controlCount && controls) controls[control].state = state;
}

// Acts as a click without the mouse. The state is set first because a handler may refuse a control
// that is not in the clicked state.
void CUIWindow::ClickControl(uint8_t control) {
    SetControlState(control, kControlClicked);
    OnControlClick(control);
}

void CUIWindow::Draw() {
    for (uint8_t i = 0; i < controlCount; ++i) DrawControl(i);
    // The tooltip comes after the controls so that none of them covers it, offset from the pointer
    // by 22 and 24 pixels.
    if (hovered < controlCount && controls && controls[hovered].tooltip[0])
        DrawTextToWorkSurface(mouseX + 22, mouseY + 24, controls[hovered].tooltip, 0xDFF2FF);
}

// Takes the picture from the control's own rectangles or from the window's pieces. Pressed, held
// and clicked share one look. A piece-mode control of a kind other than 0 is skipped here.
void CUIWindow::DrawControl(uint8_t index) {
    if (index >= controlCount || !controls) return;
    const UIControl& c = controls[index];
    if (c.state == kControlDisabled || c.state > kControlClicked) return;
    Surface* sheet = nullptr;
    const Rect* source = nullptr;
    if (c.ownRects) {
        source = c.state == kControlNormal ? &c.srcNormal : c.state == kControlHovered ? &c.srcHover : &c.srcPressed;
        sheet = c.sheet < 10 ? sheets[c.sheet] : nullptr;
    } else {
        if (c.kind != 0) return;
        uint16_t piece = c.state == kControlNormal ? c.pieceNormal : c.state == kControlHovered ? c.pieceHover : c.piecePressed;
        if (!ValidPiece(piece)) return;
        source = &pieces[piece].rect;
        // The narrowing loses nothing: a valid piece is below pieceCount, which is itself 8 bits
        // wide.
        sheet = GetPieceSheet(uint8_t(piece));
    }
    if (sheet) BltFastToBackBuffer(c.rect.left, c.rect.top, sheet, source, kBltFastKeyedWait);
}

void CUIWindow::UseGameMenuSheet(uint8_t slot, int image) {
    if (slot >= 10) return;
    sheets[slot] = ResourceCache.GetGameMenuImage(image);
    if (sheets[slot]) SetSurfaceColorKey(sheets[slot], 0);
}

void CUIWindow::CopyPieces(const ImagePiece* table) {
    if (!pieces || !table) return;
    for (uint8_t p = 0; p < pieceCount; ++p) pieces[p] = table[p];
}

// With firstPiece 4 the normal, hover and pressed looks become pieces 4, 5 and 6. Kind, tooltip
// and ownRects keep their values.
void CUIWindow::SetButton(uint8_t control, const Rect& r, uint16_t firstPiece) {
    if (control >= controlCount || !controls) return;
    UIControl& c = controls[control];
    c.id = control;
    c.rect = r;
    c.state = kControlNormal;
    SetLooks(control, firstPiece, uint16_t(firstPiece + 1), uint16_t(firstPiece + 2));
}

void CUIWindow::SetLooks(uint8_t control, uint16_t normal, uint16_t hover, uint16_t pressed) {
    if (control >= controlCount || !controls) return;
    UIControl& c = controls[control];
    c.pieceNormal = normal;
    c.pieceHover = hover;
    c.piecePressed = pressed;
}

void CUIWindow::SetTooltipLine(uint8_t control, int line) {
    if (control >= controlCount || !controls) return;
    const char* text = line && TextScript ? TextScript->GetLine(line) : nullptr;
    char* tooltip = controls[control].tooltip;
    // The copy may fill all 80 bytes without a terminator, hence the explicit one after it.
    std::strncpy(tooltip, text ? text : "", sizeof controls[control].tooltip - 1);
    tooltip[sizeof controls[control].tooltip - 1] = '\0';
}

// An openId of 0 means closed, and a closed window is never hit. Otherwise the return value is the
// window's own id.
uint8_t CUIWindow::HitTest(const InputPoint* p) {
    if (openId == 0 || !p) return 0;
    return Contains(rect, p->x, p->y) ? openId : 0;
}

// The window stays open while a text field has the input.
void CUIWindow::Close() {
    if (ImeInput.fieldId == kNoTextField) openId = 0;
}

// Moves a layout written for a 640-pixel-wide screen to the right edge: at 1024 everything shifts
// by 384. The shift is added to the current position, so a second call would move it again.
void CUIWindow::AlignRight() {
    int32_t d = int32_t(uint16_t(ScreenWidth - 640));
    rect.left += d;
    rect.right += d;
    for (uint8_t i = 0; i < controlCount && controls; ++i) {
        controls[i].rect.left += d;
        controls[i].rect.right += d;
    }
}

// The same shift downwards for a layout 480 pixels high: 120 at a screen height of 600. It also
// adds up if repeated.
void CUIWindow::AlignBottom() {
    int32_t d = int32_t(uint16_t(ScreenHeight - 480));
    rect.top += d;
    rect.bottom += d;
    for (uint8_t i = 0; i < controlCount && controls; ++i) {
        controls[i].rect.top += d;
        controls[i].rect.bottom += d;
    }
}

// Works from the present position, so repeating it changes nothing. A window from 100 to 300 on a
// 1024 screen has h = 100, lands on 412 to 612, and its controls move by 312.
void CUIWindow::CenterHorizontally() {
    int32_t h = (rect.right - rect.left) / 2;
    int32_t newLeft = ScreenWidth / 2 - h;
    int32_t move = newLeft - rect.left;
    rect.left = newLeft;
    rect.right = ScreenWidth / 2 + h;
    for (uint8_t i = 0; i < controlCount && controls; ++i) {
        controls[i].rect.left += move;
        controls[i].rect.right += move;
    }
}

// Each list is cut to the room available, and a shorter list leaves the remaining entries as they
// were. Without the arrays from Create only the sheets are loaded.
void CUIWindow::LoadLayout(std::span<const int> sheetImages, std::span<const ImagePiece> pieceTable,
                           std::span<const Rect> controlRects) {
    for (size_t s = 0; s < sheetImages.size() && s < std::size(sheets); ++s) UseGameMenuSheet(uint8_t(s), sheetImages[s]);
    if (pieces)
        for (size_t p = 0; p < pieceTable.size() && p < pieceCount; ++p) pieces[p] = pieceTable[p];
    if (controls)
        for (size_t i = 0; i < controlRects.size() && i < controlCount; ++i) {
            controls[i].id = uint8_t(i);
            controls[i].rect = controlRects[i];
            controls[i].state = kControlNormal;
        }
}

// A refused request is dropped, not queued. Nothing in this class clears requestPending, so the
// flag has to be reset from outside before another request can go out, and RouteControlEvent stays
// silent until then.
bool CUIWindow::SendRequestOnce(const uint8_t* payload, uint32_t length) {
    if (requestPending) return false;   // one request in flight at a time
    requestPending = 1;
    NetClient.Send(payload, length);
    return true;
}

// Calls one handler at most. The double click is tested first because its flag can come together
// with another button flag, which would otherwise win.
void CUIWindow::RouteControlEvent(bool doubleClicks) {
    if (hovered == kNoControl || requestPending) return;
    if (doubleClicks && IsLeftDoubleClickInside()) OnControlDoubleClick(hovered);
    else if (IsLeftReleasedInside()) OnControlClick(hovered);
    else if (IsLeftPressedInside()) OnControlDown(hovered);
}

// Goes through the virtual HitTest, so a closed window reports false for every flag and an
// override changes what counts as inside.
bool CUIWindow::Inside(uint32_t flag) {
    InputPoint p{mouseX, mouseY};
    return HitTest(&p) != 0 && (mouseFlags & flag) != 0;
}

uint8_t CUIWindow::GetControlKind(uint8_t control) const {
    return control < controlCount && controls ? controls[control].kind : 0xFF;
}

void CUIWindow::SetControlKind(uint8_t control, uint8_t kind) {
    if (control < controlCount && controls && !controls[control].ownRects) controls[control].kind = kind;
}

// Only a slot control keeps a value in pieceNormal; for other kinds that field is an image index,
// so 0 is returned.
uint16_t CUIWindow::GetSlotValue(uint8_t control) const {
    if (control >= controlCount || !controls || controls[control].kind != 2) return 0;
    return controls[control].pieceNormal;
}

// Own-rect controls have no pieces, so they answer 0xFF, the same as an index out of range.
uint16_t CUIWindow::PieceOf(uint8_t control, uint16_t UIControl::*field) const {
    if (control >= controlCount || !controls || controls[control].ownRects) return 0xFF;
    return controls[control].*field;
}

void CUIWindow::SetPiece(uint8_t control, uint16_t UIControl::*field, uint8_t piece) {
    if (control >= controlCount || !controls || controls[control].ownRects) return;
    controls[control].*field = piece;
}

Surface* CUIWindow::GetPieceSheet(uint8_t piece) const {
    if (!ValidPiece(piece) || pieces[piece].sheet >= 10) return nullptr;
    return sheets[pieces[piece].sheet];
}

const Rect* CUIWindow::GetPieceRect(uint8_t piece) const { return ValidPiece(piece) ? &pieces[piece].rect : nullptr; }

// A failed creation leaves the pointer empty, so the next call tries again and callers may receive
// null.
Surface* CUIWindow::WorkSurface() {
    if (!workSurface) {
        workSurface = CreateOffscreenSurface(640, 480, 0);
        if (workSurface) SetSurfaceColorKey(workSurface.get(), 0);
    }
    return workSurface.get();
}

void CUIWindow::DrawTextToWorkSurface(int32_t x, int32_t y, const char* text, uint32_t colour) {
    DrawTextBox(x, y, text, colour, font, WorkSurface(), mouseX, mouseY);
}

void CUIWindow::DrawTextGdi(const char* text, const Rect* r, uint32_t colour, uint8_t align, const uint32_t* background) {
    if (!text || !r || align > 2) return;
    // Tabs widen the box by 8 pixels each; the caller's rectangle stays as it was.
    platform::text::Rect box{r->left, r->top, r->right, r->bottom};
    // Two tabs widen the box by 16 pixels, which also shifts centred or right-aligned text.
    for (const char* c = text; *c; ++c)
        if (*c == '\t') box.right += 8;
    platform::text::DeviceContext dc;
    // Once the lock succeeds, no path may leave before the Unlock at the end.
    if (!LockTextTarget(BackBuffer, dc)) return;
    dc.font = font;
    dc.backgroundMode = background ? platform::text::kOpaque : platform::text::kTransparent;
    if (background) dc.backgroundColour = *background;
    dc.textColour = colour;
    // Alignment 0 adds no flag and gives left-aligned text; 1 centres and 2 aligns right.
    uint32_t flags = platform::text::DT_NOCLIP | platform::text::DT_EXPANDTABS;
    if (align == 1) flags |= platform::text::DT_CENTER;
    if (align == 2) flags |= platform::text::DT_RIGHT;
    platform::text::DrawText(dc, text, -1, &box, flags);
    BackBuffer->Unlock();
}

void CUIWindow::DrawWrappedText(const char* text, const Rect* r) {
    if (!text || !r) return;
    platform::text::DeviceContext dc;
    if (!LockTextTarget(BackBuffer, dc)) return;
    dc.font = font;
    dc.backgroundMode = platform::text::kTransparent;
    dc.textColour = 0xE0F0F8;
    platform::text::Rect box{r->left, r->top, r->right, r->bottom};
    platform::text::DrawText(dc, text, -1, &box, platform::text::DT_WORDBREAK | platform::text::DT_EDITCONTROL);
    BackBuffer->Unlock();
}

// Draws digits from ten consecutive pieces, with align 0 for left, 1 for right and 2 for centred.
// Only the top, left and right of dest are used; the size comes from the pieces. Each digit is
// placed by its own width times its index, so the pieces need equal widths to sit evenly.
void CUIWindow::DrawNumber(Rect dest, uint32_t value, uint8_t basePiece, uint8_t align) {
    char digits[16];   // room for every 32-bit value and its sign
    int n = std::snprintf(digits, sizeof digits, "%d", int32_t(value));
    if (n <= 0) return;
    // The pieces run 1 to 9 and then 0: with basePiece 20, the digit 5 is piece 24 and 0 is piece
    // 29.
    auto pieceOf = [&](char c) -> int { return (c >= '1' && c <= '9') ? basePiece + (c - '1') : basePiece + 9; };
    auto blit = [&](int piece, int32_t left) {
        if (!ValidPiece(uint16_t(piece))) return 0;
        const Rect& src = pieces[piece].rect;
        int32_t w = src.right - src.left, h = src.bottom - src.top;
        Rect to{left, dest.top, left + w, dest.top + h};
        if (Surface* sheet = GetPieceSheet(uint8_t(piece))) BltToBackBuffer(&to, sheet, &src, kBltKeyedWait, nullptr);
        return int(w);
    };
    auto widthOf = [&](int piece) -> int32_t {
        return ValidPiece(uint16_t(piece)) ? pieces[piece].rect.right - pieces[piece].rect.left : 0;
    };
    auto drawRight = [&](int32_t right) {
        for (int i = 1; i <= n; ++i) {
            int piece = pieceOf(digits[n - i]);
            blit(piece, right - i * widthOf(piece));
        }
    };
    if (align == 1) {
        drawRight(dest.right);
    } else if (align == 0) {
        for (int i = 0; i < n; ++i) {
            int piece = pieceOf(digits[i]);
            blit(piece, dest.left + i * widthOf(piece));
        }
    } else if (align == 2) {
        int32_t w0 = widthOf(basePiece);
        int32_t middle = dest.left + (dest.right - dest.left) / 2;
        // For dest 100 to 200 and 8-pixel digits the middle is 150. Three digits start at 150 - 4
        // - 8 = 138 and four at 150 - 16 = 134.
        int32_t left = n % 2 == 0 ? middle - (n / 2) * w0 : middle - w0 / 2 - (n / 2) * w0;
        drawRight(left + n * w0);
    }
}

// Shows 0 to 99999, clamping the rest, in five fixed cells 9 pixels wide. Leading zeros are left
// blank but keep their cells, so the number ends at x + 45: 407 is drawn at x + 18, x + 27 and x +
// 36.
void CUIWindow::DrawDigits5(int32_t x, int32_t y, int32_t value) {
    if (!digitSheet) return;
    if (value < 0) value = 0;
    if (value > 99999) value = 99999;
    int digits[5];
    for (int k = 4; k >= 0; --k) {
        digits[k] = value % 10;
        value /= 10;
    }
    bool started = false;
    for (int k = 0; k < 5; ++k) {
        // The last cell always counts as started, so 0 shows a single digit.
        started = started || digits[k] != 0 || k == 4;
        if (!started) continue;
        int d = digits[k];
        // Source digits are 9 pixels wide on a 10-pixel pitch: digit 4 spans 441 to 450.
        Rect src{401 + 10 * d, 441, 410 + 10 * d, 450};
        Rect to{x + 9 * k, y, x + 9 * k + 9, y + 9};
        BltToBackBuffer(&to, digitSheet, &src, kBltKeyedWait, nullptr);
    }
}

// Cuts the gauge image off at the right in proportion to the value; it is not squeezed. A value of
// 30 out of 120 on a 100-pixel image draws 25 pixels.
void CUIWindow::DrawGauge(Rect src, int32_t maximum, int32_t x, int32_t y, int32_t value, uint8_t sheet) {
    if (maximum == 0 || sheet >= 10 || !sheets[sheet]) return;
    if (value < 0) value = 0;
    int32_t full = src.right - src.left;
    // Dividing as double keeps the fraction, which integer division would turn into 0 for any
    // value below the maximum.
    int32_t w = int32_t(double(value) / double(maximum) * double(full));
    if (w > full) w = full;
    if (w <= 0) return;
    Rect part{src.left, src.top, src.left + w, src.bottom};
    Rect to{x, y, x + w, y + (src.bottom - src.top)};
    BltToBackBuffer(&to, sheets[sheet], &part, kBltKeyedWait, nullptr);
}

// The control's normal piece serves as the full gauge image, drawn at the control's top left
// corner.
void CUIWindow::DrawControlGauge(int32_t maximum, int32_t value, uint8_t control) {
    if (control >= controlCount || !controls) return;
    uint16_t piece = controls[control].pieceNormal;
    if (!ValidPiece(piece)) return;
    DrawGauge(pieces[piece].rect, maximum, controls[control].rect.left, controls[control].rect.top, value,
              pieces[piece].sheet);
}

// Moves the thumb relative to where it is now, so modes 1 and 2 need one call per step. Direction
// 1 moves up and 2 moves down; another direction changes nothing.
void CUIWindow::PositionScrollThumb(uint16_t control, uint16_t first, uint16_t last, uint16_t position, uint16_t range,
                                    uint16_t height, uint8_t direction, uint8_t mode) {
    if (range == 0 || control >= controlCount || !controls) return;   // no step to take
    Rect& r = controls[control].rect;
    double step = (double(last) - double(first)) / double(range);
    // Truncating both ends instead of the step keeps rounding from building up: from 100 to 200
    // with range 8 the step is 12.5, so position 3 moves 37 - 25 = 12 and position 4 moves 50 - 37
    // = 13.
    int32_t a = int32_t((double(position) - 1) * step), b = int32_t(double(position) * step);
    int32_t toTop = r.top - first + height, toBottom = last - r.bottom;
    int32_t m;
    // Mode 1 has position 0 at the upper end and mode 2 has it at the lower. At the ends the
    // distance is measured from the thumb itself, which removes drift left by earlier steps.
    if (mode == 1) m = position == 0 ? toTop : position == range ? toBottom : b - a;
    else if (mode == 2) m = position == 0 ? toBottom : position == range ? toTop : b - a;
    else m = b;
    if (direction == 1) r.top -= m;
    else if (direction == 2) r.top += m;
    else return;
    r.bottom = r.top + height;
}
