/*
 * Presents a paid or counted service as a small dialog with a text, a picture, a value and two
 * choices, and handles its exchange with the server. An agreeing answer in OnPacket stores the
 * value and opens the window; Draw then shows it. A released click passes from OnMouse to
 * OnControlClick, which sends the choice, and the answer to that closes the window again. The
 * service field selects the packet type, text and picture throughout.
 */
#include "windows/items/CNpcServiceDialog.h"

#include <cstdio>

#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/items/PieceShelf.h"

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr uint8_t kAgreed = 0;
constexpr int32_t kSheetWidth = 640;

// First and last piece, then width and height. These match the controls that show them: 60 x 20
// for the choices, 16 x 16 for closing, 112 x 80 for the picture.
constexpr PieceSize kSizes[] = {{1, 1, 60, 20}, {2, 4, 16, 16}, {5, 8, 60, 20}, {9, 10, 112, 80}};

struct ButtonLook { uint8_t normal, hover, pressed; };

std::array<ImagePiece, CNpcServiceDialog::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CNpcServiceDialog::kPieceCount> table{};
    table[0] = {0, {0, 0, 187, 398}};
    ShelvePieces(table, kSizes, 0, 190, 0, kSheetWidth);
    return table;
}

// Without a manager or scene the notice is dropped silently, so answers can be handled in that
// state too.
void Notice(CMenuBase* manager, int line) {
    if (manager && manager->scene) manager->scene->ShowNoticeLine(line);
}

}  // namespace

const std::array<ImagePiece, CNpcServiceDialog::kPieceCount>& CNpcServiceDialog::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CNpcServiceDialog::kControlCount>& CNpcServiceDialog::ControlRects() {
    static const std::array<Rect, kControlCount> rects = {{
        // Left of the menu bar (x 610) and above the skill panel (y 331), which are drawn over it.
        {590, 4, 606, 20}, {463, 40, 607, 180}, {479, 186, 591, 266},
        {463, 272, 607, 288}, {466, 300, 526, 320}, {546, 300, 606, 320},
    }};
    return rects;
}

CNpcServiceDialog::CNpcServiceDialog() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CNpcServiceDialog::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    // In control order. Both choices share piece 1 as their normal look and differ in the hover
    // and pressed pieces; the three empty entries are the text, the picture and the value.
    static constexpr ButtonLook kLooks[kControlCount] = {{2, 3, 4}, {}, {}, {}, {1, 5, 6}, {1, 7, 8}};
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            c.pieceNormal = kLooks[i].normal;
            c.pieceHover = kLooks[i].hover;
            c.piecePressed = kLooks[i].pressed;
            if (i >= kDescription && i <= kValue) c.kind = 5;   // display only
        }
    rect = {453, 0, 640, 398};
    AlignRight();
    return f;
}

// The base class goes first, so the tests below use the hovered control and button state it leaves
// behind. A modal box or a pending request blocks the click.
void CNpcServiceDialog::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && (flags & kMouseLeftUp))
        OnControlClick(hovered);
}

void CNpcServiceDialog::OnControlClick(uint8_t control) {
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    if (control == kClose) {
        if (manager) manager->CloseMenu(kId);
        return;
    }
    if (control != kFirstChoice && control != kSecondChoice) return;
    // A service that is neither A nor B gives type 0, and then nothing is sent.
    const uint16_t type = service == kServiceB ? packet::kServiceBChoice
                          : service == kServiceA ? packet::kServiceAChoice : 0;
    if (type == 0) return;
    // Sent as it is: the dialog waits for the answer, not for a pending mark.
    ByteWriter choice;
    choice.U16(type);
    // The body is one byte, 1 for the first choice and 2 for the second, which makes a packet of
    // three bytes.
    choice.U8(control == kFirstChoice ? 1 : 2);
    NetClient.Send(choice);
}

// The largest 32-bit value, 4294967295, has ten digits and fits into the buffer with its
// terminator.
std::string CNpcServiceDialog::ValueText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(value));
    return text;
}

void CNpcServiceDialog::Draw() {
    if (!controls) return;
    if (const Rect* src = GetPieceRect(0))
        if (Surface* sheet = GetPieceSheet(0)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t c = 0; c < kControlCount; ++c) DrawControl(c);
    if (manager && hovered < kControlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    // Services count from 1 and the dialog texts from 0, so service 3 would read text 2. Without a
    // record the text area stays empty.
    if (const DialogTextRecord* text = TableMgr.GetDialogText(int(service) - 1))
        DrawWrappedText(text->text.c_str(), &controls[kDescription].rect);
    // 0 stands for no picture here, as piece 0 is the background.
    const uint8_t picture = service == kServiceB ? kPictureB : service == kServiceA ? kPictureA : 0;
    if (picture) {
        const Rect* src = GetPieceRect(picture);
        Surface* sheet = GetPieceSheet(picture);
        const Rect& at = controls[kPicture].rect;
        if (src && sheet) BltFastToBackBuffer(at.left, at.top, sheet, src, kBltFastKeyedWait);
    }
    DrawTextGdi(ValueText().c_str(), &controls[kValue].rect, kValueColour, 1, nullptr);
}

void CNpcServiceDialog::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared before anything is read, so even an unreadable answer makes the buttons respond
    // again.
    requestPending = 0;
    ByteReader in(body, length);
    const uint8_t result = in.U8();
    if (!in.Ok()) return;
    switch (type) {
    case packet::kServiceARequest:
    case packet::kServiceBRequest:
        if (result == kAgreed) {
            const uint32_t asked = in.U32();
            if (!in.Ok()) return;   // an agreement without its value opens nothing
            // Stored before the window opens. If the dialog is already open, the new value simply
            // appears at the next Draw.
            value = asked;
            // The dialog's own id again would close it.
            if (manager && manager->currentMenu != kId) manager->OpenMenu(kId);
        } else if (result == 1) {
            Notice(manager, 111);
        } else if (result == 2) {
            Notice(manager, 112);
            Notice(manager, 113);
        } else if (result == 3) {
            Notice(manager, 114);
        }
        break;
    case packet::kServiceAChoice:
        if (result == 1) Notice(manager, 115);
        // The choice is finished whatever the result was, so the window closes even if no notice
        // is shown.
        if (manager) manager->CloseMenu(kId);
        break;
    case packet::kServiceBChoice:
        if (result == 1) {
            Notice(manager, 116);
            Notice(manager, 117);
        } else if (result == 2) {
            Notice(manager, 118);
        }
        if (manager) manager->CloseMenu(kId);
        break;
    default: break;
    }
}
