/*
 * Runs a one-field dialog for creating a guild or applying to one, and takes the replies. A click
 * on the field starts the shared text entry, mouse calls copy the typed text into the name while
 * the entry is active, and the send button ends the entry, checks the name and sends it under a
 * request type chosen by the purpose. Applying takes two steps: a look-up first, then SendApply
 * with the name kept from it. Clicks are ignored while requestPending is set, and OnPacket clears
 * it.
 */
#include "windows/social/CGuildNameMenu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "input/CImeInput.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/Input.h"
#include "ui/CNoticeBox.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/CMsgBoxManager.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"
#include "windows/items/CHelpMenu.h"
#include "world/CharacterRecord.h"

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr int kCreateInstruction = 245, kApplyInstruction = 247;
constexpr int kApplicantLeftLine = 103;

// Left of the menu bar (x 610) and above the skill panel (y 331), which are drawn over the window.
constexpr std::array<Rect, CGuildNameMenu::kControlCount> kRects = {{
    {590, 4, 606, 20},      // close
    {466, 40, 607, 200},    // the instruction
    {476, 220, 596, 240},   // the name field
    {463, 300, 533, 320},   // send
    {537, 300, 607, 320},   // close
}};

// The body beside the system window's page on image 16; the looks in a band of image 3 that no
// other window cuts from, the close look as small as its control at the screen's right edge.
std::array<ImagePiece, CGuildNameMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CGuildNameMenu::kPieceCount> t{};
    t[CGuildNameMenu::kBody] = {0, {190, 0, 377, 397}};
    for (int p = CGuildNameMenu::kCloseLook; p < CGuildNameMenu::kSendLook; ++p) {
        const int32_t x = (p - CGuildNameMenu::kCloseLook) * 20;
        t[size_t(p)] = {1, {x, 170, x + 16, 186}};
    }
    for (int p = CGuildNameMenu::kSendLook; p < CGuildNameMenu::kPieceCount; ++p) {
        // The two buttons have two looks each, 70 wide on a 74 pitch: piece 3 starts at x 40,
        // piece 4 at 114, piece 6 at 262. The size matches the 70 by 20 button controls.
        const int32_t x = 40 + (p - CGuildNameMenu::kSendLook) * 74;
        t[size_t(p)] = {1, {x, 170, x + 70, 190}};
    }
    return t;
}

// The longest prefix of text, at most limit bytes, that ends on a whole character: a byte above
// 0x7F starts a two-byte character.
size_t WholeCharacters(const char* text, size_t limit) {
    size_t n = 0;
    while (text[n] && n < limit) {
        const size_t width = uint8_t(text[n]) > 0x7F ? 2 : 1;
        // Stops before a two-byte character that would be split. With limit 13 and seven such
        // characters, n reaches 12 and the next would end at 14, so 12 is returned. A lead byte
        // followed directly by the NUL is dropped too.
        if (n + width > limit || (width == 2 && !text[n + 1])) break;
        n += width;
    }
    return n;
}

void SetName(char (&name)[14], const char* text) {
    // One byte is held back for the NUL, so at most 13 bytes are copied and the terminator lands
    // at index 13 at the latest.
    const size_t n = WholeCharacters(text, sizeof name - 1);
    std::memcpy(name, text, n);
    name[n] = '\0';
}

}  // namespace

// Walks the text one character at a time and returns 0 at the first one outside the accepted
// ranges. Null returns 0; an empty text has nothing to refuse and returns 1.
uint8_t IsValidGuildName(const char* text, uint32_t length) {
    if (!text) return 0;
    std::string t(text, strnlen(text, length));
    for (size_t i = 0; i < t.size(); ++i) {
        const uint8_t c = uint8_t(t[i]);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) continue;
        // A two-byte character needs a lead byte in 0xB0..0xF7 and a trail byte in 0xA1..0xFE, the
        // Chinese character block of GB2312. The pairs 0xD7FA to 0xD7FE are unassigned there and
        // are refused, as is a lead byte at the very end.
        if (c < 0xB0 || c > 0xF7 || i + 1 >= t.size()) return 0;
        const uint8_t d = uint8_t(t[i + 1]);
        if (d < 0xA1 || d > 0xFE || (c == 0xD7 && d >= 0xFA)) return 0;
        ++i;
    }
    return 1;
}

CGuildNameMenu::CGuildNameMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

const std::array<ImagePiece, CGuildNameMenu::kPieceCount>& CGuildNameMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CGuildNameMenu::kControlCount>& CGuildNameMenu::ControlRects() { return kRects; }

