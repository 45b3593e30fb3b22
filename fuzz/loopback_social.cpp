// What a client may send to the loopback server's chat, party and trade side, the '#' lines among
// it: the input is a list of records (u8 selector, u8 length, then the bytes). A selector below the
// type count sends that request with the bytes as its body; the next ones send a '#' line of a known
// word with the bytes as the rest of the line; the others let the world's clock run. Every answer
// must be a packet the client's catalogue takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/Catalogued.h"
#include "platform/ByteReader.h"
#include "tools/loopback/ChatAnswers.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/SocialAnswers.h"
#include "tools/samplebase/SampleCodePage.h"
#include "world/CharacterRecord.h"

namespace {

constexpr uint16_t kTypes[] = {0x3E8, 0x3ED, 0x3EE, 0x3F2, 0x741, 0x744, 0x717, 0x718, 0x719, 0x71A,
                               0x71B, 0x71D, 0x71E, 0x780, 0x782, 0x783, 0x788, 0x789};
const char* const kWords[] = {"invite", "leave", "level", "hurt", "off", "online", "trade"};
constexpr size_t kTypeCount = std::size(kTypes), kWordCount = std::size(kWords);
constexpr uint16_t kPlayerId = 100;
constexpr int kMap = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CharacterRecord player;
    player.SetName("me01");
    const std::string other = InSampleCodePage(GameWorld::kOtherPlayerName);
    for (size_t i = 0; i < player.bag.size(); ++i) {
        player.bag[i].itemId = i == 0 ? ItemSlot::kMoneyId : uint16_t(1 + i % 12);
        player.bag[i].count = uint32_t(1 + i % 3) * (i == 0 ? 1000 : 1);
    }
    SocialAnswers social;
    GameWorld world;
    uint32_t now = 1000;
    ChatAnswers chat;
    chat.SetHashLineTargets({&player, nullptr, &social, &world, [&now] { return now; }});
    TrapUncatalogued(world.Populate(kMap, now));

    ByteReader records(data, size);
    while (records.Remaining() >= 2) {
        const uint8_t selector = records.U8(), n = records.U8();
        const std::span<const uint8_t> body = records.View(std::min<size_t>(n, records.Remaining()));
        std::vector<uint8_t> request;
        if (selector < kTypeCount) {
            request = {uint8_t(kTypes[selector]), uint8_t(kTypes[selector] >> 8)};
        } else if (selector < kTypeCount + kWordCount) {
            const std::string word = std::string(kWords[selector - kTypeCount]) + " ";
            request = {0xE8, 0x03};
            request.insert(request.end(), word.begin(), word.end());
        } else {
            now += uint32_t(selector) * 100;
            TrapUncatalogued(world.Tick(now));
            continue;
        }
        request.insert(request.end(), body.begin(), body.end());
        const uint16_t type = uint16_t(request[0] | request[1] << 8);
        if (SocialAnswers::Handles(type)) {
            TrapUncatalogued(social.Answer(request, &player, kPlayerId, GameWorld::kOtherPlayerId, other));
        } else if (auto answers = chat.Answer(request, player.Name(), kPlayerId)) {
            TrapUncatalogued(*answers);
        }
    }
    return 0;
}
