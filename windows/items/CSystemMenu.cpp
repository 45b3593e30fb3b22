/*
 * Runs a two-page window: page 1 holds sixteen option toggles over the shared GameOptions bytes,
 * page 2 the volume slider, and six buttons stay on both. A mouse event goes through the hit test,
 * the page filter, the slider and then the click. A click changes local state or sends a request
 * through the one-at-a-time guard, which OnPacket lifts again. Leaving for character selection
 * takes two steps: the answer only raises returnRequested, and PollReturnToSelect has to be called
 * afterwards to reconnect and switch the game state.
 */
#include "windows/items/CSystemMenu.h"

#include <cstring>

#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Registry.h"
#include "platform/RegistryAccess.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "sound/SoundEffects.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkText.h"
#include "windows/base/SaveLastPlayerAndQuit.h"
#include "windows/items/CItemMenus.h"
#include "world/CSceneLink.h"

std::array<uint8_t, kGameOptionCount> GameOptions{};

namespace {

// The shared unlit look. Option buttons that are off, the hidden tab and the buttons that show
// only under the mouse all point to it.
constexpr uint8_t kOffPiece = 1;
constexpr uint8_t kPage1Background = 0, kPage2Background = 31;
constexpr int32_t kSheetWidth = 512, kButtonW = 60, kButtonH = 20;
constexpr int32_t kThumbTop = 150, kThumbBottom = 162;
constexpr int32_t kHelpX = 26, kHelpY = 370;

// The option each button 6..21 switches.
constexpr uint8_t kOptionOfButton[16] = {0, 1, 3, 4, 6, 5, 2, 7, 11, 8, 12, 9, 13, 10, 15, 16};
// The tooltip line of each option 0..16 (option 14 has no button).
constexpr int kOptionTooltip[kGameOptionCount] = {255, 256, 257, 258, 259, 260, 535, 536, 536,
                                                  536, 536, 536, 536, 536, 0,   537, 538};

struct ControlLook {
    uint8_t normal, hover, pressed;
    int tooltip;   // 0 none
};
// Indexed by control 0 to 5. The piece numbers of the two tabs (1 and 2) are only starting values,
// since SetTabs replaces them before Create ends.
constexpr ControlLook kLooks[7] = {
    {2, 3, 4, 0}, {5, 5, 6, 569}, {1, 1, 1, 570}, {1, 9, 10, 0}, {1, 11, 12, 261}, {1, 13, 14, 262}, {}};

// Steps picked by the mouse x while the thumb is held: first x of each step; 589 and beyond none.
constexpr int32_t kStepFirstX[7] = {481, 491, 509, 526, 543, 560, 577};
constexpr int32_t kStepEndX = 589;

std::array<Rect, CSystemMenu::kControlCount> BuildRects() {
    std::array<Rect, CSystemMenu::kControlCount> r{};
    // Left of the menu bar (x 610) and above the skill panel (y 331), which are drawn over the window.
    r[0] = {590, 4, 606, 20};
    r[1] = {463, 30, 533, 50};
    r[2] = {535, 30, 605, 50};
    r[3] = {463, 274, 503, 294};
    r[4] = {463, 300, 523, 320};
    r[5] = {529, 300, 589, 320};
    // The option buttons leave the band of the second page's slider free: a control of the page
    // not shown still comes first in the hit test and would hide the slider's buttons.
    for (int i = 0; i < 16; ++i) {
        const int row = i % 8;
        // The extra 16 pixels from row 4 on make the slider's gap: row 3 ends at y 150 (64 + 66 +
        // 20) and row 4 starts at 168 (80 + 88), while the slider's controls lie between 150 and
        // 164.
        int32_t left = i < 8 ? 470 : 540, top = (row < 4 ? 64 : 80) + 22 * row;
        r[size_t(6 + i)] = {left, top, left + kButtonW, top + kButtonH};
    }
    r[CSystemMenu::kThumb] = {481, kThumbTop, 481 + CSystemMenu::kThumbWidth, kThumbBottom};
    r[CSystemMenu::kStepDown] = {463, kThumbTop, 477, kThumbTop + 14};
    r[CSystemMenu::kStepUp] = {592, kThumbTop, 606, kThumbTop + 14};
    return r;
}

// The control whose looks a piece holds; the off piece 1 and the backgrounds belong to none.
int ControlOfPiece(int piece) {
    if (piece >= 2 && piece <= 4) return 0;
    // Two pieces to a control: 5 and 6 give control 1, 13 and 14 give control 5.
    if (piece >= 5 && piece <= 14) return (piece - 5) / 2 + 1;
    if (piece >= 15 && piece <= 30) return piece - 15 + CSystemMenu::kFirstOptionButton;
    if (piece == 32) return CSystemMenu::kThumb;
    if (piece == 33 || piece == 34) return CSystemMenu::kStepDown;
    if (piece == 35 || piece == 36) return CSystemMenu::kStepUp;
    return -1;
}

std::array<ImagePiece, CSystemMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CSystemMenu::kPieceCount> table{};
    // Right of the compass's dial and needle, which share the sheet.
    table[kPage1Background] = {0, {200, 0, 387, 370}};
    table[kPage2Background] = {2, {0, 0, 187, 370}};
    // A look is as large as its control: it is blitted from the control's corner, and a 60 x 20
    // piece from the close button (x 590) or the step-up button (x 592) would cross the screen's
    // right edge, where the blit is refused whole and the button never drawn.
    const auto& rects = CSystemMenu::ControlRects();
    int32_t x = 0, y = 0;
    for (int p = 1; p < CSystemMenu::kPieceCount; ++p) {
        if (p == kPage2Background) continue;
        const int control = ControlOfPiece(p);
        const int32_t w = control < 0 ? kButtonW : rects[size_t(control)].right - rects[size_t(control)].left;
        // Pieces are packed left to right in rows 20 high. Pieces 1 to 10 take 60 + 3 x 16 + 4 x
        // 70 + 2 x 40 = 468 pixels, so piece 11, 60 wide, would end at 528 and starts the next row
        // instead.
        if (x + w > kSheetWidth) { x = 0; y += kButtonH; }
        table[size_t(p)] = {1, {x, y, x + w, y + kButtonH}};
        x += w;
    }
    return table;
}