platform::text::Font CGuildNameMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            if (i == 1 || i == 2) c.kind = 5;   // drawn by the window
            else if (i == 0) c.pieceNormal = kCloseLook, c.pieceHover = kCloseLook, c.piecePressed = kCloseLook + 1;
            else if (i == 3) c.pieceNormal = kSendLook, c.pieceHover = kSendLook, c.piecePressed = kSendLook + 1;
            else c.pieceNormal = kCloseButtonLook, c.pieceHover = kCloseButtonLook, c.piecePressed = kCloseButtonLook + 1;
        }
    rect = {453, 0, 640, 397};
    AlignRight();
    return f;
}

void CGuildNameMenu::Open() { openId = kId; }

// The text entry is one object shared between windows; its field id tells whether the dialog
// currently owns it.
bool CGuildNameMenu::EntryActive() const { return ImeInput.fieldId == kNameField; }

void CGuildNameMenu::ClearEntry() {
    typed = 0;
    ImeInput.typedText[0] = '\0';
    ImeInput.compositionText[0] = '\0';
    name[0] = '\0';
}

void CGuildNameMenu::StartEntry() {
    ImeInput.SetActive(true, kTypedLimit, nullptr);
    ImeInput.fieldId = kNameField;
}

void CGuildNameMenu::Close() {
    openId = 0;
    // Ownership is tested first, so closing this dialog does not end an entry that belongs to
    // another field.
    if (EntryActive()) ImeInput.SetActive(false, 0xFF, nullptr);
    ClearEntry();
    // The purpose does not outlive the window: it has to be set again for the next opening, or the
    // send button sends nothing.
    purpose = 0;
}

void CGuildNameMenu::ShowBox(uint8_t kind, const char* text) {
    if (manager && manager->msgBoxes && manager->msgBoxes->okText) manager->msgBoxes->okText->Open(kind, text);
}

// Refuses only an empty name (box 0) and a name holding a space (box 1). An empty name without a
// known purpose is refused without a box.
uint8_t CGuildNameMenu::CheckName() {
    uint8_t box = 0xFF;
    if (!name[0]) {
        if (purpose == kCreate || purpose == kApply) box = 0;
    } else if (std::strchr(name, ' ')) {
        box = 1;
    } else {
        return 1;
    }
    if (box != 0xFF) ShowBox(box, nullptr);
    ClearEntry();
    return 0;
}

// Second step of an application. It relies on the name surviving the look-up reply, which is why
// OnPacket leaves the entry alone when the guild was found.
bool CGuildNameMenu::SendApply() {
    if (!name[0]) return false;
    std::vector<uint8_t> p = GuildNameRequest(packet::kGuildApply, name, nullptr);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

void CGuildNameMenu::OnControlClick(uint8_t control) {
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    // Clicking anything but the field ends the entry. The typed flag then makes Draw show the
    // stored name in place of the live entry text.
    if (control != 2 && EntryActive()) {
        if (ImeInput.typedText[0]) typed = 1;
        ImeInput.SetActive(false, 0xFF, nullptr);
    }
    switch (control) {
    case 0:
    case 4:
        if (manager) manager->CloseMenu(kId);
        else Close();
        break;
    case 2:
        // A finished name is discarded together with the entry's own texts; otherwise the next
        // mouse call would copy the old text back into the name.
        if (name[0] && typed) {
            typed = 0;
            ImeInput.typedText[0] = '\0';
            ImeInput.compositionText[0] = '\0';
        }
        name[0] = '\0';
        StartEntry();
        break;
    case 3:
        if (!CheckName()) break;
        if (purpose == kCreate || purpose == kApply) {
            // An application does not go out directly: the look-up asks about the guild first, and
            // its reply decides whether the confirm box opens.
            const uint16_t type = purpose == kCreate ? packet::kGuildCreate : packet::kGuildLookUp;
            std::vector<uint8_t> p = GuildNameRequest(type, name, nullptr);
            SendRequestOnce(p.data(), uint32_t(p.size()));
        }
        break;
    default: break;
    }
}

void CGuildNameMenu::OnKeyDown(uint32_t key) {
    const bool helpShown = manager && manager->currentMenu == CHelpMenu::kId;
    // Return stands for the send button only while this field has the entry and the help window is
    // not the current menu.
    if (key == platform::input::VK_RETURN && EntryActive() && !helpShown) ClickControl(3);
}

void CGuildNameMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && (flags & kMouseLeftUp))
        OnControlClick(hovered);
    // Only this step brings typed text into the name, and it runs after the click is handled. A
    // send therefore uses the text copied by an earlier call, and when the click has ended the
    // entry nothing is copied afterwards.
    if (EntryActive() && controls) {
        ImeInput.SetDrawPos(controls[2].rect.left, controls[2].rect.top);
        char text[sizeof ImeInput.typedText + sizeof ImeInput.compositionText] = {};
        ImeInput.GetText(text);
        SetName(name, text);   // the typed bytes and a composing character can pass the field
    }
}

