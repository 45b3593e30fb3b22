/*
 * Copies table rows into a window's controls by index, stopping at the shorter of the two counts,
 * so controls beyond the table keep what they had.
 */
#include "scenes/ControlTable.h"

#include <cstring>

#include "data/CTextScript.h"

void FillControls(CUIWindow& window, const ControlSpec* table, size_t count) {
    for (uint8_t i = 0; i < window.controlCount && i < count && window.controls; ++i) {
        const ControlSpec& s = table[i];
        UIControl& c = window.controls[i];
        c.id = i;
        c.rect = s.rect;
        c.srcNormal = s.srcNormal;
        c.srcHover = s.srcHover;
        c.srcPressed = s.srcPressed;
        c.sheet = s.sheet;
        c.state = s.state;
        c.ownRects = 1;
        // A negative line number or an absent script skips the look-up.
        const char* line = s.tooltipLine >= 0 && TextScript ? TextScript->GetLine(s.tooltipLine) : nullptr;
        if (line) std::strncpy(c.tooltip, line, sizeof c.tooltip - 1);   // at most 80 bytes
    }
}
