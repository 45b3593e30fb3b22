/*
 * Keeps the player's party list in step with the server and draws it, with buttons that prepare
 * party chat commands. OnPacket parses each message and either updates the list or raises a
 * notice; the first member in the list counts as the leader, so its order matters. An invitation
 * opens a text prompt and starts a timer, and either AnswerInvitation or the expiry in
 * TickInvitation sends the reply. The command buttons send nothing themselves: they only fill the
 * text entry with a command.
 */
#include "windows/social/CPartyMenu.h"

#include <cstring>

#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "sound/SoundEffects.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/social/CSocialMenus.h"
#include "windows/social/YesAnswer.h"
#include "world/CCharacter.h"
#include "world/CObjectManager.h"
#include "world/CharacterRecord.h"

namespace {

constexpr uint8_t kBackground = 0, kPressedButton = 12;
constexpr uint8_t kInviteButton = 3, kExpelButton = 4, kDissolveButton = 5, kChatButton = 6, kLeaveButton = 7;
constexpr uint8_t kNameColumn = 11, kLevelColumn = 12;
constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr int32_t kRowHeight = 17, kRowTop = 5, kRowTextHeight = 12, kRowInset = 3;
constexpr size_t kNoticeSize = 200;
constexpr uint16_t kLevelUpSound = 347;
constexpr uint8_t kCommandLength = 64;
constexpr uint8_t kYes = 0, kNo = 1, kTimedOut = 2;
constexpr uint8_t kFirstResultLine = 2, kLastResultLine = 9, kDeclined = 10;

// The tooltip line of each control; 0 none.
constexpr int kTooltips[CPartyMenu::kControlCount] = {0, 263, 264, 265, 266, 267, 268, 269, 0, 0, 0, 0, 0};
// The chat command each command button types: invite, expel, dissolve, party chat, leave.
constexpr int kCommandLines[5] = {439, 449, 441, 451, 443};

std::array<ImagePiece, CPartyMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CPartyMenu::kPieceCount> t{};
    t[kBackground] = {0, {0, 0, 187, 397}};
    // The button looks lie in a column right of the background on the same sheet.
    for (int p = 1; p < CPartyMenu::kPieceCount; ++p) {
        // Twelve looks in two columns 60 apart and rows 22 apart. Piece 12 gives column 1 and row
        // 5, so it starts at x 250, y 110.
        const int32_t x = 190 + ((p - 1) % 2) * 60, y = ((p - 1) / 2) * 22;
        t[size_t(p)] = {0, {x, y, x + 56, y + 20}};
    }
    return t;
}

std::array<Rect, CPartyMenu::kControlCount> BuildRects() {
    std::array<Rect, CPartyMenu::kControlCount> r{};
    // Left of the menu bar (x 610) and above the skill panel (y 331), which are drawn over the window:
    // the five buttons two to a row under a shorter list.
    r[0] = {590, 4, 606, 20};
    r[1] = {463, 30, 533, 50};
    r[2] = {535, 30, 605, 50};
    for (int i = 0; i < 5; ++i) {
        // The fifth button (i = 4) falls in the left column of the third row, top 306 and bottom
        // 326, which still ends above the skill panel.
        const int32_t left = 463 + 60 * (i % 2), top = 258 + 24 * (i / 2);
        r[size_t(3 + i)] = {left, top, left + 56, top + 20};
    }
    r[8] = {463, 56, 607, 58};
    r[9] = {463, 252, 607, 254};
    r[10] = {547, 60, 548, 250};
    r[kNameColumn] = {463, 60, 547, 250};
    r[kLevelColumn] = {548, 60, 607, 250};
    return r;
}

}  // namespace

// Reads the fields in wire order, so the order of these calls must not change. A record cut short
// comes back empty rather than half filled.
PartyMember PartyMember::Read(ByteReader& in) {
    PartyMember m;
    m.id = in.U16();
    in.Bytes(m.name, sizeof m.name);
    m.level = in.U8();
    in.Bytes(m.reserved, sizeof m.reserved);
    m.barValue = in.U32();
    m.barMax = in.U32();
    if (!in.Ok()) m = PartyMember{};
    return m;
}

// The length is bounded by the field size, so a name that fills all its bytes without a NUL is
// read correctly.
std::string PartyMember::Name() const { return std::string(name, strnlen(name, kNameSize)); }

