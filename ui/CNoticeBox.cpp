/*
 * Stores short notices in two pairs of entries and paints them with a shadow, the newer entry of
 * each pair in slot 0. SetText moves a text already in slot 0 to slot 1 before filling slot 0,
 * Update ages the timed pair and empties what has run out, and Draw paints whatever still has
 * text. An empty string marks a free entry throughout, and Init has to run before Draw for there
 * to be a font and a surface.
 */
#include "ui/CNoticeBox.h"

#include <cstring>

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "platform/FrameTime.h"

namespace {

constexpr uint32_t kShadowColour = 0x5B5BFF;
constexpr uint32_t kTextColour = 0xE0F0F8;

void CopyText(NoticeEntry& e, const char* text) {
    size_t n = text ? strnlen(text, sizeof e.text - 1) : 0;   // at most 99 bytes
    if (n) std::memcpy(e.text, text, n);
    e.text[n] = '\0';
}

}  // namespace

void CNoticeBox::Init() {
    for (NoticeEntry* line : {timedLine, fixedLine})
        for (int i = 0; i < 2; ++i) line[i] = NoticeEntry();
    surface = CreateOffscreenSurface(640, 480, 0);
    if (!surface) return;   // no surface, no font: the notices show nothing but keep working
    SetSurfaceColorKey(surface.get(), 0);
    platform::text::DeleteFont(font);
    font = platform::text::CreateFont(12, 6, 100, "돋움");
}

void CNoticeBox::Release() {
    surface.reset();
    platform::text::DeleteFont(font);
    font = platform::text::kNoFont;
}

void CNoticeBox::SetText(const char* text, uint8_t line, const InputPoint* position) {
    if (line == 0) {
        // The whole entry moves, so the older notice keeps its age and its place. With slot 0
        // empty, slot 1 is left alone.
        if (timedLine[0].text[0]) timedLine[1] = timedLine[0];
        CopyText(timedLine[0], text);
        timedLine[0].age = 0;
        timedLine[0].x = position ? position->x : -1;
        timedLine[0].y = position ? position->y : -1;
    } else if (line == 1) {
        if (fixedLine[0].text[0]) CopyText(fixedLine[1], fixedLine[0].text);
        CopyText(fixedLine[0], text);
    }
}

void CNoticeBox::Update() {
    for (NoticeEntry& e : timedLine) {
        if (!e.text[0]) continue;
        e.age += FrameSeconds;
        if (e.age >= (longDisplay == 1 ? 6.0f : 3.0f)) {
            e.text[0] = '\0';
            e.age = 0;
            // The first expiry ends the long display, so a notice still showing is held to 3 s
            // from then on.
            longDisplay = 0;
        }
    }
}

void CNoticeBox::Draw() {
    for (int i = 1; i >= 0; --i) {
        const NoticeEntry& e = timedLine[i];
        if (!e.text[0]) continue;
        int32_t x = e.x, y = e.y;
        if (e.x == -1 && e.y == -1) {
            // Centres the text in 460 pixels at 6 pixels a byte: 10 bytes start at (460 - 60) / 2
            // = 200.
            x = (460 - 6 * int32_t(std::strlen(e.text))) / 2;
            y = ScreenHeight - (i == 1 ? 140 : 126);
            if (x < 1) x = 1;   // a notice longer than 76 bytes starts at the left edge
        }
        DrawText(x, y + 1, e.text, kShadowColour);
        DrawText(x, y, e.text, kTextColour);
    }
    for (int i = 1; i >= 0; --i) {
        const NoticeEntry& e = fixedLine[i];
        if (!e.text[0]) continue;
        int32_t y = i == 1 ? 22 : 36;
        DrawText(50, y, e.text, kShadowColour);
        DrawText(50, y - 1, e.text, kTextColour);
    }
}

void CNoticeBox::DrawText(int32_t x, int32_t y, const char* text, uint32_t colour) {
    DrawTextBox(x, y, text, colour, font, surface.get(), x, y);
}
