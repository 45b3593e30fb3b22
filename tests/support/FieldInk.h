#pragma once
// Words drawn into an entry field: their ink, and whether the field's art crowds them. Pictures are
// the 640 x 480 back buffer, row by row.
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "platform/Input.h"
#include "platform/Surface.h"

struct FieldInk {
    int ink = 0;       // pixels of the field that the words changed
    int crowded = 0;   // pixels next to that ink, within the field grown by the margin, not the fill
};

inline std::vector<uint16_t> BackBufferPixels() {
    std::vector<uint16_t> p(640 * 480);
    int pitch = 0;
    const uint8_t* bits = BackBuffer->Lock(&pitch);
    for (int y = 0; y < 480; ++y) std::memcpy(&p[size_t(y) * 640], bits + size_t(y) * pitch, 640 * 2);
    BackBuffer->Unlock();
    return p;
}

// `without` is the field drawn with no words, `with` the same with them; the field's fill is its
// pixel one in from its top-left corner.
inline FieldInk InkInField(const std::vector<uint16_t>& without, const std::vector<uint16_t>& with, const Rect& field,
                           int margin) {
    auto at = [](const std::vector<uint16_t>& s, int32_t x, int32_t y) { return s[size_t(y) * 640 + size_t(x)]; };
    const uint16_t fill = at(without, field.left + 1, field.top + 1);
    FieldInk f;
    for (int32_t y = field.top; y < field.bottom; ++y)
        for (int32_t x = field.left; x < field.right; ++x) {
            if (at(with, x, y) == at(without, x, y)) continue;
            ++f.ink;
            for (int32_t ny = y - 1; ny <= y + 1; ++ny)
                for (int32_t nx = x - 1; nx <= x + 1; ++nx)
                    if (nx >= field.left - margin && nx < field.right + margin && ny >= field.top - margin &&
                        ny < field.bottom + margin && nx >= 0 && nx < 640 && ny >= 0 && ny < 480)
                        f.crowded += at(without, nx, ny) != fill;
        }
    return f;
}

// The input method's composition as its event brings it; "" ends it.
inline void ComposeInEntry(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    platform::input::HandleSdlEvent(e);
}

// The active entry's words drawn by `draw` (which draws the field's window over whatever it clears
// first) once with the entry's field taken away and once with the entry and its caret shown: their
// ink in the field, as InkInField counts it.
inline FieldInk EntryInkInField(const std::function<void()>& draw, const Rect& field, int margin) {
    const uint8_t mode = ImeInput.mode, fieldId = ImeInput.fieldId;
    ImeInput.mode = ImeInput.fieldId = kNoTextField;
    draw();
    const std::vector<uint16_t> without = BackBufferPixels();
    ImeInput.mode = mode;
    ImeInput.fieldId = fieldId;
    ImeInput.caretOn = 1;
    ImeInput.caretTimer = 0.1f;   // the first half of the blink
    draw();
    return InkInField(without, BackBufferPixels(), field, margin);
}
