// Sequences of what the game server may send to the guild windows: each record is a type selector
// byte, a length byte and that many body bytes, handed to the window's OnPacket in turn (the guild
// lists to the guild data, as the dispatcher does).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "ui/CNoticeBox.h"
#include "windows/CGameSceneLink.h"
#include "windows/CMenuManager.h"
#include "windows/social/CGuildData.h"
#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildManageMenu.h"
#include "windows/social/CGuildNameMenu.h"
#include "world/CharacterRecord.h"

namespace {

class FuzzScene : public CGameSceneLink {
public:
    CNoticeBox* Notices() override { return &notices; }
    CharacterRecord* PlayerRecord() override { return &record; }

    CNoticeBox notices;
    CharacterRecord record;
};

constexpr uint16_t kGuildLists = 0x76F;
constexpr uint16_t kTypes[] = {CGuildDirectoryMenu::kPacket, CGuildNameMenu::kCreateRequest, CGuildNameMenu::kApplyRequest,
                               CGuildNameMenu::kLookUpRequest, CGuildManageMenu::kSetRank, CGuildManageMenu::kRemoveMember,
                               CGuildManageMenu::kDisbandRequest, CGuildManageMenu::kRankCodes,
                               CGuildManageMenu::kCandidates, kGuildLists};

bool IsManageType(uint16_t type) {
    return type == CGuildManageMenu::kSetRank || type == CGuildManageMenu::kRemoveMember ||
           type == CGuildManageMenu::kDisbandRequest || type == CGuildManageMenu::kRankCodes ||
           type == CGuildManageMenu::kCandidates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGuildDirectoryMenu directory;
    CGuildNameMenu nameDialog;
    // The management window answers through the manager's guild data and the player's record; the
    // manager is left without windows made or boxes, so its answers change data only.
    static FuzzScene scene;
    static CMenuManager menus;
    menus.scene = &scene;
    menus.guildData = std::make_unique<CGuildData>();
    CGuildManageMenu& manage = menus.guildManageMenu;
    manage.SetManager(&menus);
    scene.record.SetName("Hwarang");
    scene.record.SetGuildName("Lotus");
    scene.record.guildRank = size ? data[0] % 14 : 0;
    NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
    size_t at = 0;
    while (at + 2 <= size) {
        const uint16_t type = kTypes[data[at] % (sizeof kTypes / sizeof kTypes[0])];
        const size_t length = data[at + 1] * 4u;   // room for a few entries
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        if (data[at - 2] & 0x80) {
            directory.Close();   // asked again: a new list
        } else if (type == CGuildDirectoryMenu::kPacket) {
            directory.OnPacket(type, data + at, uint32_t(n));
        } else if (type == kGuildLists) {
            ByteReader in(data + at, n);
            menus.guildData->OnGuildLists(in);
        } else if (IsManageType(type)) {
            if (type == CGuildManageMenu::kCandidates) menus.guildData->FreeRows();   // as the box's closing does
            manage.OnPacket(type, data + at, uint32_t(n));
        } else {
            nameDialog.OnPacket(type, data + at, uint32_t(n));
        }
        at += n;
        // The held array is the list's whole size and the fill never runs past it.
        if (directory.held && directory.entries.size() != directory.total) __builtin_trap();
        if (directory.held && directory.fillCursor > directory.total) __builtin_trap();
        char text[64];
        for (const GuildDirectoryEntry& e : directory.entries)
            for (uint8_t c = 0; c < 6; ++c) directory.CellText(e, c, text, sizeof text);
        // A candidate table is never longer than the members it was made for.
        if (menus.guildData->RowCount() > menus.guildData->MemberCount() && type == CGuildManageMenu::kCandidates)
            __builtin_trap();
        for (const auto& m : menus.guildData->members)
            if (CGuildManageMenu::ShownName(*m).size() > CGuildManageMenu::kShownNameBytes) __builtin_trap();
    }
    NetClient.SetOutgoingSink(nullptr);
    return 0;
}
