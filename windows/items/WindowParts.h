#pragma once
// Steps of a window's Create and of its mouse pass that the item windows share.
#include <cstddef>
#include <initializer_list>

#include "ui/CUIWindow.h"

// Sheet k := game-menu image k of the list, keyed with colour 0; a missing image leaves it null.
void LoadSheets(CUIWindow& w, std::initializer_list<int> gameMenuImages);
// The window's pieces from its table (as many as both hold).
void CopyPieces(CUIWindow& w, const ImagePiece* table, size_t count);
// The tooltip of a text-script line, cut to the field; empty for line 0 or without the script.
void CopyTooltip(UIControl& c, int textLine);
// The pass every item window makes after the base OnMouse: with a hovered control, no box open and
// no request pending, a double click (when the window takes them), else a release, else a press goes
// to the control; then a release inside the window ends an active drag.
void OfferControlMouse(CUIWindow& w, bool doubleClicks);
