/*
 * Draws a label upward from its bottom edge by laying the text out twice on the locked back
 * buffer, once to learn its height and once to paint it.
 */
#include "world/LabelColumn.h"

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"

namespace {
constexpr int32_t kHalfColumn = 60;
constexpr uint32_t kWrap =
    platform::text::DT_WORDBREAK | platform::text::DT_CENTER | platform::text::DT_NOPREFIX | platform::text::DT_EDITCONTROL;
}  // namespace

void DrawLabelColumn(int32_t x, int32_t y, const std::string& label, platform::text::Colour colour, platform::text::Font font) {
    if (label.empty()) return;
    platform::text::DeviceContext dc;
    // Once this succeeds the buffer stays locked until the Unlock at the end, so an early return
    // added in between must unlock first.
    if (!LockTextTarget(BackBuffer, dc)) return;
    dc.font = font;
    dc.backgroundMode = platform::text::kTransparent;
    dc.textColour = colour;
    // Measured first so that the last line sits on y however many lines the name wraps to.
    platform::text::Rect measure{0, 0, 2 * kHalfColumn, 0};
    platform::text::DrawText(dc, label.c_str(), -1, &measure, kWrap | platform::text::DT_CALCRECT);
    // With y = 300 and a measured height of 36 the box runs from 264 to 300.
    platform::text::Rect box{x - kHalfColumn, y - (measure.bottom - measure.top), x + kHalfColumn, y};
    platform::text::DrawText(dc, label.c_str(), -1, &box, kWrap);
    BackBuffer->Unlock();
}
