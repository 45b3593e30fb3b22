/*
 * Draws the frame, two gauges and two numbers straight from the local player's record on every
 * draw, so nothing here has to be told of a change. Create gives each control its look, and Draw
 * addresses the controls by the same constants. Mouse and key input is also handed on to the
 * active martial-skill panel, which SetMenus must have made reachable.
 */
#include "windows/items/CGaugePanel.h"

#include "gfx/BackBufferDraw.h"
#include "windows/items/CItemMenus.h"
#include "world/CMyCharacter.h"

namespace {

constexpr uint8_t kExperienceControl = 0, kEnergyControl = 1, kHealthControl = 2, kStaminaControl = 3;

// Pieces at the right half of image 5, clear of the label sheet the world overlay keeps on its left.
std::array<ImagePiece, CGaugePanel::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CGaugePanel::kPieceCount> t{};
    t[0] = {0, {320, 0, 402, 57}};
    t[1] = {0, {320, 60, 381, 67}};
    t[2] = {0, {320, 70, 381, 77}};
    // Ten digits, 7 wide at a pitch of 8: the digit 2 is piece 5 at x 336 to 343.
    for (int p = 3; p <= 12; ++p) t[size_t(p)] = {0, {320 + 8 * (p - 3), 80, 327 + 8 * (p - 3), 88}};
    t[13] = {0, {320, 90, 321, 91}};
    return t;
}

}  // namespace

const std::array<ImagePiece, CGaugePanel::kPieceCount>& CGaugePanel::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CGaugePanel::kControlCount>& CGaugePanel::ControlRects() {
    static const std::array<Rect, kControlCount> rects = {
        {{563, 416, 624, 423}, {563, 430, 624, 437}, {592, 447, 628, 455}, {592, 458, 628, 466}}};
    return rects;
}

CGaugePanel::CGaugePanel() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CGaugePanel::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    for (uint8_t i = 0; i < kControlCount; ++i) {
        SetControlKind(i, 4);
        // The number controls get look 0, as Draw prints digits there instead of a gauge.
        const uint16_t gauge = i == kExperienceControl ? 1 : i == kEnergyControl ? 2 : 0;
        SetLooks(i, gauge, gauge, gauge);
        SetTooltipLine(i, i >= kHealthControl ? 212 : 0);
    }
    rect = {552, 415, 634, 472};
    AlignRight();
    AlignBottom();
    return f;
}

void CGaugePanel::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    if (manager) itemMenus->activeMoogongPanel.UpdateDurabilityWarnings();
}

void CGaugePanel::OnKeyDown(uint32_t virtualKey) {
    // That panel's handler has an empty body, so a key does nothing here.
    if (manager) itemMenus->activeMoogongPanel.OnKeyDown(virtualKey);
}

void CGaugePanel::Draw() {
    if (pieces && sheets[0]) BltFastToBackBuffer(rect.left, rect.top, sheets[0], &pieces[0].rect, kBltFastKeyedWait);
    const CMyCharacter* player = LocalPlayer.get();
    if (!player || !controls) return;
    const CharacterRecord& r = player->record;
    int64_t maximum = 0, current = 0;
    ExperienceGauge(r, &maximum, &current);
    DrawControlGauge64(*this, maximum, current, kExperienceControl);
    DrawControlGauge64(*this, r.energyMax, r.energy, kEnergyControl);
    // A negative value is shown as 0, since -1 cast to unsigned would print as 4294967295.
    DrawNumber(controls[kHealthControl].rect, uint32_t(r.hp < 0 ? 0 : r.hp), kFirstDigitPiece, 1);
    DrawNumber(controls[kStaminaControl].rect, uint32_t(r.stamina < 0 ? 0 : r.stamina), kFirstDigitPiece, 1);
}
