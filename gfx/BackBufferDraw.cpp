/*
 * Draws text and rectangles onto the back buffer, and a blended quad through the 3D device. A text
 * box is written at the top-left corner of a work surface, moved and clipped to the screen, copied
 * with the colour key, and then wiped from the work surface so that the next text starts on a
 * blank area. The clip reports a blit with nothing left as an empty rectangle, which the guarded
 * copy then drops. The surfaces and the device come from the global handles, and without them the
 * drawing calls return quietly.
 */
#include "gfx/BackBufferDraw.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gfx/CGraphicsDevice.h"

namespace {

// The clip works against the screen's fixed size, not against ScreenWidth and ScreenHeight.
constexpr int32_t kClipWidth = 640;
constexpr int32_t kClipHeight = 480;

// A reversed rectangle counts as empty too, so a negative width or height never reaches a blit
// guarded by this test.
bool Empty(const Rect& r) { return r.right - r.left <= 0 || r.bottom - r.top <= 0; }
bool Negative(const Rect& r) { return r.left < 0 || r.top < 0 || r.right < 0 || r.bottom < 0; }

// A coordinate of 0 or less is an offset from the reference point, subtracted so that a more
// negative value lands further right or down: with refX 100, x = 0 gives 122 and x = -10 gives
// 132. A positive coordinate is taken as it stands. Each axis is decided separately.
void Place(int32_t& x, int32_t& y, int32_t cx, int32_t cy, int32_t refX, int32_t refY) {
    if (x <= 0) {
        x = refX - x + 22;
        // Callers blit one column more than cx, so 639 rather than 640 is the limit: a text 100
        // wide is moved to x = 539 and its 101 columns end exactly at the screen's edge. A text
        // wider than 639 gets a negative x here, which the clip then cuts on the left.
        if (x + cx > 639) x = 639 - cx;
    }
    if (y <= 0) {
        y = refY - y + 24;
        if (y + cy > 479) y = 479 - cy;
    }
}

// The fill value is the one a default BltFx carries. A rectangle reaching exactly 640 or 480 is
// still filled; a larger one is left alone.
void ClearWork(Surface* work, Rect r) {
    if (Empty(r) || Negative(r) || r.right > 640 || r.bottom > 480) return;
    BltFx fx;
    work->Blt(&r, nullptr, nullptr, kBltColorFill | kBltWait, &fx);
}

}  // namespace

// The left and top cuts come first because the right and bottom cuts measure from the moved
// corner. With x = -10 and a source 0 to 100, left becomes 10 and x becomes 0, so the 90 remaining
// columns keep their places on the screen.
int32_t ClipRectToScreen(int32_t* x, int32_t* y, Rect* source) {
    if (*x < 0) {
        // The subtraction is widened to 64 bits because a far negative x would overflow 32; the
        // result is then held at INT32_MAX.
        source->left = int32_t(std::min<int64_t>(int64_t(source->left) - *x, INT32_MAX));
        *x = 0;
    }
    if (*y < 0) {
        source->top = int32_t(std::min<int64_t>(int64_t(source->top) - *y, INT32_MAX));
        *y = 0;
    }
    // Sums in 64 bits: positions computed from outside input may be anywhere.
    if (int64_t(*x) + source->right - source->left > kClipWidth)
        source->right = int32_t(std::clamp<int64_t>(int64_t(source->left) + kClipWidth - *x, INT32_MIN, INT32_MAX));
    // For y = 470 and a source 0 to 13, the sum 483 passes 480 and bottom becomes 0 + 480 - 470 =
    // 10. For y = 500 it becomes -20, above top, which is the reversed case handled below.
    if (int64_t(*y) + source->bottom - source->top > kClipHeight)
        source->bottom = int32_t(std::clamp<int64_t>(int64_t(source->top) + kClipHeight - *y, INT32_MIN, INT32_MAX));
    // A blit wholly off the screen leaves the rectangle reversed. Turning it around would draw the
    // neighbouring art of the sheet, so it is emptied instead and the blit draws nothing.
    if (source->left > source->right) source->right = source->left;
    if (source->top > source->bottom) source->bottom = source->top;
    // The result is the same for a visible and an emptied blit; a caller that needs to know must
    // look at the rectangle.
    return 0;
}

