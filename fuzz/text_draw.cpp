// DrawText, TextOut and the extent over arbitrary code-page bytes (server text reaches them as is).
// The first byte picks the code page, the flags and the rectangle; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const text::Font font = text::CreateFont(12, 6, 100, "돋움");
    if (size == 0 || font == text::kNoFont) return 0;
    uint8_t pick = data[0];
    codepage::SetGameCodePage(pick & 1 ? codepage::kGbk : codepage::kCp949);
    static const uint32_t kFlags[] = {text::DT_LEFT, text::DT_CENTER | text::DT_SINGLELINE,
                                      text::DT_RIGHT | text::DT_NOCLIP | text::DT_EXPANDTABS,
                                      text::DT_WORDBREAK | text::DT_EDITCONTROL | text::DT_CENTER,
                                      text::DT_WORDBREAK, text::DT_NOCLIP | text::DT_EXPANDTABS | text::DT_CENTER};
    uint32_t flags = kFlags[(pick >> 1) % 6];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t length = size - 1;

    std::vector<uint16_t> pixels(64 * 32, 0);
    text::DeviceContext dc;
    dc.target = {pixels.data(), 64 * 2, 64, 32, text::kRgb565};
    dc.font = font;
    dc.textColour = 0xFFFFFF;
    dc.backgroundMode = pick & 0x80 ? text::kOpaque : text::kTransparent;
    int left = (pick & 0x40) ? -20 : 3;
    text::Rect measured{left, 2, left + 40, 2};
    int h = text::DrawText(dc, bytes, int(length), &measured, flags | text::DT_CALCRECT);
    text::Rect r{left, 2, left + 40, 30};
    if (text::DrawText(dc, bytes, int(length), &r, flags) != h) __builtin_trap();   // measuring agrees
    text::TextOut(dc, left, 20, bytes, length);
    text::Size s = text::GetTextExtent(font, bytes, length);
    if (s.cx < 0 || s.cy != 12) __builtin_trap();
    return 0;
}