// Controls 0 to 5 belong to both pages, 6 to 21 to page 1 and 22 to 24 to page 2. Mouse and
// drawing both ask here, so a control can be hit only where it is drawn.
bool OnPage(uint8_t page, uint8_t control) {
    if (control <= 5) return true;
    return page == 1 ? control <= CSystemMenu::kLastOptionButton : control >= CSystemMenu::kThumb;
}

}  // namespace

const std::array<ImagePiece, CSystemMenu::kPieceCount>& CSystemMenu::PieceTable() {
    // Built at the first call, not at program start: BuildPieces needs ControlRects, and local
    // statics make sure the rectangles exist by then.
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CSystemMenu::kControlCount>& CSystemMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

bool SendBareRequest(CUIWindow* window, uint16_t type, uint32_t* inGameFlag) {
    if (!window) return false;
    ByteWriter payload;
    payload.U16(type);
    if (!window->SendRequestOnce(payload)) return false;
    if (inGameFlag) *inGameFlag = 0;
    return true;
}

// The leading :: is needed. Without it the name finds this one-argument member and the call does
// not compile.
bool CSystemMenu::SendBareRequest(uint16_t type) { return ::SendBareRequest(this, type, SceneLink().InGameFlag()); }

CSystemMenu::CSystemMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CSystemMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            if (i <= 5) {
                c.pieceNormal = kLooks[i].normal;
                c.pieceHover = kLooks[i].hover;
                c.piecePressed = kLooks[i].pressed;
                SetTooltipLine(i, kLooks[i].tooltip);
            } else if (i <= kLastOptionButton) {
                // Options start unlit here; UpdateOptionButtons sets the real looks from the
                // option bytes at each drawing.
                c.pieceNormal = c.pieceHover = c.piecePressed = kOffPiece;
                SetTooltipLine(i, kOptionTooltip[kOptionOfButton[i - kFirstOptionButton]]);
            } else if (i == kThumb) {
                c.kind = 5;   // drawn by the window
                SetTooltipLine(i, 571);
            } else {
                c.pieceNormal = kOffPiece;
                c.pieceHover = i == kStepDown ? 33 : 35;
                c.piecePressed = i == kStepDown ? 34 : 36;
                SetTooltipLine(i, i == kStepDown ? 573 : 572);
            }
        }
    SetTabs();
    // The slider starts from the current volume, so SoundVolume must be loaded before Create runs.
    volumeStep = VolumeToSliderStep(SoundVolume);
    rect = {453, 0, 640, 370};
    AlignRight();
    confirmDialog.Create();
    returnRequested = 0;
    return f;
}

