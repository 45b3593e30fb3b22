#pragma once
// The character screens' windows lay their controls out from tables: one row a control, in own-rect
// mode, its tooltip a text-script line.
#include <cstddef>
#include <cstdint>

#include "ui/CUIWindow.h"

constexpr uint8_t kRowSheet = 10;   // a row that is hit-tested for its tooltip but never drawn

struct ControlSpec {
    Rect rect, srcNormal, srcHover, srcPressed;
    uint8_t sheet, state;
    int tooltipLine;   // -1 none
};

// Fills the window's first `count` controls (id = index) from the table; a line the text script does
// not have leaves the tooltip empty.
void FillControls(CUIWindow& window, const ControlSpec* table, size_t count);
