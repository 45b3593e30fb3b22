// Sequences of what the game server may send to the guild windows, mixed with the player's clicks:
// each record is a selector byte, a length byte and that many body bytes (times four). A selector
// names a packet handed to its window's OnPacket (the guild lists and the online word to the guild
// data, as the dispatcher does), or a step of the player: setting the member list's view, clicking
// a control of the member list or of the applicants window. Both windows are drawn after each step
// of the player and at the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/SocialFuzzHarness.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildManageMenu.h"
#include "windows/social/CGuildNameMenu.h"

namespace {

enum Choice : uint8_t {
    kDirectory, kCreate, kApply, kLookUp, kSetRank, kRemoveMember, kDisband, kRankCodes, kCandidates, kLists,
    kAdmission, kRefusal, kAcceptance, kOnline, kViewerRank, kClickMembers, kClickApplicants, kChoices
};
constexpr uint16_t kNameTypes[] = {0, packet::kGuildCreate, packet::kGuildApply, packet::kGuildLookUp};
constexpr uint16_t kManageTypes[] = {packet::kGuildSetRank, packet::kGuildRemoveMember, packet::kGuildDisband,
                                     packet::kGuildRankCodes, packet::kGuildCandidates};
constexpr uint16_t kApplicantTypes[] = {packet::kGuildAdmission, packet::kGuildRefusal, packet::kGuildAcceptance};

void Click(CUIWindow& window, uint8_t control) {
    window.SetControlState(control, kControlClicked);
    window.OnControlClick(control);
    ModalKind = kModalNone;   // a question the click opened is left unanswered
}

// What the two windows promise whatever came before.
void Check(CMenuManager& menus) {
    const CGuildMembersMenu& list = menus.guildMembersMenu;
    for (const GuildMemberRow& r : list.rows)
        if (strnlen(r.name, sizeof r.name) >= sizeof r.name) __builtin_trap();
    const int shown = list.view == CGuildMembersMenu::kOfficersView ? CGuildMembersMenu::kOfficersRows
                                                                     : CGuildMembersMenu::kMembersRows;
    if (list.scroll > std::max<int>(int(list.rows.size()) - shown, 0)) __builtin_trap();
    for (const auto& m : menus.guildData->members)
        if (CGuildManageMenu::ShownName(*m).size() > CGuildManageMenu::kShownNameBytes) __builtin_trap();
    // Removals may leave the applicants scrolled past a shorter list; the rows then show nothing.
    const CGuildApplicantsMenu& applicants = menus.guildApplicantsMenu;
    for (int k = 0; k < CGuildApplicantsMenu::kRows; ++k)
        if (applicants.RowIndex(k) != applicants.scroll + k) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMenuManager* started = socialfuzz::StartInput();
    if (!started) return 0;
    CMenuManager& menus = *started;
    socialfuzz::FuzzScene& scene = socialfuzz::Scene();
    menus.guildData = std::make_unique<CGuildData>();
    menus.guildMembersMenu.SetViewerRank(0);
    menus.guildApplicantsMenu.requestPending = 0;
    menus.guildManageMenu.requestPending = 0;
    scene.record.SetName("Hwarang");
    scene.record.SetGuildName("Orchid");
    scene.record.guildRank = size ? data[0] % 14 : 0;
    ModalKind = kModalNone;
    CGuildDirectoryMenu directory;
    CGuildNameMenu nameDialog;
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t selector = data[at];
        const size_t length = data[at + 1] * 4u;   // room for a few entries
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        const uint8_t* body = data + at;
        const uint8_t first = n ? body[0] : 0;
        at += n;
        if (selector & 0x80) {
            directory.Close();   // asked again: a new list
            continue;
        }
        const uint8_t choice = selector % kChoices;
        switch (choice) {
        case kDirectory: {
            // The cells of the entries this chunk filled; the rest are as they were, or blank.
            const uint16_t from = directory.held ? directory.fillCursor : 0;
            directory.OnPacket(packet::kGuildDirectory, body, uint32_t(n));
            char text[64];
            for (size_t k = from; directory.held && k < directory.fillCursor && k < directory.entries.size(); ++k)
                for (uint8_t c = 0; c < 6; ++c) directory.CellText(directory.entries[k], c, text, sizeof text);
            break;
        }
        case kCreate:
        case kApply:
        case kLookUp: nameDialog.OnPacket(kNameTypes[choice], body, uint32_t(n)); break;
        case kSetRank:
        case kRemoveMember:
        case kDisband:
        case kRankCodes:
        case kCandidates:
            if (choice == kCandidates) menus.guildData->FreeRows();   // as the box's closing does
            menus.guildManageMenu.OnPacket(kManageTypes[choice - kSetRank], body, uint32_t(n));
            ModalKind = kModalNone;   // a choice box an answer opened is left unanswered
            if (choice == kCandidates && menus.guildData->RowCount() > menus.guildData->MemberCount())
                __builtin_trap();   // a candidate table is never longer than the members it was made for
            break;
        case kAdmission:
        case kRefusal:
        case kAcceptance:
            menus.guildApplicantsMenu.OnPacket(kApplicantTypes[choice - kAdmission], body, uint32_t(n));
            break;
        case kLists: {
            ByteReader in(body, n);
            menus.guildData->OnGuildLists(in);
            break;
        }
        case kOnline: {
            ByteReader in(body, n);
            menus.guildData->OnMemberOnline(in);
            break;
        }
        case kViewerRank:
            // As the party window's guild tab does it: a second press closes the list.
            scene.record.guildRank = first;
            menus.OpenMenu(CGuildMembersMenu::kId);
            menus.guildMembersMenu.SetViewerRank(first);
            break;
        case kClickMembers:
            if (menus.guildMembersMenu.openId)
                Click(menus.guildMembersMenu, uint8_t(first % CGuildMembersMenu::kControlCount));
            break;
        default:
            if (!menus.guildApplicantsMenu.openId) menus.OpenMenu(CGuildApplicantsMenu::kId);
            Click(menus.guildApplicantsMenu, uint8_t(first % CGuildApplicantsMenu::kControlCount));
            break;
        }
        // Drawn as the player sees them: after the player's own steps and once the input is done.
        if (choice >= kViewerRank) {
            menus.guildMembersMenu.Draw();
            menus.guildApplicantsMenu.Draw();
        }
        Check(menus);
        // The held array is the list's whole size and the fill never runs past it.
        if (directory.held && directory.entries.size() != directory.total) __builtin_trap();
        if (directory.held && directory.fillCursor > directory.total) __builtin_trap();
    }
    menus.guildMembersMenu.Draw();
    menus.guildApplicantsMenu.Draw();
    socialfuzz::EndInput();
    return 0;
}
