/*
 * Shows the three character slots' menu: the sliding info panel, the button tray and the dialogs
 * for quitting, deleting and messages. Mouse clicks and keys both end up in OnControlClick, which
 * fills an empty slot for creation, turns the carousel, opens a dialog or starts the game. The
 * slots and previews belong to the scene and are reached through SelectedSlot, while ModalKind
 * says which dialog gets the mouse and is drawn. A delete reply comes back through OnDeleteReply,
 * which empties the slot that was asked for.
 */
#include "scenes/CCharSelectMenu.h"

#include <cmath>
#include <cstring>
#include <string>

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "platform/Input.h"
#include "platform/RegistryAccess.h"
#include "scenes/CCharCreateMenu.h"
#include "scenes/CSelectScene.h"
#include "scenes/ControlTable.h"
#include "scenes/GameState.h"
#include "world/CMyCharacter.h"
#include "world/DerivedStats.h"

float SelectPanelAngle = 90.0f;

namespace {

constexpr float kRestAngle = 90.0f, kEndAngle = 270.0f;
// The panel's x is the cosine of the angle times this: 0 at 90 degrees, -192 at 180 and 0 again at
// 270, so it slides out to the left and returns.
constexpr float kPanelTravel = 192.0f;
constexpr uint8_t kDeleteCheckKind = 2;
constexpr int32_t kTurnDirection = 6;
// 20 steps of 6 make 120, the same angle CCharCreateMenu::ReturnToSelect puts between two slots,
// so these values belong together.
constexpr uint8_t kTurnSteps = 20;
constexpr uint8_t kMessageStartEmpty = 6, kMessageDeleted = 3, kMessageRefused = 2, kMessageOtherRefusal = 4;
constexpr uint8_t kReasonNameTaken = 3;

// Buttons 0..5 (state 1): an empty normal look is part of the tray. Rows 6..19 (state 0): hit-tested
// only, for their tooltips; the top-left of srcNormal is where the row's value goes.
const ControlSpec kControls[] = {
    {{48, 385, 132, 400}, {48, 385, 132, 400}, {504, 330, 588, 345}, {507, 427, 591, 442}, 0, kControlNormal, 386},
    {{48, 339, 132, 354}, {48, 339, 132, 354}, {504, 298, 588, 313}, {507, 395, 591, 410}, 0, kControlNormal, 385},
    {{48, 355, 132, 370}, {48, 355, 132, 370}, {504, 314, 588, 329}, {507, 411, 591, 426}, 0, kControlNormal, 384},
    {{374, 415, 391, 432}, {}, {272, 244, 289, 261}, {272, 262, 289, 279}, 0, kControlNormal, 387},
    {{396, 413, 444, 434}, {}, {387, 298, 435, 319}, {387, 320, 435, 341}, 0, kControlNormal, 388},
    {{448, 415, 465, 432}, {}, {290, 244, 307, 261}, {290, 262, 307, 279}, 0, kControlNormal, 387},
    {{24, 160, 153, 171}, {54, 160, 153, 171}, {}, {}, kRowSheet, kControlDisabled, 188},
    {{24, 175, 153, 186}, {54, 175, 153, 186}, {}, {}, kRowSheet, kControlDisabled, 189},
    {{24, 190, 96, 201}, {54, 190, 96, 201}, {}, {}, kRowSheet, kControlDisabled, 192},
    {{107, 190, 153, 201}, {107, 190, 153, 201}, {}, {}, kRowSheet, kControlDisabled, 193},
    {{24, 205, 96, 216}, {54, 205, 96, 216}, {}, {}, kRowSheet, kControlDisabled, 194},
    {{107, 205, 153, 216}, {107, 205, 153, 216}, {}, {}, kRowSheet, kControlDisabled, 195},
    {{24, 246, 153, 257}, {54, 246, 153, 257}, {}, {}, kRowSheet, kControlDisabled, 196},
    {{24, 261, 153, 272}, {54, 261, 153, 272}, {}, {}, kRowSheet, kControlDisabled, 200},
    {{24, 276, 153, 287}, {54, 276, 153, 287}, {}, {}, kRowSheet, kControlDisabled, 198},
    {{24, 291, 153, 302}, {54, 291, 153, 302}, {}, {}, kRowSheet, kControlDisabled, 201},
    {{24, 306, 153, 317}, {54, 306, 153, 317}, {}, {}, kRowSheet, kControlDisabled, 392},
    {{24, 115, 153, 126}, {54, 115, 153, 126}, {}, {}, kRowSheet, kControlDisabled, 389},
    {{24, 130, 153, 141}, {24, 130, 153, 141}, {}, {}, kRowSheet, kControlDisabled, 186},
    {{24, 145, 153, 156}, {54, 145, 153, 156}, {}, {}, kRowSheet, kControlDisabled, 187},
};
// First of ten consecutive rows, 7 to 16, that DrawInfoPanel fills in the order of its values
// array.
constexpr uint8_t kLevelRow = 7;

struct FameTierSpec {
    uint32_t from;
    uint32_t colour;   // 0x00BBGGRR
};

// The thresholds have to rise, because FameTier keeps the last one that fits. The index also picks
// the title image, so rows cannot be reordered on their own.
const FameTierSpec kFameTiers[CCharSelectMenu::kFameTierCount] = {
    {0u, 0xFFFFFF},         {993u, 0xC4F011},       {11063u, 0xFFC689},     {80373u, 0xF59811},
    {320008u, 0xE664FA},    {1001348u, 0x18CA11},   {14132968u, 0x1CABED},  {22703119u, 0x58E4F8},
    {39414931u, 0x80C8F0},  {101502056u, 0x1CABED}, {188888956u, 0x2ACB24}, {323140256u, 0xE5C4A0},
    {518607956u, 0x80C8F0}, {775802843u, 0x58E4F8},
};
constexpr int32_t kFameTitleTop = 318, kFameTitleStep = 11;
constexpr uint32_t kPkColour = 0x0000FF;
constexpr uint32_t kTooltipColour = 0xDFF2FF;
constexpr int32_t kNameBoxWidth = 100;

}  // namespace