void CGuildNameMenu::Draw() {
    if (const Rect* src = GetPieceRect(kBody))
        if (Surface* sheet = GetPieceSheet(kBody)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    CUIWindow::Draw();
    if (!controls) return;
    if (manager && hovered != kNoControl && hovered < kControlCount)
        manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    const int line = purpose == kCreate ? kCreateInstruction : purpose == kApply ? kApplyInstruction : 0;
    if (const DialogTextRecord* record = line ? TableMgr.GetDialogText(line) : nullptr)
        DrawWrappedText(record->text.c_str(), &controls[1].rect);
    if (EntryActive()) ImeInput.DrawWithCaret(WorkSurface(), kTextColour, false);
    if (typed) DrawTextGdi(name, &controls[2].rect, kTextColour, 0, nullptr);
}

void CGuildNameMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared before anything is parsed, so even a truncated packet lets the dialog take clicks
    // again.
    requestPending = 0;
    ByteReader in(body, length);
    CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    if (type == packet::kGuildCreate) {
        const uint8_t result = in.U8();
        char created[14] = {};
        in.Bytes(created, sizeof created);
        if (!in.Ok()) return;
        created[sizeof created - 1] = '\0';
        if (result == 0) {
            ShowBox(2, nullptr);
            ClearEntry();
        } else if (result == 1) {
            // The local player record is updated from the reply, since the new master's guild name
            // and rank are read from there.
            if (player) {
                player->SetGuildName(created);
                player->guildRank = kGuildMaster;
            }
        } else if (result == 2) {
            // Unlike result 0, this answer keeps the entered name.
            ShowBox(7, nullptr);
        }
    } else if (type == packet::kGuildLookUp) {
        const uint8_t result = in.U8();
        if (!in.Ok()) return;
        if (result == 0) {
            if (manager && manager->msgBoxes && manager->msgBoxes->text)
                manager->msgBoxes->text->Open(MSGBoxOkCencelText::kApplyToGuild);
        } else if (result == 1) {
            ShowBox(3, nullptr);
            ClearEntry();
        }
    } else if (type == packet::kGuildApply) {
        const GuildMember record = GuildMember::Read(in);
        if (!in.Ok()) return;
        char applicant[14] = {};
        // Copies 13 bytes into a zeroed 14-byte buffer, so the name is terminated even if the
        // record's field is full.
        std::memcpy(applicant, record.name, sizeof applicant - 1);
        CGuildData* guild = manager ? manager->guildData.get() : nullptr;
        const std::string own = player ? player->Name() : std::string();
        // The same packet type serves both sides. A player found in the guild's member list is
        // taken as a receiver of the application, and anyone else as the applicant getting an
        // answer.
        if (guild && player && guild->FindMember(own.c_str())) {
            if (player->guildRank != kGuildMaster && player->guildRank != kGuildViceMaster) return;
            auto copy = std::make_unique<GuildMember>(record);
            copy->name[sizeof copy->name - 1] = '\0';
            // Ownership of the copied record passes to the guild data, so its name is terminated
            // beforehand.
            guild->AddApplicant(std::move(copy));
            char notice[128] = {};
            if (TextScript) TextScript->FormatGuildApplicationReceived(notice, sizeof notice, applicant);
            if (manager && manager->scene) manager->scene->ShowNotice(notice);
            return;
        }
        // On the applicant's side the rank field carries the outcome code instead of a rank. Every
        // code, known or not, ends with the entry cleared.
        switch (record.rank) {
        case 1: ShowBox(4, applicant); break;
        case 2: ShowBox(5, nullptr); break;
        case 3: ShowBox(6, applicant); break;
        case 4:
            if (manager && manager->scene && manager->scene->Notices() && TextScript)
                manager->scene->Notices()->SetText(TextScript->GetLine(kApplicantLeftLine), 1, nullptr);
            break;
        default: break;
        }
        ClearEntry();
    }
}
