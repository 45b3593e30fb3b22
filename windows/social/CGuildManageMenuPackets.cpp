// The guild requests the message boxes send on confirmation, and the server's answers to them.
#include "windows/social/CGuildManageMenu.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/social/CGuildMembersMenu.h"
#include "world/CharacterRecord.h"

namespace {

constexpr int kNoCandidatesLine = 93, kPostRemovedLine = 92, kGuildDisbandedLine = 99, kDisbandRefusedLine = 100,
              kYouLeftLine = 543;
// The mode byte of a removal answer. 0 and 1 carry the same values as the expel argument of
// SendRemoveMember; 2 takes the member off the list without a notice, and 3 marks a member who
// left by choice.
constexpr uint8_t kReleased = 0, kExpelled = 1, kRemovedQuietly = 2, kWithdrew = 3;
constexpr size_t kNoticeSize = 256;
// One grade byte and the name after it. The length check in OnCandidates relies on this being
// exactly what its loop reads per row.
constexpr size_t kCandidateRowSize = 15;

// A name from a body: its 14 bytes and a terminator of our own.
struct WireName {
    // Zeroed and one byte longer than the field, so a name that fills all its bytes still ends in
    // a terminator when FindMember and ShownName take it as a C string.
    char text[GuildMember::kNameSize + 1] = {};
    void Read(ByteReader& in) { in.Bytes(reinterpret_cast<uint8_t*>(text), GuildMember::kNameSize); }
};

}  // namespace