CCharSelectMenu::CCharSelectMenu() {
    controlCount = uint8_t(std::size(kControls));
    ModalKind = kModalNone;
}

CCharSelectMenu::~CCharSelectMenu() { Release(); }

CSelectScene* CCharSelectMenu::Scene() const { return static_cast<CSelectScene*>(owner); }

platform::text::Font CCharSelectMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    sheets[0] = ResourceCache.GetExternMenuImage(4);
    digitSheet = ResourceCache.GetExternMenuImage(5);
    if (sheets[0]) SetSurfaceColorKey(sheets[0], 0);
    if (digitSheet) SetSurfaceColorKey(digitSheet, 0);
    FillControls(*this, kControls, std::size(kControls));
    confirmDialog.Create();
    // The dialog gets this menu as its CDeleteTarget base, and the cast picks that part of the
    // object.
    confirmDialog.SetOwner(static_cast<CDeleteTarget*>(this));
    messageDialog.Create();
    deleteCheckBox.Create();
    trayRect = {304, 150, 422, 177};
    focus = kStart;
    return f;
}

void CCharSelectMenu::Release() {
    CUIWindow::Release();
    confirmDialog.Release();
    messageDialog.Release();
    deleteCheckBox.Release();
}

void CCharSelectMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // Tested after the base call, which updates what is hovered, and only with no dialog open and
    // the panel at rest.
    if (hovered != kNoControl && ModalKind == kModalNone && sliding == 0) OnControlClick(hovered);
    if (sliding == 1) {
        // Half a second from 90 to 270 degrees whatever the frame rate.
        if (SelectPanelAngle >= kEndAngle) {
            SelectPanelAngle = kRestAngle;
            sliding = 0;
        } else {
            // At 60 frames a second this adds 6 degrees, so the 180 degrees take 30 frames.
            SelectPanelAngle += 2.0f * 180.0f / FramesPerSecond;
            if (SelectPanelAngle >= kEndAngle) {
                // 90 and 270 both put the panel at x = 0, but the angle has to go back to 90: left
                // at 270, the next slide would end on its first call.
                SelectPanelAngle = kRestAngle;
                sliding = 0;
            }
        }
        // Dialogs get no mouse input while the panel moves.
        return;
    }
    switch (ModalKind) {
    case kModalConfirm: confirmDialog.OnMouse(x, y, flags); break;
    case kModalText: messageDialog.OnMouse(x, y, flags); break;
    case kModalInput: deleteCheckBox.OnMouse(x, y, flags); break;
    default: break;
    }
}