const std::array<ImagePiece, CPartyMenu::kPieceCount>& CPartyMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CPartyMenu::kControlCount>& CPartyMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CPartyMenu::CPartyMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CPartyMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    for (uint8_t i = 0; controls && i < kControlCount; ++i) {
        UIControl& c = controls[i];
        // Controls 0 to 7 are the clickable ones; OnControlClick and Draw use the same limit, so a
        // new button has to keep all three in agreement.
        if (i < 8) {
            // Close 1..3, the tabs 4 and 5, the command buttons 7..11 and one pressed look.
            const uint8_t normal = i == 0 ? 1 : i < 3 ? uint8_t(3 + i) : uint8_t(4 + i);
            c.pieceNormal = c.pieceHover = normal;
            c.piecePressed = i == 0 ? 3 : kPressedButton;
            if (i == 0) c.pieceHover = 2;
        } else {
            c.kind = 5;   // separators and the list's columns: drawn by the window
        }
        SetTooltipLine(i, kTooltips[i]);
    }
    rect = {453, 0, 640, 397};
    AlignRight();
    return f;
}

// Frees the member records before the base class releases the window's own resources.
void CPartyMenu::Release() {
    members.clear();
    CUIWindow::Release();
}

// The member list stays, because party packets keep changing it while the window is closed. Any
// text entry in progress is ended, whichever field started it.
void CPartyMenu::Close() {
    openId = 0;
    if (ImeInput.mode != kNoTextField) ImeInput.SetActive(false, 0, nullptr);
}

// The list keeps ownership of the returned record; the pointer is valid until that member is
// removed or the list is cleared. An index past the end gives null.
PartyMember* CPartyMenu::MemberAt(uint8_t index) { return index < members.size() ? members[index].get() : nullptr; }

PartyMember* CPartyMenu::FindMember(const uint16_t* id) {
    // Reuses the const search. Casting the const away is allowed because this overload is called
    // on a non-const object that owns the records.
    return const_cast<PartyMember*>(static_cast<const CPartyMenu*>(this)->FindMember(id));
}

const PartyMember* CPartyMenu::FindMember(const uint16_t* id) const {
    if (!id) return nullptr;
    for (const auto& m : members)
        if (m->id == *id) return m.get();
    return nullptr;
}

// Stores a copy at the end of the list, so the caller's record may be temporary. Ids are not
// compared: adding the same member twice gives two rows.
void CPartyMenu::AddMember(const PartyMember* member) {
    if (member) members.push_back(std::make_unique<PartyMember>(*member));
}

int CPartyMenu::RemoveMember(uint16_t id) {
    for (auto it = members.begin(); it != members.end(); ++it)
        if ((*it)->id == id) {
            // Erasing invalidates the iterator, so the method returns at once. Only the first
            // record with the id is removed.
            members.erase(it);
            return 1;
        }
    return 0;
}

uint16_t CPartyMenu::PlayerId() const { return manager && manager->scene ? manager->scene->PlayerId() : 0; }

std::string CPartyMenu::PlayerName() const {
    const CharacterRecord* r = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    return r ? r->Name() : std::string();
}

// Leadership is not stored anywhere: it follows from being first in the list. When the leader is
// removed, the next member becomes the leader by position.
bool CPartyMenu::PlayerLeads() const { return !members.empty() && members.front()->id == PlayerId(); }

void CPartyMenu::Notice(const char* text) {
    if (manager && manager->scene) manager->scene->ShowNotice(text);
}

void CPartyMenu::NoticeLine(int line) {
    if (manager && manager->scene) manager->scene->ShowNoticeLine(line);
}

// Marks the character only if the object manager currently holds it; otherwise nothing happens.
void CPartyMenu::MarkCharacter(uint16_t id) {
    CObjectManager* objects = manager && manager->scene ? manager->scene->Objects() : nullptr;
    if (CCharacter* c = objects ? objects->FindCharacter(id) : nullptr) c->partyMember = 1;
}

void CPartyMenu::Invite(const char* name) {
    if (!name || !name[0]) return;
    // A name that cannot fit the 14-byte field with its NUL names nobody.
    const size_t length = strnlen(name, PartyMember::kNameSize);
    // With a 14-byte field, 13 bytes pass and 14 are refused, since strnlen then found no NUL
    // within the field.
    if (length >= PartyMember::kNameSize) return;
    const std::string wanted(name, length);
    if (wanted == PlayerName()) return;
    ByteWriter out;
    out.U16(packet::kPartyInvite);
    out.FixedString(wanted, PartyMember::kNameSize);
    NetClient.Send(out);
    char text[kNoticeSize] = {};
    if (TextScript) TextScript->FormatPartyInviteSent(text, sizeof text, wanted);
    // Shown as soon as the request is sent; the server's verdict arrives later as an invite
    // result.
    Notice(text);
}

void CPartyMenu::AnswerInvitation(const char* text) {
    const bool yes = IsYesAnswer(text);
    ByteWriter answer;
    answer.U16(packet::kPartyInviteAnswer);
    answer.U8(yes ? kYes : kNo);
    NetClient.Send(answer);
    if (!yes) {
        // The inviter kept from 0x780: a prompt's first word is not a name in every language.
        char notice[kNoticeSize] = {};
        if (TextScript) TextScript->FormatPartyInviteRefused(notice, sizeof notice, inviter);
        Notice(notice);
    }
    // Stops the countdown, so TickInvitation cannot send a second, timed-out answer to the same
    // invitation.
    invitationTimer = 0.0f;
}

