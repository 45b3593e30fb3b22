#pragma once
// Steps of a window's mouse pass that the item windows share.
#include <cstdint>

#include "ui/CUIWindow.h"

// The pass every item window makes after the base OnMouse: with no box open, the base routes the
// pass's control event; then a release inside the window ends an active drag.
void OfferControlMouse(CUIWindow& w, bool doubleClicks);
// A drag of a martial skill from the window's control, the skill's icon at the cursor; false when
// there is no skill or a drag is already under way.
bool BeginSkillDrag(CUIWindow& w, uint8_t windowId, uint8_t control, uint16_t skill);