void CCharSelectMenu::Draw() {
    Surface* sheet = panelSheet < 10 ? sheets[panelSheet] : nullptr;
    // The tray is drawn in both cases since it does not slide with the panel.
    BltFastToBackBuffer(363, 412, sheet, &trayRect, kBltFastKeyedWait);
    if (sliding) {
        // The clipped copy is the slide's own: kept in panelRect it would shift the panel at rest.
        int32_t x = int32_t(std::cos(SelectPanelAngle * 0.017453292f) * kPanelTravel), y = 0;
        Rect shown = panelRect;
        ClipRectToScreen(&x, &y, &shown);
        BltFastToBackBuffer(x, y, sheet, &shown, kBltFastKeyedWait);
    } else {
        BltFastToBackBuffer(0, 0, sheet, &panelRect, kBltFastKeyedWait);
        for (uint8_t i = 0; i < controlCount; ++i) DrawControl(i);
        CSelectScene* scene = Scene();
        // The details appear only for a filled slot and once openId says the list is there.
        if (scene && SelectedSlot >= 0 && SelectedSlot <= 2 && scene->slots[SelectedSlot].slotNumber != 0 &&
            openId == kListArrived)
            DrawInfoPanel(SelectedSlot);
        // The keyboard focus is drawn after the controls so that its look covers the button's
        // normal one.
        DrawFocusHighlight(focus);
        if (hovered < controlCount && controls && controls[hovered].tooltip[0])
            DrawTextToWorkSurface(mouseX + 22, mouseY + 24, controls[hovered].tooltip, kTooltipColour);
    }
    switch (ModalKind) {
    case kModalConfirm: confirmDialog.Draw(); break;
    case kModalText: messageDialog.Draw(); break;
    case kModalInput: deleteCheckBox.Draw(); break;
    default: break;
    }
}

void CCharSelectMenu::DrawInfoPanel(int8_t slot) {
    CSelectScene* scene = Scene();
    if (!scene || slot < 0 || slot > 2 || !controls) return;
    const CharacterRecord r = scene->slots[slot].record;
    const Rect& nameAt = controls[kNameRow].srcNormal;
    DrawNameByTier(r.Name().c_str(), r.pkValue, uint32_t(r.fame), nameAt.left, nameAt.top);
    DrawBodyTypeMark(r.bodyType);
    DrawSchoolLabel(r.school);
    DrawFameTitle(uint32_t(r.fame));
    // This order has to match the control rows from kLevelRow on: level goes to row 7 and the last
    // stat to row 16.
    const int32_t values[] = {r.level, r.hp, r.hpMax, r.energy, r.energyMax,
                              r.stats[0], r.stats[1], r.stats[2], r.stats[3], r.stats[4]};
    for (uint8_t k = 0; k < std::size(values); ++k) {
        const Rect& at = controls[kLevelRow + k].srcNormal;
        DrawDigits5(at.left, at.top, values[k]);   // a negative value shows 0
    }
}

// Returns the highest tier whose threshold is reached: fame 1000 gives tier 1, being at least 993
// but below 11063. Tier 0 starts at 0, so there is always a result.
uint8_t CCharSelectMenu::FameTier(uint32_t fame) {
    uint8_t tier = 0;
    for (uint8_t t = 1; t < kFameTierCount; ++t)
        if (kFameTiers[t].from <= fame) tier = t;
    return tier;
}

uint32_t CCharSelectMenu::FameColour(uint8_t tier) { return tier < kFameTierCount ? kFameTiers[tier].colour : 0; }

void CCharSelectMenu::DrawNameByTier(const char* name, int32_t pkValue, uint32_t fame, int32_t x, int32_t y) {
    // A positive pkValue overrides the fame colour with red.
    const uint32_t colour = pkValue > 0 ? kPkColour : FameColour(FameTier(fame));
    uint32_t background = 0;
    // The second colour is used as a background only when pkValue is exactly 0; a negative value
    // keeps the tier colour without one.
    const bool opaque = pkValue == 0 && FameSecondColor(fame, &background) != 0;
    DrawTextBoxCentered(x, y, name, kNameBoxWidth, colour, font, WorkSurface(), x, y, opaque ? &background : nullptr);
}

