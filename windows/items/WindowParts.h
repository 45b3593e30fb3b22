#pragma once
// Steps of a window's Create and of its mouse pass that the item windows share.
#include <cstdint>

#include "ui/CUIWindow.h"

// The tooltip of a text-script line, cut to the field; empty for line 0 or without the script.
void CopyTooltip(UIControl& c, int textLine);
// The pass every item window makes after the base OnMouse: with a hovered control, no box open and
// no request pending, a double click (when the window takes them), else a release, else a press goes
// to the control; then a release inside the window ends an active drag.
void OfferControlMouse(CUIWindow& w, bool doubleClicks);
// A drag of a martial skill from the window's control, the skill's icon at the cursor; false when
// there is no skill or a drag is already under way.
bool BeginSkillDrag(CUIWindow& w, uint8_t windowId, uint8_t control, uint16_t skill);
// The martial-skill windows' hover: no control hovered closes the information box; a hovered
// control shows its help line and, when it shows a skill, the box with it.
void ShowHoveredMoogong(CUIWindow& w, uint16_t hoveredSkill, uint8_t viewKind);
