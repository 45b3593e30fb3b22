/*
 * Shows the player's level, gauges and two active skill slots, and lets skills be dropped on or
 * cleared from those slots. A drop reads the skill's position from the source window,
 * PutActiveMoogong checks it against type and action, and an accepted one is stored in the local
 * player's record before the server is told. Each mouse pass also refreshes the worn-equipment
 * warnings and the toggle buttons from the player's state, so Draw finds the right pieces already
 * set. Most of the work reads LocalPlayer afresh and does nothing when there is none.
 */
#include "windows/items/CActiveMoogongPanel.h"

#include <cstring>
#include <limits>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/items/CItemMenus.h"
#include "windows/items/WindowParts.h"
#include "world/CMyCharacter.h"

// One flag for each watched equipment slot, set while its warning shows, so the notice line
// appears once per wearing-out and not on every mouse pass.
std::array<uint8_t, 4> DurabilityWarned{};

namespace {

constexpr uint8_t kLevelControl = 5, kExperienceControl = 6, kHealthControl = 8,
                  kEnergyControl = 9, kStaminaControl = 10;
constexpr uint8_t kLevelDigits = 20;
constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr uint32_t kKeyG = 'G';
constexpr float kWornFraction = 0.2f;
constexpr uint8_t kAttacking = 3, kSkillAttacking = 16;
constexpr uint8_t kSpecialFirstType = 15;
constexpr uint8_t kFirstSpecialPosition = 14;   // special slot 13 + 1

// The three piece numbers index the table from BuildPieces. A control with the same number three
// times does not change its look under the mouse.
struct ControlSpec {
    Rect rect;
    uint8_t normal, hover, pressed, kind;
    int tooltip;
};

// Pieces 0..34 shelved on image 0 below the quick-slot bar's background.
std::array<ImagePiece, CActiveMoogongPanel::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CActiveMoogongPanel::kPieceCount> t{};
    t[0] = {0, {100, 0, 282, 149}};
    struct Size { int first, last, w, h; };
    // Each entry gives a run of equal-sized pieces: first and last number, width and height. The
    // order and sizes fix where every later piece lies, so a changed size moves those after it and
    // the image must match.
    constexpr Size kSizes[] = {{1, 2, 14, 14},   {3, 14, 29, 29}, {15, 15, 103, 6}, {16, 18, 63, 5},
                               {19, 19, 1, 1},   {20, 29, 7, 12}, {30, 30, 4, 4},   {31, 31, 16, 15},
                               {32, 32, 22, 20}, {33, 33, 17, 24}, {34, 34, 30, 38}};
    int32_t x = 290, y = 0, row = 0;
    for (const Size& s : kSizes)
        for (int p = s.first; p <= s.last; ++p) {
            // Wraps to a new shelf when the piece would pass x 640. Pieces 1 and 2 start at 290
            // and 305, pieces 3 to 12 at 320 to 590; piece 13 would end at 649, so it goes to 290,
            // 30.
            if (x + s.w > 640) { x = 290; y += row; row = 0; }
            t[size_t(p)] = {0, {x, y, x + s.w, y + s.h}};
            x += s.w + 1;
            // The shelf is as high as its tallest piece plus a gap of one pixel, here 29 + 1 = 30
            // for the first.
            if (s.h + 1 > row) row = s.h + 1;
        }
    return t;
}

// A row's place is its control number, so the rows must keep the order of the control constants.
const std::array<ControlSpec, CActiveMoogongPanel::kControlCount>& Specs() {
    static const std::array<ControlSpec, CActiveMoogongPanel::kControlCount> specs = {{
        {{626, 351, 640, 365}, 30, 1, 2, 0, 207},
        {{488, 409, 517, 438}, 1, 1, 1, 2, 208},   // slot value 1
        {{523, 409, 552, 438}, 2, 2, 2, 2, 209},   // slot value 2
        {{512, 446, 541, 475}, 3, 4, 5, 0, 210},
        {{477, 446, 506, 475}, 12, 13, 14, 0, 211},
        {{593, 372, 629, 384}, 0, 0, 0, 4, 212},
        {{513, 362, 616, 368}, 15, 15, 15, 4, 213},
        {{495, 374, 558, 379}, 0, 0, 0, 4, 214},
        {{495, 374, 558, 379}, 16, 16, 16, 4, 214},
        {{495, 385, 558, 390}, 17, 17, 17, 4, 215},
        {{495, 396, 558, 401}, 18, 18, 18, 4, 216},
        {{598, 389, 614, 404}, 30, 30, 30, 5, 217},
        {{597, 401, 619, 421}, 30, 30, 30, 5, 217},
        {{596, 418, 613, 442}, 30, 30, 30, 5, 217},
        {{567, 393, 597, 431}, 30, 30, 30, 5, 218},
    }};
    return specs;
}