void CPartyMenu::TickInvitation() {
    // Zero means that no invitation is waiting. A positive timer loses the frame time on each
    // call, and the call that brings it to zero or below sends the timeout answer once and closes
    // the prompt.
    if (invitationTimer <= 0.0f) return;
    invitationTimer -= FrameSeconds;
    if (invitationTimer > 0.0f) return;
    invitationTimer = 0.0f;
    ByteWriter answer;
    answer.U16(packet::kPartyInviteAnswer);
    answer.U8(kTimedOut);
    NetClient.Send(answer);
    ImeInput.SetActive(false, 0, nullptr);
}

void CPartyMenu::OnMembers(ByteReader& in) {
    const uint8_t n = in.U8();
    // A count of 0 does not mean an empty list: it announces one joining member, whose single
    // record follows and is appended. Any other count replaces the whole list.
    const size_t count = n == 0 ? 1 : n;
    // Every record is read before the list changes: a short list is dropped whole.
    if (!in.Ok() || count * PartyMember::kSize > in.Remaining()) return;
    std::vector<PartyMember> read;
    for (size_t i = 0; i < count; ++i) read.push_back(PartyMember::Read(in));
    if (!in.Ok()) return;
    char text[kNoticeSize] = {};
    if (n == 0) {
        AddMember(&read[0]);
        MarkCharacter(read[0].id);
        if (TextScript) TextScript->FormatPartyMemberJoined(text, sizeof text, read[0].Name());
        Notice(text);
        return;
    }
    ClearMembers();
    for (const PartyMember& m : read) {
        AddMember(&m);
        MarkCharacter(m.id);
    }
    // A replacement list with a single record is taken over silently. For longer ones the notice
    // names the first record, the leader.
    if (n != 1) {
        if (TextScript) TextScript->FormatPartyJoined(text, sizeof text, read[0].Name());
        Notice(text);
    }
}

// The notice is built before the removal, because it reads names from records that the removal
// frees.
void CPartyMenu::OnMemberLeft(uint16_t id) {
    const PartyMember* left = FindMember(&id);
    const uint16_t player = PlayerId();
    // A member the list does not hold has no name to show: it is only removed.
    if (left && members.size() > 2) {
        char text[kNoticeSize] = {};
        if (left == members[0].get()) {
            // When the leader goes, members[1] is the successor, as it moves to the front after
            // the erase. In a list A, B, C where A leaves, the notice names B.
            if (TextScript && player == members[0]->id)
                TextScript->FormatPartyYouLeftNewLeader(text, sizeof text, members[1]->Name());
            else if (TextScript)
                TextScript->FormatPartyMemberLeftNewLeader(text, sizeof text, members[0]->Name(), members[1]->Name());
            Notice(text);
        } else if (id == player) {
            NoticeLine(285);
        } else {
            if (TextScript) TextScript->FormatPartyMemberLeft(text, sizeof text, left->Name());
            Notice(text);
        }
    }
    // If the player is the one who left, the whole list goes, not just the player's own row.
    if (id == player) ClearMembers();
    else RemoveMember(id);
}

void CPartyMenu::OnMemberExpelled(uint16_t id) {
    const uint16_t player = PlayerId();
    if (id == player) {
        NoticeLine(288);
        ClearMembers();
        return;
    }
    const PartyMember* expelled = FindMember(&id);
    // Only the leader sees who was expelled; for the other members the row disappears without a
    // notice. The name is read before RemoveMember frees the record.
    if (expelled && PlayerLeads()) {
        char text[kNoticeSize] = {};
        if (TextScript) TextScript->FormatPartyMemberKicked(text, sizeof text, expelled->Name());
        Notice(text);
    }
    RemoveMember(id);
}

void CPartyMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    requestPending = 0;
    ByteReader in(body, length);
    switch (type) {
    case packet::kPartyInvite: {
        const std::string name = in.FixedString(PartyMember::kNameSize);
        if (!in.Ok()) return;
        // Kept for the refusal notice in AnswerInvitation. A second invitation overwrites it and
        // restarts the timer.
        inviter = name;
        char prompt[kNoticeSize] = {};
        if (TextScript) TextScript->FormatPartyInviteReceived(prompt, sizeof prompt, name);
        ImeInput.StartWithPrompt(prompt, true, 2, nullptr);
        // Records what the open prompt is for, so that its answer can be told apart from other
        // prompts.
        if (manager) manager->promptPurpose = kPrompt;
        invitationTimer = kInvitationSeconds;
        return;
    }
    case packet::kPartyInviteResult: {
        const std::string name = in.FixedString(PartyMember::kNameSize);
        const uint8_t code = in.U8();
        if (!in.Ok()) return;
        if (code >= kFirstResultLine && code <= kLastResultLine) {
            NoticeLine(271 + code);
        } else if (code == kDeclined) {
            char text[kNoticeSize] = {};
            if (TextScript) TextScript->FormatPartyInviteDeclined(text, sizeof text, name);
            Notice(text);
        }
        return;
    }
    case packet::kPartyLeave: case packet::kPartyExpel: {
        const uint8_t flag = in.U8();
        const uint16_t id = in.U16();
        // Leaving and expulsion share one layout, a flag and an id. Only flag 0 changes the list.
        if (!in.Ok() || flag != 0) return;
        if (type == packet::kPartyLeave) OnMemberLeft(id);
        else OnMemberExpelled(id);
        return;
    }
    case packet::kPartyMembers: OnMembers(in); return;
    case packet::kPartyMemberLevel: {
        const uint16_t id = in.U16();
        const uint8_t level = in.U8();
        if (!in.Ok()) return;
        if (PartyMember* m = FindMember(&id)) m->level = level;
        CObjectManager* objects = manager && manager->scene ? manager->scene->Objects() : nullptr;
        // The level-up sound and effect depend on the character being present, not on the member
        // list, so they also play when the id has no row.
        if (CCharacter* c = objects ? objects->FindCharacter(id) : nullptr) {
            PlaySoundEffect(kLevelUpSound);
            c->levelUpFrame = 1.0f;
        }
        return;
    }
    case packet::kPartyMemberBar: {
        const uint16_t id = in.U16();
        const uint32_t value = in.U32(), maximum = in.U32();
        if (!in.Ok()) return;
        // An id that is not in the list is ignored; both bar values are replaced together so that
        // they stay a matching pair.
        if (PartyMember* m = FindMember(&id)) {
            m->barValue = value;
            m->barMax = maximum;
        }
        return;
    }
    case packet::kPartyDissolve:
        ClearMembers();
        NoticeLine(287);
        return;
    default: return;
    }
}

void CPartyMenu::OnControlClick(uint8_t control) {
    // The separators and columns from control 8 on are never clickable, and a button acts only in
    // its clicked state.
    if (control >= 8 || !controls || controls[control].state != kControlClicked) return;
    const bool inParty = HasParty() != 0, leads = PlayerLeads();
    switch (control) {
    case 0:
        if (manager) manager->CloseMenu(kId);
        return;
    case 2: {
        const CharacterRecord* r = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
        // Without a guild the guild tab does nothing. A non-null record also implies a non-null
        // manager, so the next line needs no check.
        if (!r || r->GuildName().empty()) return;
        manager->OpenMenu(CGuildMembersMenu::kId);
        socialMenus->guildMembersMenu.SetViewerRank(r->guildRank);
        return;
    }
    // Inviting is open to a player without a party, who can start one, and to a leader. Expelling
    // and dissolving need leadership; chatting and leaving need a party.
    case kInviteButton: if (inParty && !leads) return; break;
    case kExpelButton: case kDissolveButton: if (!leads) return; break;
    case kChatButton: case kLeaveButton: if (!inParty) return; break;
    default: return;
    }
    const char* command = TextScript ? TextScript->GetLine(kCommandLines[control - kInviteButton]) : nullptr;
    ImeInput.SetActive(true, kCommandLength, command ? command : "");
}

void CPartyMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // A click is passed on only with no modal box open and no request awaiting its reply.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending && IsLeftReleasedInside())
        OnControlClick(hovered);
}

void CPartyMenu::Draw() {
    if (const Rect* src = GetPieceRect(kBackground))
        if (Surface* sheet = GetPieceSheet(kBackground)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    // Draws the eight buttons one by one after the background, which would otherwise cover them.
    for (uint8_t c = 0; c < 8 && controls; ++c) DrawControl(c);
    if (manager && hovered < kControlCount && controls) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    if (!controls) return;
    const Rect& names = controls[kNameColumn].rect;
    const Rect& levels = controls[kLevelColumn].rect;
    for (size_t i = 0; i < members.size(); ++i) {
        // Rows follow the list order, so the leader is on top. The first row starts at 60 + 5 = 65
        // and the third at 65 + 2 * 17 = 99.
        const int32_t top = names.top + kRowTop + kRowHeight * int32_t(i);
        const Rect nameRect{names.left + kRowInset, top, names.right - kRowInset, top + kRowTextHeight};
        const Rect levelRect{levels.left + kRowInset, top, levels.right - kRowInset, top + kRowTextHeight};
        DrawTextGdi(members[i]->Name().c_str(), &nameRect, kTextColour, 0, nullptr);
        DrawTextGdi(std::to_string(members[i]->level).c_str(), &levelRect, kTextColour, 1, nullptr);
    }
}
