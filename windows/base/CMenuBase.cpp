/*
 * Serves the windows with shared icon drawing and drag state. The icon methods turn an id into a
 * table record, then its icon number into a bank entry, and DrawIcon puts that on the surface. A
 * drag runs from BeginDrag through SetDragTarget to CancelDrag; the upgrade drag has its own
 * fields, and SaveDrag keeps a copy of source and target that outlives CancelDrag.
 */
#include "windows/base/CMenuBase.h"

#include <algorithm>

#include "data/CTableMgr.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/Surface.h"
#include "windows/base/CMouseCursor.h"

void CMenuBase::DrawIcon(std::vector<Image16>* bank, uint16_t iconNumber, int32_t x, int32_t y, Surface* surface) {
    // Icon numbers count from 1, so number 1 is bank entry 0 and 0 means no icon.
    Image16* icon = iconNumber == 0 ? nullptr : Icon(bank, uint16_t(iconNumber - 1));
    if (!icon || !icon->pixels) return;
    Image16 target;
    if (!GetSurfaceImage(&target, surface)) return;
    // The icon is cut to the surface: a slot near an edge shows the part that fits.
    int64_t x0 = x < 0 ? -int64_t(x) : 0, y0 = y < 0 ? -int64_t(y) : 0;
    // The range is in icon pixels, its end excluded: a 32-wide icon at x = -5 shows columns 5 to
    // 31 from the surface's left edge, and at x = 790 on an 800-wide surface columns 0 to 9. The
    // 64-bit values keep the subtractions from overflowing.
    int64_t x1 = std::min<int64_t>(icon->width, int64_t(target.width) - x);
    int64_t y1 = std::min<int64_t>(icon->height, int64_t(target.height) - y);
    if (x0 < x1 && y0 < y1)
        BlitImage16(icon, uint16_t(x0), uint16_t(y0), uint16_t(x1), uint16_t(y1), &target, int32_t(x + x0),
                    int32_t(y + y0), 1);
    // Reached even when nothing fits, to undo the lock that came with a successful
    // GetSurfaceImage.
    surface->Unlock();
}

void CMenuBase::DrawSkillIcon(uint16_t moogongId, int32_t x, int32_t y, Surface* surface) {
    // Ids also count from 1: id 5 looks up 4, and 0 is stopped before the subtraction.
    const MoogongSkillRecord* skill = moogongId ? TableMgr.GetMoogongSkill(moogongId - 1) : nullptr;
    if (skill) DrawIcon(skillIcons.get(), skill->iconNumber, x, y, surface);
}

void CMenuBase::DrawItemIcon(uint16_t itemId, int32_t x, int32_t y, Surface* surface) {
    const ItemRecord* item = itemId ? TableMgr.FindItem(itemId - 1) : nullptr;
    if (item) DrawIcon(itemIcons.get(), item->iconNumber, x, y, surface);
}

void CMenuBase::DrawItemFullIcon(uint16_t itemId, int32_t x, int32_t y, Surface* surface) {
    const ItemRecord* item = itemId ? TableMgr.FindItem(itemId - 1) : nullptr;
    if (item) DrawIcon(itemFullIcons.get(), item->iconNumber, x, y, surface);
}

void CMenuBase::SetPointerOverUi(bool over) {
    if (cursor) cursor->overWindow = over ? 2 : 1;
}

void CMenuBase::RequestOptionsAndQuickSlots() {
    ByteWriter request;
    request.U16(packet::kOptionsAndQuickSlots);
    NetClient.Send(request);
}

void CMenuBase::ToggleSortOrder(uint8_t* order) {
    if (!order) return;
    // Only 1 and 2 swap; another value is left alone.
    if (*order == 1) *order = 2;
    else if (*order == 2) *order = 1;
}

void CMenuBase::CopyItemOptions(ItemSlot* destination, const ItemSlot* source) {
    if (!destination || !source) return;
    destination->optionLevel = source->optionLevel;
    destination->optionType = source->optionType;
    destination->upgradeCount = source->upgradeCount;
}

bool CMenuBase::BeginDrag(uint8_t window, uint8_t control) {
    // A drag in progress is kept: a second caller gets false and its source is not recorded.
    if (dragActive) return false;
    dragSourceWindow = window;
    dragSourceControl = control;
    dragActive = 1;
    return true;
}

void CMenuBase::SetDragTarget(uint8_t window, uint8_t control) {
    if (!dragActive) return;
    dragTargetWindow = window;
    dragTargetControl = control;
}

void CMenuBase::CancelDrag() {
    // The saved copy and the upgrade drag are left as they are.
    dragActive = 0;
    dragSourceWindow = dragSourceControl = dragTargetWindow = dragTargetControl = 0;
    if (cursor) cursor->dragIcon = 0;
}

bool CMenuBase::BeginUpgradeDrag(uint8_t window, uint8_t control) {
    if (upgradeDragActive) return false;
    upgradeSourceWindow = window;
    upgradeSourceControl = control;
    upgradeDragActive = 1;
    return true;
}

void CMenuBase::SetUpgradeDragTarget(uint8_t window, uint8_t control) {
    if (!upgradeDragActive) return;
    upgradeTargetWindow = window;
    upgradeTargetControl = control;
}

void CMenuBase::SaveDrag() {
    savedSourceWindow = dragSourceWindow;
    savedSourceControl = dragSourceControl;
    savedTargetWindow = dragTargetWindow;
    savedTargetControl = dragTargetControl;
}

void CMenuBase::ClearSavedDrag() { savedSourceWindow = savedSourceControl = savedTargetWindow = savedTargetControl = 0; }