void CSystemMenu::Release() {
    confirmDialog.Release();
    CUIWindow::Release();
}

// Has to run after each change of page. The shown tab gets its lit pieces (5 and 6, or 7 and 8),
// with hover equal to normal so that it does not change under the mouse; the other tab goes to the
// off piece.
void CSystemMenu::SetTabs() {
    if (!controls) return;
    const bool first = page == 1;
    for (uint8_t tab : {uint8_t(1), uint8_t(2)}) {
        bool shown = (tab == 1) == first;
        UIControl& c = controls[tab];
        c.pieceNormal = shown ? (tab == 1 ? 5 : 7) : kOffPiece;
        c.pieceHover = c.pieceNormal;
        c.piecePressed = shown ? (tab == 1 ? 6 : 8) : kOffPiece;
    }
}

// Matches exactly, without rounding: -1500 gives step 3, while a value outside the table, such as
// -1200, gives 6, the loudest step.
uint8_t CSystemMenu::VolumeToSliderStep(int32_t volume) {
    for (uint8_t step = 0; step < 6; ++step)
        if (kVolumeOfStep[step] == volume) return step;
    return 6;
}

bool CSystemMenu::SendOption(uint8_t index, uint8_t value) {
    ByteWriter payload;
    payload.U16(packet::kOptionChange);
    payload.U8(index);
    payload.U8(value);
    return SendRequestOnce(payload);
}

// A toggle turns 0 into 1 and 1 into 0. An option holding 2 or more keeps its value, which is sent
// all the same.
uint8_t CSystemMenu::SetOption(uint8_t index, int32_t value) {
    if (index >= kGameOptionCount) return 0;
    uint8_t current = options[index];
    uint8_t wanted = current;
    // Only the low byte is kept, so callers must stay within 0 to 255.
    if (value >= 0) wanted = uint8_t(value);
    else if (current <= 1) wanted = uint8_t(1 - current);   // other values do not toggle
    // A change the server never heard of would leave the two sides apart.
    if (SendOption(index, wanted)) options[index] = wanted;
    return options[index];
}

bool CSystemMenu::LoadOptionsFromPacket(const uint8_t* body, uint32_t length, uint32_t* offset) {
    if (!offset) return false;
    ByteReader in(body, length);
    // Read into a local copy first, so that a failed read leaves both the live options and the
    // caller's offset as they were.
    std::array<uint8_t, kGameOptionCount> read{};
    if (!in.Seek(*offset) || !in.Bytes(read.data(), read.size())) return false;
    options = read;
    *offset += kGameOptionCount;
    return true;
}

void CSystemMenu::OnOptionButton(uint8_t control) {
    if (control < kFirstOptionButton || control > kLastOptionButton) return;
    // The -1 asks SetOption for a toggle. Control 12, for example, is entry 6 of the table and
    // switches option 2.
    SetOption(kOptionOfButton[control - kFirstOptionButton], -1);
}