void CCharSelectMenu::DrawBodyTypeMark(uint8_t bodyType) {
    // The two marks sit at different places, x = 72 for body type 2 and x = 102 for anything else.
    if (bodyType == 2) {
        const Rect src{297, 315, 310, 333};
        BltFastToBackBuffer(72, 126, sheets[0], &src, kBltFastKeyedWait);
    } else {
        const Rect src{311, 315, 324, 333};
        BltFastToBackBuffer(102, 126, sheets[0], &src, kBltFastKeyedWait);
    }
}

void CCharSelectMenu::DrawSchoolLabel(uint8_t school) {
    // The three labels lie 17 pixels apart in the image; a school other than 2 or 3 shows the
    // first.
    const Rect src = school == 3 ? Rect{217, 201, 249, 217} : school == 2 ? Rect{217, 184, 249, 200} : Rect{217, 167, 249, 183};
    BltFastToBackBuffer(75, 145, sheets[0], &src, kBltFastKeyedWait);
}

void CCharSelectMenu::DrawFameTitle(uint32_t fame) {
    // The titles are stacked 11 pixels apart in tier order, so tier 1 is cut from 329 to 339.
    const int32_t top = kFameTitleTop + kFameTitleStep * FameTier(fame);
    const Rect src{220, top, 274, top + 10};
    BltFastToBackBuffer(65, 161, sheets[0], &src, kBltFastKeyedWait);
}

void CCharSelectMenu::DrawFocusHighlight(uint8_t control) {
    if (control >= controlCount || !controls) return;
    const UIControl& c = controls[control];
    Surface* sheet = c.sheet < 10 ? sheets[c.sheet] : nullptr;
    // Reuses the control's hover look, so focus by keyboard and by mouse look alike.
    BltFastToBackBuffer(c.rect.left, c.rect.top, sheet, &c.srcHover, kBltFastKeyedWait);
}

void CCharSelectMenu::OnControlClick(uint8_t control) {
    // Only a control in the clicked state acts; hovering alone also leads here from OnMouse.
    if (control >= controlCount || !controls || controls[control].state != kControlClicked) return;
    CSelectScene* scene = Scene();
    if (!scene || SelectedSlot < 0 || SelectedSlot > 2) return;
    CharacterSlot& slot = scene->slots[SelectedSlot];
    switch (control) {
    case kQuit:
        confirmDialog.Show(CConfirmDialog::kQuitKind);
        break;
    case kCreate: {
        if (slot.slotNumber != 0) break;
        // The number counts from 1 because 0 means an empty slot. Setting it here is what lets
        // PrepareNewCharacter accept the slot later.
        slot.slotNumber = uint8_t(SelectedSlot + 1);
        CharacterRecord& r = slot.record;
        // Kind 1 is body type 1 with school 1, so these defaults have to agree with each other and
        // with the first stat row in CCharCreateMenu.
        CCharCreateMenu::DefaultLook(&r, 1);
        r.bodyType = 1;
        r.school = 1;
        r.stats = {12, 8, 8, 12, 15};
        scene->previews[SelectedSlot] = std::make_unique<CCharPreview>();
        // The model is built from the finished record, and the motion follows because it depends
        // on the kind and weapon style found by Build.
        scene->previews[SelectedSlot]->Build(r, 1);
        scene->previews[SelectedSlot]->SetMotion(CSelectScene::kFrontMotion);
        StartTimer();
        focus = kStart;
        scene->MoveCamera(0, 750, -1800, 0, 400, 0);
        scene->SwitchMusic(0, 1);
        SelectSubScreen = 1;
        break;
    }
    case kDelete:
        // Opens the check box only; the slot itself is emptied when a successful reply reaches
        // OnDeleteReply.
        if (slot.slotNumber != 0) deleteCheckBox.Open(kDeleteCheckKind);
        break;
    case kTurnLeft:
    case kTurnRight:
        if (sliding) break;
        StartTimer();
        // The turn is only set up here: the step count and signed direction are left in the scene.
        scene->carouselSteps = kTurnSteps;
        scene->carouselDirection = control == kTurnLeft ? -kTurnDirection : kTurnDirection;
        // The character leaving the front gives up its front pose before the turn.
        scene->SetPreviewMotion(SelectedSlot, CSelectScene::kIdleMotion);
        break;
    case kStart:
        if (slot.slotNumber == 0) messageDialog.Show(kMessageStartEmpty);
        else StartGame();
        break;
    default:
        break;
    }
}

