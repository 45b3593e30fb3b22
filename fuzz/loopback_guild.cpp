// Sequences of guild requests and '#' lines a client may send the loopback server: the first byte
// picks the placed character (the sample master or a character without a guild), then each record
// is a type selector byte, a length byte and that many body bytes. The record the answers change
// stays consistent with the rosters, and every answer is a packet the client has a row for.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/Catalogued.h"
#include "platform/ByteReader.h"
#include "tools/loopback/ChatAnswers.h"
#include "tools/loopback/GuildAnswers.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/samplebase/SampleCodePage.h"

namespace {

constexpr uint16_t kTypes[] = {0x770, 0x771, 0x772, 0x773, 0x774, 0x776, 0x777,
                               0x77A, 0x77C, 0x77D, 0x77E, 0x795, 0x3E8};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    GuildAnswers guilds;
    ChatAnswers chat;
    CharacterRecord master = LoginResponder::MakeRecord(1, 1, InSampleCodePage(LoginResponder::kFirstSampleName), 12);
    master.SetGuildName(InSampleCodePage(GuildAnswers::kSampleGuild));
    master.guildRank = GuildAnswers::kMaster;
    guilds.Seat(master);
    CharacterRecord player = data[0] & 1 ? master : LoginResponder::MakeRecord(2, 2, InSampleCodePage(LoginResponder::kSecondSampleName), 35);
    chat.SetHashLineTargets({&player, &guilds});
    TrapUncatalogued(guilds.Place(player));
    size_t at = 1;
    while (at + 2 <= size) {
        const uint16_t type = kTypes[data[at] % (sizeof kTypes / sizeof kTypes[0])];
        const size_t length = data[at + 1] % 24u;
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        std::vector<uint8_t> request{uint8_t(type), uint8_t(type >> 8)};
        request.insert(request.end(), data + at, data + at + n);
        at += n;
        if (type == 0x3E8) {
            if (auto answers = chat.Answer(request, player.Name(), 100)) TrapUncatalogued(*answers);
        } else {
            TrapUncatalogued(guilds.Answer(request, player));
        }
        // The placed character's guild, when it has one, lists it at the rank its record holds.
        const bool named = !player.GuildName().empty();
        if (named != (player.guildRank != 0)) __builtin_trap();
        if (!named) continue;
        const GuildAnswers::Guild* g = guilds.FindGuild(player.GuildName());
        if (!g) __builtin_trap();
        int masters = 0;
        bool listed = false;
        for (const GuildAnswers::Member& m : g->members) {
            masters += m.rank == GuildAnswers::kMaster;
            if (m.name == player.Name()) listed = m.rank == player.guildRank;
        }
        if (!listed || masters > 1) __builtin_trap();
    }
    TrapUncatalogued(guilds.Directory());
    return 0;
}