void CSystemMenu::UpdateOptionButtons() {
    if (!controls) return;
    for (uint8_t c = kFirstOptionButton; c <= kLastOptionButton; ++c) {
        // Only the value 1 lights a button; any other value shows it as off. The lit pieces run
        // beside the controls: control 6 uses piece 15, control 21 piece 30.
        bool on = options[kOptionOfButton[c - kFirstOptionButton]] == 1;
        uint8_t piece = on ? uint8_t(15 + c - kFirstOptionButton) : kOffPiece;
        SetPieceNormal(c, piece);
        SetPieceHover(c, piece);
        SetPiecePressed(c, piece);
    }
}

void CSystemMenu::OnControlClick(uint8_t control) {
    // The clicked state must already be set on the control, which is why OnMouse updates the
    // states before it comes here.
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    switch (control) {
    case 0: if (manager) manager->CloseMenu(kId); break;
    case 1: page = 1; SetTabs(); break;
    case 2: page = 2; SetTabs(); break;
    case 3: if (manager) manager->OpenMenu(CHelpMenu::kId); break;
    case kReturnButton:
        if (manager) {
            itemMenus->inventoryMenu.requestPending = 1;   // nothing more may leave the inventory
            manager->CancelDrag();
            manager->ClearSavedDrag();
        }
        SendBareRequest(packet::kReturnToSelect);
        SaveSoundVolume();
        break;
    case kQuitButton:
        confirmDialog.SetManager(manager);
        confirmDialog.Show(2);
        // The slider changes the volume only in memory; of the clicks, the two ways out are the
        // ones that store it.
        SaveSoundVolume();
        break;
    case kStepDown: if (volumeStep > 0) --volumeStep; break;
    case kStepUp: if (volumeStep < 6) ++volumeStep; break;
    case kThumb: break;
    default: OnOptionButton(control); break;
    }
}

void CSystemMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    mouseX = x;
    mouseY = y;
    mouseFlags = flags;
    hovered = HitTestControls(x, y);
    // The controls of both pages stay in the hit test, so a hit on the hidden page is dropped
    // here, before it can light up or be clicked.
    if (hovered != kNoControl && !OnPage(page, hovered)) hovered = kNoControl;
    if (hovered != kNoControl) SetHoverState(hovered, flags);
    else ResetControlStates(kControlNormal);
    // Runs before the click is handled, so a step button's change of volumeStep reaches the thumb
    // and SoundVolume with the next mouse event.
    DragVolumeSlider();
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && (flags & kMouseLeftUp))
        OnControlClick(hovered);
    if (manager && manager->dragActive && IsLeftReleasedInside()) manager->CancelDrag();   // a drop nothing took
    if (ModalKind == kModalConfirm) confirmDialog.OnMouse(x, y, flags);
}

void CSystemMenu::DragVolumeSlider() {
    if (page == 2) {
        if (IsLeftHeldInside() && hovered == kThumb) sliderHeld = 1;
        if (IsLeftReleasedInside()) sliderHeld = 0;
        // Once the thumb is held only x counts, so the mouse may leave it vertically until the
        // button is released. An x outside 481 to 588 keeps the last step.
        if (sliderHeld) {
            // Counts 6 down to 0; the test comes before the decrement, so the unsigned counter
            // ends the loop properly. An x of 530 falls in 526 to 542 and gives step 3, volume
            // -1500.
            for (uint8_t step = 7; step-- > 0;)
                if (mouseX >= kStepFirstX[step] && mouseX < (step == 6 ? kStepEndX : kStepFirstX[step + 1])) {
                    volumeStep = step;
                    break;
                }
        }
    }
    if (controls) {
        controls[kThumb].rect.left = kThumbLeftOfStep[volumeStep];
        controls[kThumb].rect.right = kThumbLeftOfStep[volumeStep] + kThumbWidth;
    }
    // Written on every mouse event, on either page: volumeStep is the master, and a SoundVolume
    // set elsewhere is overwritten unless volumeStep changes with it.
    SoundVolume = kVolumeOfStep[volumeStep];
}