const MoogongSkillRecord* SkillRecordAt(const CharacterRecord& r, uint8_t position) {
    // Zero means an empty position; other skill numbers start at 1, one above their table row.
    const uint16_t skill = r.MoogongAt(position);
    return skill ? TableMgr.GetMoogongSkill(int(skill) - 1) : nullptr;
}

}  // namespace

const std::array<ImagePiece, CActiveMoogongPanel::kPieceCount>& CActiveMoogongPanel::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CActiveMoogongPanel::kControlCount>& CActiveMoogongPanel::ControlRects() {
    // Taken from Specs once, so the rectangles given out cannot drift from those Create uses.
    static const std::array<Rect, kControlCount> rects = [] {
        std::array<Rect, kControlCount> r{};
        for (size_t i = 0; i < r.size(); ++i) r[i] = Specs()[i].rect;
        return r;
    }();
    return rects;
}

// ---------------------------------------------------------------------------------------------
// The active slots.

void SetActiveMoogong(uint8_t position, uint8_t slot) {
    CMyCharacter* player = LocalPlayer.get();
    if (!player || slot > 1) return;
    (slot == 0 ? player->record.activeMoogongSlot : player->record.stanceMoogongSlot) = position;
    // The stance follows from the record, so it is worked out again after the slot has changed;
    // doing it earlier would keep the old stance.
    player->stance = player->GetStanceMoogongType();
}

void SendActiveMoogong(uint8_t position) {
    ByteWriter payload;
    // The message holds a 16-bit type and the position byte. It does not say which slot was
    // filled.
    payload.U16(packet::kActiveMoogong);
    payload.U8(position);
    NetClient.Send(payload);
}

uint32_t IsMoogongSwitchBlocked() {
    const CMyCharacter* player = LocalPlayer.get();
    // Only an attack skill of type 15 or higher can block a switch; with a lower type the answer
    // is 0 even in the middle of an attack.
    if (!player || player->GetMoogongType(0) < kSpecialFirstType) return 0;
    const uint32_t a = player->action;
    // Blocked once the animation has moved past its start or during either attack action.
    // Otherwise a target together with action 1, 2 or 5 blocks as well.
    if (player->animFrame >= 1.0f || player->shownFrame >= 1 || a == kAttacking || a == kSkillAttacking) return 1;
    return player->targetId != -1 && (a == 1 || a == 2 || a == 5) ? 1 : 0;
}

bool PutActiveMoogong(uint8_t position, uint8_t slot, bool special) {
    const CMyCharacter* player = LocalPlayer.get();
    if (!player || slot > 1) return false;
    const MoogongSkillRecord* skill = SkillRecordAt(player->record, position);
    if (!skill) return false;
    const uint8_t type = skill->type;
    const uint32_t action = player->action;
    // For the attack slot, ordinary skills of type 8 or 9 are refused, and special ones need type
    // 15 or higher. An attack under way refuses a special skill, and also an ordinary one that
    // would replace a skill above type 14.
    if (slot == 0) {
        if (!special && (type == 8 || type == 9)) return false;
        if (!special && player->GetMoogongType(0) > 14 && action == kAttacking) return false;
        if (special && (type <= 14 || action == kAttacking)) return false;
    } else {
        // The stance slot takes ordinary types 8 and 9 and special types 9 to 14. A special skill
        // of type 12 therefore passes the type check here but fails it for the attack slot.
        if (!special && type != 8 && type != 9) return false;
        if (special && (type < 9 || type > 14)) return false;
        // This looks at the stance skill being replaced, not at the new one.
        if (player->GetMoogongType(1) == 14 && action == kAttacking) return false;
        if (action == 8 || action == 13 || action == 14) return false;
    }
    // The record changes at once, without waiting for an answer from the server.
    SetActiveMoogong(position, slot);
    SendActiveMoogong(position);
    return true;
}

void ExperienceGauge(const CharacterRecord& record, int64_t* maximum, int64_t* current) {
    const uint32_t* top = TableMgr.GetLevel(record.level);
    const uint32_t* base = record.level == 0 ? nullptr : TableMgr.GetLevel(record.level - 1);
    // The table holds running totals, so a level's share is the difference of two rows. With
    // totals 1000 and 1500 and 1200 experience, the maximum is 500 and the current value 200.
    // Signed 64-bit values keep the subtraction from wrapping. A missing top row counts as 0, and
    // the gauge is not drawn if the maximum is then zero or less.
    const int64_t from = base ? int64_t(*base) : 0, to = top ? int64_t(*top) : 0;
    if (maximum) *maximum = to - from;
    if (current) *current = int64_t(record.experience) - from;
}

