#include "world/LabelColumn.h"

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"

namespace {
constexpr int32_t kHalfColumn = 60;
constexpr uint32_t kWrap = text::DT_WORDBREAK | text::DT_CENTER | text::DT_NOPREFIX | text::DT_EDITCONTROL;
}  // namespace

void DrawLabelColumn(int32_t x, int32_t y, const std::string& label, text::Colour colour, text::Font font) {
    if (label.empty()) return;
    text::DeviceContext dc;
    if (!LockTextTarget(BackBuffer, dc)) return;
    dc.font = font;
    dc.backgroundMode = text::kTransparent;
    dc.textColour = colour;
    // Measured first so that the last line sits on y however many lines the name wraps to.
    text::Rect measure{0, 0, 2 * kHalfColumn, 0};
    text::DrawText(dc, label.c_str(), -1, &measure, kWrap | text::DT_CALCRECT);
    text::Rect box{x - kHalfColumn, y - (measure.bottom - measure.top), x + kHalfColumn, y};
    text::DrawText(dc, label.c_str(), -1, &box, kWrap);
    BackBuffer->Unlock();
}