void CSystemMenu::Draw() {
    uint8_t background = page == 1 ? kPage1Background : kPage2Background;
    if (const Rect* src = GetPieceRect(background))
        if (Surface* sheet = GetPieceSheet(background)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t c = 0; c < kControlCount && controls; ++c) {
        if (!OnPage(page, c)) continue;
        if (c == kThumb) {
            const Rect* src = GetPieceRect(32);
            Surface* sheet = GetPieceSheet(32);
            if (src && sheet) BltFastToBackBuffer(controls[c].rect.left, controls[c].rect.top, sheet, src, kBltFastKeyedWait);
            continue;
        }
        DrawControl(c);
    }
    if (manager && hovered != kNoControl && controls && hovered < kControlCount)
        manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    if (ModalKind == kModalConfirm) confirmDialog.Draw();
    // Comes after the controls are drawn, so a changed option shows from the next drawing on.
    UpdateOptionButtons();
}

void CSystemMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Any packet that reaches the window lifts the guard, whatever its type, and lets the next
    // request out.
    requestPending = 0;
    ByteReader in(body, length);
    switch (type) {
    case packet::kOptionChange: {
        uint8_t index = in.U8(), value = in.U8();
        // The server's value replaces the local one. A body too short for both bytes or an index
        // past the table changes nothing.
        if (in.Ok() && index < kGameOptionCount) options[index] = value;
        break;
    }
    case packet::kReturnToSelect: returnRequested = 1; break;
    case packet::kQuit: SaveLastPlayerAndQuit(manager ? manager->scene : nullptr); break;
    case packet::kServerQuitNotice:
        if (manager && manager->msgBoxes && manager->msgBoxes->okText) manager->msgBoxes->okText->Open(kServerQuitBox, nullptr);
        break;
    default: break;
    }
}

uint8_t CSystemMenu::HitTest(const InputPoint* p) {
    if (openId == 0 || !p) return 0;
    bool inside = p->x >= rect.left && p->x < rect.right && p->y >= rect.top && p->y < rect.bottom;
    // While a modal box is up the window claims the mouse over the whole screen, so a click
    // outside does not go to what lies beneath.
    return inside || ModalKind != kModalNone ? openId : 0;
}

void CSystemMenu::Close() {
    openId = 0;
    if (ModalKind != kModalNone) ModalKind = kModalNone;
}

// Does nothing until the server's answer has raised the flag, so it can be called repeatedly. The
// chosen slot is stored before the connection is tried, and a failed connection ends the program;
// game state 1 is entered only after a successful one.
void CSystemMenu::PollReturnToSelect() {
    if (!returnRequested) return;
    uint32_t slot = manager && manager->scene ? manager->scene->ChosenSlot() : 0;
    platform::registryaccess::RegWriteUserValue(kPlayerDataKey, "LastPlayerPos", REG_DWORD, &slot, 4);
    if (!NetClient.Connect(platform::window::TheWindow(), LoginServerAddress.c_str(), LoginServerPort)) {
        platform::sys::MessageBox(platform::window::TheWindow(), kReconnectFailed, "Error");
        platform::sys::Exit(-1);
    }
    returnRequested = 0;
    link->SetGameState(1);
}

void CSystemMenu::SaveSoundVolume() {
    // The installer makes this key; without it the volume stays unsaved.
    if (!platform::registry::KeyExists(kConfigKey)) return;
    // Shifted by 10000 to keep the unsigned value positive: -2500 is stored as 7500 and 0 as
    // 10000. Whoever reads it must subtract the same amount.
    uint32_t stored = uint32_t(SoundVolume + 10000);
    platform::registryaccess::RegWriteUserValue(kConfigKey, "Sound Volume", REG_DWORD, &stored, 4);
}
