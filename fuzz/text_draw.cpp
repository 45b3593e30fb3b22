// DrawText, TextOut and the extent over arbitrary code-page bytes (server text reaches them as is).
// The first byte picks the code page, the flags and the rectangle; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Text.h"

// Measures and draws one text on a 64 by 32 pixel image and traps when the results disagree.
// DrawText runs twice with the same flags, first with DT_CALCRECT, and both calls must return the
// same height; TextOut and GetTextExtent then take the same bytes. The font is kept between
// inputs, while the code page is set anew for each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::text::Font font = platform::text::CreateFont(12, 6, 100, "돋움");
    if (size == 0 || font == platform::text::kNoFont) return 0;
    uint8_t pick = data[0];
    platform::codepage::SetGameCodePage(pick & 1 ? platform::codepage::kGbk : platform::codepage::kCp949);
    static const uint32_t kFlags[] = {platform::text::DT_LEFT, platform::text::DT_CENTER | platform::text::DT_SINGLELINE,
                                      platform::text::DT_RIGHT | platform::text::DT_NOCLIP | platform::text::DT_EXPANDTABS,
                                      platform::text::DT_WORDBREAK | platform::text::DT_EDITCONTROL | platform::text::DT_CENTER,
                                      platform::text::DT_WORDBREAK,
                                      platform::text::DT_NOCLIP | platform::text::DT_EXPANDTABS | platform::text::DT_CENTER};
    // The choices share bits: 0xC1 gives GBK, 96 % 6 = 0 for DT_LEFT, an opaque background and
    // left = -20.
    uint32_t flags = kFlags[(pick >> 1) % 6];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t length = size - 1;

    std::vector<uint16_t> pixels(64 * 32, 0);
    platform::text::DeviceContext dc;
    dc.target = {pixels.data(), 64 * 2, 64, 32, platform::text::kRgb565};
    dc.font = font;
    dc.textColour = 0xFFFFFF;
    dc.backgroundMode = pick & 0x80 ? platform::text::kOpaque : platform::text::kTransparent;
    // At -20 the rectangle spans -20 to 20, so drawing crosses the image's left edge.
    int left = (pick & 0x40) ? -20 : 3;
    platform::text::Rect measured{left, 2, left + 40, 2};
    int h = platform::text::DrawText(dc, bytes, int(length), &measured, flags | platform::text::DT_CALCRECT);
    platform::text::Rect r{left, 2, left + 40, 30};
    if (platform::text::DrawText(dc, bytes, int(length), &r, flags) != h) __builtin_trap();   // measuring agrees
    platform::text::TextOut(dc, left, 20, bytes, length);
    platform::text::Size s = platform::text::GetTextExtent(font, bytes, length);
    // The extent's height must equal the font's 12 even when the text is empty.
    if (s.cx < 0 || s.cy != 12) __builtin_trap();
    return 0;
}
