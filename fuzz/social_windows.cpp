// What a game server may send to the party and trade windows and the guild data, mixed with the
// player's own steps: the input is a list of records (u8 selector, u8 length, then the bytes). A
// selector below the packet count hands the bytes to that packet's handler; the others click a
// control, drop one control on another, type an amount or an answer, or let a frame pass.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/SocialFuzzHarness.h"
#include "platform/ByteReader.h"
#include "windows/CMenuManager.h"

namespace {

constexpr uint16_t kTradeTypes[] = {0x717, 0x718, 0x719, 0x71B, 0x71D, 0x71E};
constexpr uint16_t kPartyTypes[] = {0x780, 0x781, 0x783, 0x785, 0x786, 0x787, 0x788, 0x789};
constexpr size_t kTrade = std::size(kTradeTypes), kParty = std::size(kPartyTypes), kGuild = 4;

void Guild(CGuildData& guild, size_t which, const uint8_t* body, size_t n) {
    ByteReader in(body, n);
    switch (which) {
    case 0: guild.OnGuildLists(in); break;
    case 1: guild.OnMemberLevel(in); break;
    case 2: guild.OnMemberOnline(in); break;
    default: guild.OnMemberOffline({reinterpret_cast<const char*>(body), n}); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMenuManager* started = socialfuzz::StartInput();
    if (!started) return 0;
    CMenuManager& menus = *started;
    menus.partyMenu.ClearMembers();
    menus.partyMenu.invitationTimer = 0;
    menus.guildData = std::make_unique<CGuildData>();
    ByteReader records(data, size);
    while (records.Remaining() >= 2) {
        const uint8_t selector = records.U8(), n = records.U8();
        const std::span<const uint8_t> body = records.View(std::min<size_t>(n, records.Remaining()));
        if (selector < kTrade) {
            menus.tradeMenu.OnPacket(kTradeTypes[selector], body.data(), uint32_t(body.size()));
        } else if (selector < kTrade + kParty) {
            menus.partyMenu.OnPacket(kPartyTypes[selector - kTrade], body.data(), uint32_t(body.size()));
        } else if (selector < kTrade + kParty + kGuild) {
            Guild(*menus.guildData, selector - kTrade - kParty, body.data(), body.size());
        } else {
            ByteReader in(body.data(), body.size());
            socialfuzz::Act(menus, selector, in);
        }
    }
    socialfuzz::EndInput();
    return 0;
}