void CCharSelectMenu::StartGame() {
    // Relies on the caller having checked the scene and the slot range, and that the slot is
    // filled.
    const CharacterSlot& slot = Scene()->slots[SelectedSlot];
    if (CMyCharacter* player = LocalPlayer.get()) {
        player->LoadAppearance(&slot.record);
        // Only the low byte of the map is kept, so 0x0102 would become 2.
        player->mapNumber = uint8_t(slot.map & 0xFF);
        // The bounded length also copes with an address that fills the array without a terminator.
        player->gameServerAddress.assign(slot.serverAddress, strnlen(slot.serverAddress, sizeof slot.serverAddress));
        player->gameServerPort = slot.port;
        player->combatMode = 0;
        player->SetMotion(1);
        player->pkMode = 0;
    }
    ChosenSlot = uint8_t(SelectedSlot);
    const uint32_t position = uint32_t(SelectedSlot);
    platform::registryaccess::RegWriteUserValue(kPlayerDataKey, "LastPlayerPos", REG_DWORD, &position, sizeof position);
    const std::string name = slot.record.Name();
    // Stored without its terminator; a failed write does not keep the player out of the game.
    platform::registryaccess::RegWriteUserValue(kPlayerDataKey, "LastPlayerName", REG_SZ, name.data(),
                                                uint32_t(name.size()));
    // Comes after the player, ChosenSlot and the saved values are set, so that they are ready when
    // the world state begins.
    SetGameState(kStateWorld);
}

void CCharSelectMenu::OnKeyDown(uint32_t virtualKey) {
    // Keys follow the same rule as clicks: none while the panel slides or a dialog is open.
    if (sliding == 1 || ModalKind != kModalNone) return;
    switch (virtualKey) {
    // Tab walks down through the button numbers and goes from 0 back to kTurnRight, so the
    // hit-test rows never get the focus.
    case platform::input::VK_TAB: focus = focus == 0 ? kTurnRight : uint8_t(focus - 1); break;
    case platform::input::VK_RETURN: ClickControl(focus); break;
    case platform::input::VK_LEFT: ClickControl(kTurnLeft); break;
    case platform::input::VK_RIGHT: ClickControl(kTurnRight); break;
    default: break;
    }
}

int CCharSelectMenu::OnDeleteReply(const uint8_t* body, uint32_t length) {
    // Both pending flags are cleared before parsing, so a short reply cannot leave the menu or the
    // dialog waiting.
    requestPending = 0;
    confirmDialog.requestPending = 0;
    // The answer names no slot: the one the request named is cleared, even when the carousel has
    // turned since.
    const int8_t sent = deleteSentSlot >= 0 && deleteSentSlot <= 2 ? deleteSentSlot : SelectedSlot;
    // Reset at once so that a later reply cannot reuse this slot number.
    deleteSentSlot = -1;
    ByteReader in(body, length);
    const uint8_t result = in.U8();
    const uint8_t reason = in.U8();
    // A reply without both bytes changes no slot and shows no message.
    if (!in.Ok()) return 0;
    if (result == 0) {
        messageDialog.Show(reason == kReasonNameTaken ? kMessageRefused : kMessageOtherRefusal);
        return 0;
    }
    if (CSelectScene* scene = Scene(); scene && sent >= 0 && sent <= 2) {
        scene->slots[sent] = CharacterSlot{};
        // The model goes together with the slot's data, otherwise a deleted character would still
        // stand on the stage.
        scene->DeletePreview(sent);
    }
    messageDialog.Show(kMessageDeleted);
    return 1;
}

bool CCharSelectMenu::SumEquipmentOptions(uint8_t which, const CharacterRecord* record, uint32_t* sum) {
    // The leading :: selects the free function; without it this method would call itself. The same
    // holds for ComputeDerivedStats below.
    return ::SumEquipmentOptions(which, record, sum);
}

void CCharSelectMenu::ComputeDerivedStats(CharacterRecord* record) { ::ComputeDerivedStats(record); }

int16_t CCharSelectMenu::DeleteSlot() const { return SelectedSlot; }

const char* CCharSelectMenu::DeleteName(int16_t slot) const {
    CSelectScene* scene = Scene();
    // Points into the slot's own record, so the text changes as soon as the slot is cleared or
    // reused. It is null without a scene or for a slot outside 0 to 2.
    return scene && slot >= 0 && slot <= 2 ? scene->slots[slot].record.name.data() : nullptr;
}