void BltFastToBackBuffer(int32_t x, int32_t y, Surface* surface, const Rect* source, uint32_t flags) {
    // The empty test is what drops a blit that ClipRectToScreen found to be wholly off the screen.
    if (!BackBuffer || !surface || !source || Empty(*source) || Negative(*source)) return;
    BackBuffer->BltFast(x, y, *surface, source, flags);
}

void BltToBackBuffer(const Rect* destination, Surface* surface, const Rect* source, uint32_t flags,
                     const BltFx* effects) {
    if (!BackBuffer || !surface || !destination || !source) return;
    if (Empty(*destination) || Empty(*source)) return;
    // The right and bottom edges are not compared with the surface sizes here; they go to Blt as
    // given.
    if (destination->left < 0 || destination->top < 0 || source->left < 0 || source->top < 0) return;
    BackBuffer->Blt(destination, surface, source, flags, effects);
}

// On success dc.target points straight into the locked pixels, so dc may be drawn through only
// until the caller's Unlock. On false no lock is left to undo.
bool LockTextTarget(Surface* surface, platform::text::DeviceContext& dc) {
    if (!surface) return false;
    int pitch = 0;
    uint8_t* bytes = surface->Lock(&pitch);
    if (!bytes) return false;
    dc.target.pixels = reinterpret_cast<uint16_t*>(bytes);
    dc.target.pitchBytes = pitch;
    dc.target.width = surface->Width();
    dc.target.height = surface->Height();
    // Any format other than RGB555 is treated as RGB565, so the surface must be one of these two.
    dc.target.format = surface->Format() == PixelFormat::RGB555 ? platform::text::kRgb555 : platform::text::kRgb565;
    return true;
}

// The work surface must be blank where the text goes, since the background is transparent and old
// pixels would be copied along with the new glyphs.
void DrawTextBox(int32_t x, int32_t y, const char* text, ColorRef colour, platform::text::Font font, Surface* work,
                 int32_t referenceX, int32_t referenceY) {
    if (!text || !work) return;
    platform::text::DeviceContext dc;
    if (!LockTextTarget(work, dc)) return;
    dc.backgroundMode = platform::text::kTransparent;
    dc.font = font;
    dc.textColour = colour;
    size_t length = std::strlen(text);
    platform::text::TextOut(dc, 0, 0, text, length);
    platform::text::Size size = platform::text::GetTextExtent(font, text, length);
    // The lock ends before the surface becomes a blit source; dc still holds the old pixel pointer
    // and must not be drawn through after this.
    work->Unlock();
    Rect source{0, 0, size.cx + 1, size.cy + 1};
    Place(x, y, size.cx, size.cy, referenceX, referenceY);
    // The clip may shrink source, which is why the clear at the end builds a fresh rectangle from
    // the text size: clearing just the visible part would leave the cut-off glyphs behind for the
    // next text.
    ClipRectToScreen(&x, &y, &source);
    BltFastToBackBuffer(x, y, work, &source, kBltFastKeyedWait);
    // The whole blitted area is cleared, so a glyph that reaches its last column leaves nothing behind.
    ClearWork(work, Rect{0, 0, size.cx + 1, size.cy + 1});
}

// Works as DrawTextBox does, but the copied area is the fixed box and not the measured text. With
// an opaque background the text cells are filled with that colour; otherwise the untouched pixels
// around the glyphs are left to the colour key.
void DrawTextBoxCentered(int32_t x, int32_t y, const char* text, int32_t boxWidth, ColorRef colour, platform::text::Font font,
                         Surface* work, int32_t referenceX, int32_t referenceY, const ColorRef* background) {
    if (!text || !work) return;
    platform::text::DeviceContext dc;
    if (!LockTextTarget(work, dc)) return;
    dc.backgroundMode = background ? platform::text::kOpaque : platform::text::kTransparent;
    if (background) dc.backgroundColour = *background;
    dc.font = font;
    dc.textColour = colour;
    platform::text::Rect box{0, 0, boxWidth, 12};
    platform::text::DrawText(dc, text, -1, &box, platform::text::DT_CENTER | platform::text::DT_SINGLELINE);
    platform::text::Size size = platform::text::GetTextExtent(font, text, std::strlen(text));
    work->Unlock();
    // One column and one row more than the 12-high text box, the same margin that DrawTextBox
    // adds.
    Rect source{0, 0, boxWidth + 1, 13};
    Place(x, y, size.cx, size.cy, referenceX, referenceY);
    ClipRectToScreen(&x, &y, &source);
    BltFastToBackBuffer(x, y, work, &source, kBltFastKeyedWait);
    ClearWork(work, Rect{0, 0, boxWidth + 1, 13});
}

