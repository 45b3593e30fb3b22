#pragma once
// The 2D drawing every window, message box, notice line and cursor does on the back buffer: two
// guarded blits, the clip against the 640 x 480 screen, text boxes composed on a window's work
// surface and blitted with colour key 0, the colour-key setter, and an alpha-blended screen quad
// drawn through the 3D device. None of them holds state.
#include <cstdint>

#include "platform/Surface.h"
#include "platform/Text.h"

using ColorRef = uint32_t;   // 0x00BBGGRR
constexpr ColorRef kInvalidColor = 0xFFFFFFFF;

// Flag values the callers pass: keyed and opaque BltFast, keyed Blt.
constexpr uint32_t kBltFastKeyedWait = 0x11;
constexpr uint32_t kBltFastOpaqueWait = 0x10;
constexpr uint32_t kBltKeyedWait = 0x1008000;

// Cuts the source rectangle of a blit to (x, y) so that it stays on the 640 x 480 screen. A blit that
// lies wholly off the screen is left with an empty rectangle. Returns 0.
int32_t ClipRectToScreen(int32_t* x, int32_t* y, Rect* source);
// Nothing for an empty source rectangle or one with a negative coordinate; otherwise one BltFast to
// (x, y) of the back buffer (not clipped here).
void BltFastToBackBuffer(int32_t x, int32_t y, Surface* surface, const Rect* source, uint32_t flags);
// Nothing when either rectangle is empty or starts left of or above its surface.
void BltToBackBuffer(const Rect* destination, Surface* surface, const Rect* source, uint32_t flags, const BltFx* effects);

// A 16-bit surface locked as a text target; the caller unlocks it when it returns true.
bool LockTextTarget(Surface* surface, platform::text::DeviceContext& dc);
// Text at (x, y), or for x or y <= 0 beside the reference point (the pointer) and kept on the screen.
void DrawTextBox(int32_t x, int32_t y, const char* text, ColorRef colour, platform::text::Font font, Surface* work,
                 int32_t referenceX, int32_t referenceY);
// One line centred in a box of boxWidth by 12; background null for transparent text cells.
void DrawTextBoxCentered(int32_t x, int32_t y, const char* text, int32_t boxWidth, ColorRef colour, platform::text::Font font,
                         Surface* work, int32_t referenceX, int32_t referenceY, const ColorRef* background);

// The pixel value a colour has on the surface; for kInvalidColor the surface's top-left pixel.
// 0xFFFFFFFF when the surface is missing or cannot be read.
uint32_t MatchSurfaceColor(Surface* surface, ColorRef rgb);
// Keys the surface's source blits with the matched colour; false without a surface.
bool SetSurfaceColorKey(Surface* surface, ColorRef rgb);

// A size.right - size.left by size.bottom - size.top rectangle at (x, y) through the 3D device, in
// the given ARGB colour and blend factors; the z and blend states are put back afterwards.
void DrawScreenQuad(Surface* ignored, int32_t x, int32_t y, const Rect* size, Surface* texture, uint32_t diffuse,
                    uint32_t sourceBlend, uint32_t destinationBlend);