void DrawControlGauge64(CUIWindow& window, int64_t maximum, int64_t current, uint8_t control) {
    if (maximum <= 0) return;
    if (current < 0) current = 0;
    if (current > maximum) current = maximum;   // a full bar at most
    // Both values are halved together until the maximum fits 32 bits, which keeps their ratio:
    // 3,000,000,000 of 6,000,000,000 becomes 750,000,000 of 1,500,000,000. Since current was
    // limited to maximum first, it fits too.
    while (maximum > std::numeric_limits<int32_t>::max()) {
        maximum >>= 1;
        current >>= 1;
    }
    window.DrawControlGauge(int32_t(maximum), int32_t(current), control);
}

// ---------------------------------------------------------------------------------------------
// The window.

CActiveMoogongPanel::CActiveMoogongPanel() {
    openId = kId;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CActiveMoogongPanel::Create() {
    platform::text::Font f = CUIWindow::Create();
    UseGameMenuSheet(0, kSheetImage);
    CopyPieces(PieceTable().data());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            const ControlSpec& s = Specs()[i];
            UIControl& c = controls[i];
            c.id = i;
            c.rect = s.rect;
            c.pieceNormal = s.normal;
            c.pieceHover = s.hover;
            c.piecePressed = s.pressed;
            c.kind = s.kind;
            c.state = kControlNormal;
            SetTooltipLine(i, s.tooltip);
        }
    // 182 by 149 pixels, the size of background piece 0; the two align calls then place the
    // window.
    rect = {458, 331, 640, 480};
    AlignRight();
    AlignBottom();
    return f;
}

void CActiveMoogongPanel::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    OfferControlMouse(*this, true);
    // Both updates run on every mouse pass, so changes made elsewhere, by a key or by wear, also
    // reach the panel.
    UpdateDurabilityWarnings();
    UpdateToggleLooks();
}

void CActiveMoogongPanel::UpdateToggleLooks() {
    const CMyCharacter* player = LocalPlayer.get();
    if (!player || !controls) return;
    // Each look is three pieces in a row for normal, hover and pressed. Combat mode uses 9 to 11
    // when on and 3 to 5 when off; running uses 6 to 8, walking 12 to 14.
    const uint8_t combat = player->combatMode ? 9 : 3, run = player->runFlag ? 6 : 12;
    SetPieceNormal(kCombatControl, combat);
    SetPieceHover(kCombatControl, uint8_t(combat + 1));
    SetPiecePressed(kCombatControl, uint8_t(combat + 2));
    SetPieceNormal(kRunControl, run);
    SetPieceHover(kRunControl, uint8_t(run + 1));
    SetPiecePressed(kRunControl, uint8_t(run + 2));
}

void CActiveMoogongPanel::UpdateDurabilityWarnings() {
    const CMyCharacter* player = LocalPlayer.get();
    if (!player || !controls) return;
    for (size_t k = 0; k < DurabilityWarned.size(); ++k) {
        const uint8_t control = uint8_t(kFirstWarningControl + k);
        const ItemSlot& item = player->record.equipment[kWatchedSlots[k]];
        const ItemRecord* r = item.itemId ? TableMgr.FindItem(int(item.itemId) - 1) : nullptr;
        // An item the table does not know has no maximum to be worn against.
        const bool worn = r && float(item.durability) < kWornFraction * float(r->maxDurability);
        // Clearing the flag arms the notice again, so an item that is repaired or swapped and
        // later wears down is announced once more. With a maximum of 100, durability 19 warns and
        // 21 does not.
        if (!worn) {
            SetPieceNormal(control, kEmptyPiece);
            SetControlKind(control, kHiddenKind);
            DurabilityWarned[k] = 0;
            continue;
        }
        if (!DurabilityWarned[k] && manager && manager->scene)
            manager->scene->ShowNoticeLine(kFirstWarningLine + int(k));
        const uint8_t piece = uint8_t(kFirstWarningPiece + k);
        SetPieceNormal(control, piece);
        SetPieceHover(control, piece);
        SetPiecePressed(control, piece);
        SetControlKind(control, 0);
        DurabilityWarned[k] = 1;
    }
}