uint32_t MatchSurfaceColor(Surface* surface, ColorRef rgb) {
    if (!surface) return 0xFFFFFFFF;
    const PixelMasks m = MasksOf(surface->Format());
    // ColorRef keeps red in the low byte and ARGB keeps blue there, so the outer two bytes change
    // places while green stays: 0x00332211 becomes 0xFF112233.
    if (rgb != kInvalidColor) {
        // From the colour itself, as GDI would store it: never from a pixel read back.
        uint32_t argb = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        return PackPixel(surface->Format(), argb);
    }
    int pitch = 0;
    const uint8_t* bytes = surface->Lock(&pitch);
    if (!bytes) return 0xFFFFFFFF;
    uint32_t value = 0;
    // Copies just the bytes of one pixel, two for a 16-bit format. Value starts at 0, so the bytes
    // not copied cannot disturb a comparison with a packed colour.
    std::memcpy(&value, bytes, m.bitsPerPixel >= 32 ? 4 : size_t(m.bitsPerPixel / 8));
    surface->Unlock();
    return value;
}

bool SetSurfaceColorKey(Surface* surface, ColorRef rgb) {
    if (!surface) return false;
    // True tells the caller that there was a surface, not that a colour was matched: the
    // 0xFFFFFFFF of an unreadable surface is set as the key as well.
    surface->SetColorKey(MatchSurfaceColor(surface, rgb));
    return true;
}

void DrawScreenQuad(Surface*, int32_t x, int32_t y, const Rect* size, Surface* texture, uint32_t diffuse,
                    uint32_t sourceBlend, uint32_t destinationBlend) {
    // BeginScene is tested last, so a return from this line never leaves a scene open; past it,
    // the EndScene at the bottom must be reached.
    if (!D3DDevice || !size || !D3DDevice->BeginScene()) return;
    const float w = float(size->right - size->left), h = float(size->bottom - size->top);
    const float fx = float(x), fy = float(y);
    struct TLVertex {
        float x, y, z, rhw;
        uint32_t diffuse, specular;
        float u, v;
    };
    // The strip runs bottom-left, top-left, bottom-right, top-right, with v = 1 on the lower edge
    // so that the texture stands upright. The vertices are already in screen pixels and take no
    // part in the view or projection transform.
    const TLVertex strip[4] = {
        {fx, fy + h, 0.1f, 0.5f, diffuse, 0, 0, 1},
        {fx, fy, 0.1f, 0.5f, diffuse, 0, 0, 0},
        {fx + w, fy + h, 0.1f, 0.5f, diffuse, 0, 1, 1},
        {fx + w, fy, 0.1f, 0.5f, diffuse, 0, 1, 0},
    };
    struct Saved { uint32_t state, value, wanted; };
    Saved saved[] = {
        {platform::raster::kRsZEnable, 0, 0},
        {platform::raster::kRsZWriteEnable, 0, 0},
        {platform::raster::kRsAlphaBlendEnable, 0, 1},
        {platform::raster::kRsSrcBlend, 0, sourceBlend},
        {platform::raster::kRsDestBlend, 0, destinationBlend},
    };
    // The old value is read before the change, and a state already at its wanted value is not set
    // at all. The restoring loop repeats the same comparison, so it touches exactly the states
    // changed here.
    for (Saved& s : saved) {
        D3DDevice->GetRenderState(s.state, &s.value);
        if (s.value != s.wanted) D3DDevice->SetRenderState(s.state, s.wanted);
    }
    // The texture stays bound to stage 0 afterwards, as it is not among the saved states.
    D3DDevice->SetTexture(0, texture);
    D3DDevice->DrawPrimitive(platform::raster::kTriangleStrip, platform::raster::kFvfTLVertex, strip, 4, 0);
    for (const Saved& s : saved)
        if (s.value != s.wanted) D3DDevice->SetRenderState(s.state, s.value);
    D3DDevice->EndScene();
}
