/*
 * Shows a picture with two buttons and turns a click into a request to the server. OnMouse passes
 * a left release over a button to OnControlClick, which sends the revive request itself and leaves
 * the return to character selection to the system menu. SetMenus must have supplied the item
 * windows before the second button is used.
 */
#include "windows/items/CDeathDialog.h"

#include "gfx/BackBufferDraw.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/items/CItemMenus.h"
#include "world/CMyCharacter.h"

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr uint32_t kActionDying = 4, kActionDead = 7;
// The dialog's art sits right of x 640 on its sheet, which other windows share.
constexpr int32_t kSheetLeft = 640, kButtonsLeft = 832, kButtonW = 130, kButtonH = 19;

std::array<ImagePiece, CDeathDialog::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CDeathDialog::kPieceCount> table{};
    table[0] = {0, {kSheetLeft, 0, kSheetLeft + 187, 370}};
    for (int p = 1; p < CDeathDialog::kPieceCount; ++p) {
        // Pieces 1 to 6 are stacked 19 apart, so piece 4 starts at y 57.
        const int32_t y = (p - 1) * kButtonH;
        table[size_t(p)] = {0, {kButtonsLeft, y, kButtonsLeft + kButtonW, y + kButtonH}};
    }
    return table;
}

}  // namespace

const std::array<ImagePiece, CDeathDialog::kPieceCount>& CDeathDialog::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CDeathDialog::kControlCount>& CDeathDialog::ControlRects() {
    static const std::array<Rect, kControlCount> rects = {Rect{473, 172, 603, 191}, Rect{473, 197, 603, 216}};
    return rects;
}

CDeathDialog::CDeathDialog() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CDeathDialog::Create() {
    platform::text::Font f = CUIWindow::Create();
    UseGameMenuSheet(0, kSheetImage);
    CopyPieces(PieceTable().data());
    // Three consecutive pieces belong to each button: 1 to 3 for control 0, 4 to 6 for control 1.
    for (uint8_t c = 0; c < kControlCount; ++c) SetButton(c, ControlRects()[c], uint16_t(3 * c + 1));
    // 187 by 370, the size of piece 0, flush with the right of a 640 wide screen.
    rect = {453, 0, 640, 370};
    AlignRight();
    return f;
}

void CDeathDialog::Open() { openId = kId; }

void CDeathDialog::Close() { openId = 0; }

void CDeathDialog::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // A modal box or a request still pending blocks the buttons.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && (flags & kMouseLeftUp))
        OnControlClick(hovered);
    // A drag released over the dialog is cancelled rather than dropped.
    if (manager && manager->dragActive && IsLeftReleasedInside()) manager->CancelDrag();
}

void CDeathDialog::OnControlClick(uint8_t control) {
    if (!controls || control >= kControlCount || controls[control].state != kControlClicked) return;
    if (control == 0) {
        const CMyCharacter* player = LocalPlayer.get();
        // Outside these two actions the click sends nothing and the dialog stays open.
        if (!player || (player->action != kActionDying && player->action != kActionDead)) return;
        ByteWriter request;
        request.U16(packet::kReviveRequest);
        NetClient.Send(request);
        // Closes at once, without waiting for the answer.
        if (manager) manager->CloseMenu(kId);
    } else if (manager) {
        // The system window's guard: a second press before the answer sends nothing.
        itemMenus->systemMenu.SendBareRequest(packet::kReturnToSelect);
    }
}

void CDeathDialog::Draw() {
    if (const Rect* src = GetPieceRect(0))
        if (Surface* sheet = GetPieceSheet(0)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t c = 0; c < kControlCount; ++c) DrawControl(c);
    if (manager && controls && hovered < kControlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
}