void CActiveMoogongPanel::DropOnSlot(uint8_t activeSlot) {
    // The drag's source is read before CancelDrag ends it, and a drag from any other window is
    // dropped without effect.
    if (!manager || !manager->dragActive) return;
    const uint8_t window = manager->dragSourceWindow, control = manager->dragSourceControl;
    if (window == CMoogongMenu::kId) {
        const uint16_t v = itemMenus->moogongMenu.GetSlotValue(control);
        if (v >= 1 && v < kFirstSpecialPosition) PutActiveMoogong(uint8_t(v), activeSlot, false);
    } else if (window == CMoogongExMenu::kId) {
        const uint16_t v = itemMenus->moogongExMenu.GetSlotValue(control);
        // The second window counts its slots from 1, while the record keeps them after the 13
        // ordinary positions: slot 2 becomes position 14 - 1 + 2 = 15.
        if (v >= 1 && v <= 4) PutActiveMoogong(uint8_t(kFirstSpecialPosition - 1 + v), activeSlot, true);
    }
    manager->CancelDrag();   // refused or not
}

void CActiveMoogongPanel::OnControlClick(uint8_t control) {
    if (!controls || control >= controlCount || controls[control].state != kControlClicked) return;
    switch (control) {
    case kHideControl:
        // Hiding swaps this panel for the gauge panel.
        openId = 0;
        if (manager) itemMenus->gaugePanel.openId = CGaugePanel::kId;
        break;
    case kAttackSlotControl: DropOnSlot(0); break;
    case kStanceSlotControl: DropOnSlot(1); break;
    case kCombatControl:
        if (LocalPlayer) LocalPlayer->ToggleCombatMode();
        break;
    case kRunControl:
        if (LocalPlayer) LocalPlayer->ToggleRun();
        break;
    default: break;
    }
}

void CActiveMoogongPanel::OnControlDown(uint8_t control) {
    const CMyCharacter* player = LocalPlayer.get();
    if (!player || !manager) return;
    // Position 0 remains for any other control, and for the attack slot while switching is
    // blocked.
    uint8_t position = 0;
    if (control == kAttackSlotControl && !IsMoogongSwitchBlocked()) position = player->record.activeMoogongSlot;
    else if (control == kStanceSlotControl) position = player->record.stanceMoogongSlot;
    BeginSkillDrag(*this, kId, control, player->record.MoogongAt(position));
}

void CActiveMoogongPanel::OnControlDoubleClick(uint8_t control) {
    if (!manager) return;
    // Any drag begun by the presses of the double click is ended before the slot is emptied.
    manager->CancelDrag();
    if (control == kStanceSlotControl) {
        // The stance slot is cleared locally and on the server; the attack slot goes through the G
        // key's handling instead and respects the switching block.
        ClearActiveMoogong(1);
        SendClearActiveMoogong(1);
    } else if (control == kAttackSlotControl && !IsMoogongSwitchBlocked()) {
        manager->MenuBar()->OnKeyDown(kKeyG);   // the key's own rule empties the attack slot
    }
}

void CActiveMoogongPanel::Draw() {
    // The background goes first because the base class then draws the controls over it.
    if (pieces && sheets[0]) BltFastToBackBuffer(rect.left, rect.top, sheets[0], &pieces[0].rect, kBltFastKeyedWait);
    CUIWindow::Draw();
    if (!controls) return;
    // The range test keeps a hover value that names no control from indexing the array.
    if (manager && hovered < controlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    const CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    const CharacterRecord& r = player->record;
    if (manager) {
        const uint8_t active[2] = {r.activeMoogongSlot, r.stanceMoogongSlot};
        for (int k = 0; k < 2; ++k)
            if (uint16_t skill = r.MoogongAt(active[k])) {
                // The two slot controls must stay next to each other, attack first, since k is
                // added to the attack slot's number.
                const Rect& at = controls[kAttackSlotControl + k].rect;
                manager->DrawSkillIcon(skill, at.left, at.top, BackBuffer);
            }
    }
    DrawNumber(controls[kLevelControl].rect, r.level, kLevelDigits, 1);
    int64_t maximum = 0, current = 0;
    ExperienceGauge(r, &maximum, &current);
    DrawControlGauge64(*this, maximum, current, kExperienceControl);
    // A maximum of zero leaves its bar undrawn, so no division by it can arise.
    DrawControlGauge64(*this, r.hpMax, r.hp, kHealthControl);
    DrawControlGauge64(*this, r.energyMax, r.energy, kEnergyControl);
    DrawControlGauge64(*this, r.staminaMax, r.stamina, kStaminaControl);
}