// Nothing changes locally here: the rank is written when the answer reaches OnRankSet. A null or
// empty name sends nothing and gives false.
bool CGuildManageMenu::SendSetRank(const char* name, uint8_t rank) {
    if (!name || !name[0]) return false;
    std::vector<uint8_t> p = GuildNameRequest(packet::kGuildSetRank, name, &rank);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

bool CGuildManageMenu::SendRemoveMember(const char* name, uint8_t expel) {
    if (!name || !name[0]) return false;
    std::vector<uint8_t> p = GuildNameRequest(packet::kGuildRemoveMember, name, &expel);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

// The guild is named from the player's own record, so without a record nothing goes out. The null
// last argument means this request has no byte after the name, unlike the two above.
bool CGuildManageMenu::SendDisband() {
    const CharacterRecord* player = Player();
    if (!player) return false;
    std::string guild = player->GuildName();
    std::vector<uint8_t> p = GuildNameRequest(packet::kGuildDisband, guild.c_str(), nullptr);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

// The packet is the bare type and goes straight to the connection, not through SendRequestOnce, so
// the caller learns nothing about it. The departure itself is applied in OnMemberRemoved under
// kWithdrew.
void CGuildManageMenu::SendLeave() {
    ByteWriter p;
    p.U16(packet::kGuildLeave);
    NetClient.Send(p);
}

void CGuildManageMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared before the type is looked at, so an answer whose body is then refused still ends the
    // wait.
    requestPending = 0;
    ByteReader in(body, length);
    switch (type) {
    case packet::kGuildSetRank: OnRankSet(in); break;
    case packet::kGuildRemoveMember: OnMemberRemoved(in); break;
    case packet::kGuildDisband: OnDisbanded(in); break;
    case packet::kGuildRankCodes: OnRankCodes(in); break;
    case packet::kGuildCandidates: OnCandidates(in); break;
    default: break;
    }
}

// Callers must format notices that contain the guild name, and read the old rank, before this call
// wipes both. The member list is left to them.
void CGuildManageMenu::LeaveGuild() {
    if (CharacterRecord* player = Player()) {
        player->SetGuildName("");
        player->guildRank = 0;
    }
}

// Only what exists changes: a name not listed changes no record, and the player's own part runs on
// the player's record whether or not the list holds the player.
void CGuildManageMenu::OnRankSet(ByteReader& in) {
    WireName name;
    name.Read(in);
    const uint8_t rank = in.U8();
    CGuildData* guild = Guild();
    if (!in.Ok() || !guild) return;
    GuildMember* m = guild->FindMember(name.text);
    CharacterRecord* player = Player();
    if (player && PlayerIs(name.text, sizeof name.text)) {
        char text[kNoticeSize] = {};
        const std::string guildName = player->GuildName();
        if (rank == kGuildMaster) {
            // The former master is looked up while the list still holds the old ranks. If the new
            // rank were stored first, this search could find the player instead. With no master
            // listed, both notices are skipped but the rank is still taken.
            if (const GuildMember* old = guild->FindMemberByRank(kGuildMaster); old && TextScript) {
                TextScript->FormatGuildMasterHandedToYou(text, sizeof text, ShownName(*old));
                Notice(text);
                TextScript->FormatGuildBecameMaster(text, sizeof text, guildName);
                Notice(text);
            }
        } else if (rank == kGuildMemberRank) {
            if (player->guildRank == kGuildMaster) guild->ClearApplicants();   // handed the mastership over
            else NoticeLine(kPostRemovedLine);
        } else if (TextScript) {
            TextScript->FormatGuildRankReceived(text, sizeof text, guildName, RankText(rank));
            Notice(text);
        }
        // Stored only after the branches above, which compare the old rank to tell a master who
        // handed over from an officer who lost a post.
        player->guildRank = rank;
    }
    if (m) m->rank = rank;
}

void CGuildManageMenu::OnMemberRemoved(ByteReader& in) {
    WireName name;
    name.Read(in);
    const uint8_t mode = in.U8();
    CGuildData* guild = Guild();
    if (!in.Ok() || !guild) return;
    CharacterRecord* player = Player();
    // Settled before any branch changes the list or the player's record. Modes above 3 match no
    // branch and change nothing.
    const bool self = player && PlayerIs(name.text, sizeof name.text);
    // Made from the packet rather than from the member's record, so it can still be shown after
    // RemoveMember.
    const std::string shown = ShownName(name.text);
    char text[kNoticeSize] = {};
    if (mode == kReleased || mode == kExpelled) {
        if (self) {
            guild->ClearMembers();
            // Reads the player's rank, so it has to come before LeaveGuild sets that to 0.
            if (player->guildRank == kGuildViceMaster) guild->ClearApplicants();
            if (TextScript) {
                if (mode == kReleased) TextScript->FormatGuildYouDismissed(text, sizeof text, player->GuildName());
                else TextScript->FormatGuildYouExpelled(text, sizeof text, player->GuildName());
            }
            Notice(text);
            LeaveGuild();
        } else {
            guild->RemoveMember(name.text);
            if (TextScript) {
                if (mode == kReleased) TextScript->FormatGuildMemberDismissed(text, sizeof text, shown);
                else TextScript->FormatGuildMemberExpelled(text, sizeof text, shown);
            }
            Notice(text);
        }
    } else if (mode == kRemovedQuietly) {
        // No test for the player here: even if the name is the player's, the guild name and rank
        // stay as they are.
        guild->RemoveMember(name.text);
    } else if (mode == kWithdrew) {
        if (self) {
            guild->ClearMembers();
            LeaveGuild();
            NoticeLine(kYouLeftLine);
            if (manager) manager->CloseMenu(CGuildMembersMenu::kId);
        } else {
            guild->RemoveMember(name.text);
            if (TextScript) TextScript->FormatGuildMemberWithdrew(text, sizeof text, shown);
            Notice(text);
        }
    }
}

void CGuildManageMenu::OnDisbanded(ByteReader& in) {
    const uint8_t result = in.U8();
    CGuildData* guild = Guild();
    if (!in.Ok() || !guild) return;
    // Taken first because ClearMembers and LeaveGuild below remove the listed master and the rank
    // that PlayerIsMaster goes by. A refusal is shown to the master alone, a success to everyone
    // else.
    const bool master = PlayerIsMaster();
    if (result != 0) {
        if (master) NoticeLine(kDisbandRefusedLine);
        return;
    }
    if (!master) NoticeLine(kGuildDisbandedLine);
    guild->ClearMembers();
    LeaveGuild();
    if (manager) manager->CloseMenu(kId);
    else Close();
}

void CGuildManageMenu::OnRankCodes(ByteReader& in) {
    const uint8_t n = in.U8();
    CGuildData* guild = Guild();
    // The count must be the body's: a list that runs short is refused whole.
    if (!in.Ok() || n == 0 || !guild || in.Remaining() < n) return;
    guild->AllocRankCodes(n);
    for (uint8_t i = 0; i < n; ++i) guild->SetRankCode(i, in.U8());
    if (manager && manager->msgBoxes && manager->msgBoxes->combo)
        manager->msgBoxes->combo->Open(MSGBoxOkCencelCombo::kAppointRank, 0, subject);
    // The subject serves one appointment, so it is emptied after the box has been opened with it.
    // An answer refused above leaves it in place.
    subject[0] = '\0';
}

void CGuildManageMenu::OnCandidates(ByteReader& in) {
    const uint8_t n = in.U8();
    CGuildData* guild = Guild();
    if (!in.Ok() || !guild) return;
    // Zero candidates is a proper answer with its own notice, whereas OnRankCodes drops a zero
    // count silently.
    if (n == 0) {
        NoticeLine(kNoCandidatesLine);
        return;
    }
    // More candidates than members is no list the box can show: nothing opens.
    if (in.Remaining() < size_t(n) * kCandidateRowSize || n > guild->MemberCount()) return;
    // The check above has made sure of the bytes: n = 3 needs 45. All rows are filled before the
    // box opens, so it finds a complete list.
    guild->AllocRows(n);
    for (uint8_t i = 0; i < n; ++i) {
        GuildCandidateRow row;
        row.titleGrade = in.U8();
        in.Bytes(reinterpret_cast<uint8_t*>(row.name), sizeof row.name);
        guild->SetRow(i, &row);
    }
    if (manager && manager->msgBoxes && manager->msgBoxes->combo)
        manager->msgBoxes->combo->Open(MSGBoxOkCencelCombo::kHandOver, 0, nullptr);
}
