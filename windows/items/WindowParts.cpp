/*
 * Shared mouse steps of the item windows: routing control events, ending a drag on release and
 * starting a skill drag.
 */
#include "windows/items/WindowParts.h"

#include "windows/base/CMenuBase.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CMsgBoxBase.h"

void OfferControlMouse(CUIWindow& w, bool doubleClicks) {
    if (ModalKind == kModalNone) w.RouteControlEvent(doubleClicks);
    if (w.manager && w.manager->dragActive && w.IsLeftReleasedInside()) w.manager->CancelDrag();
}

bool BeginSkillDrag(CUIWindow& w, uint8_t windowId, uint8_t control, uint16_t skill) {
    // The icon is set only once BeginDrag accepts, so a refused drag changes nothing at the
    // cursor.
    if (!w.manager || skill == 0 || !w.manager->BeginDrag(windowId, control)) return false;
    if (w.manager->cursor) w.manager->cursor->SetDragIcon(skill);
    return true;
}
