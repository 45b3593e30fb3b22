// What a client may send to the loopback server's world side: steps, hits, pick-ups, warps, the NPC's
// talks and trades and the bag's item requests. The input is a list of records (u8 selector, u8
// length, then the bytes): a selector below the type count sends that request with the bytes as its
// body, the others let the world's clock run. Every answer must be a packet the client's catalogue
// takes, and the bag never keeps an item counted out (money may run out to 0).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/Catalogued.h"
#include "platform/ByteReader.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/ItemAnswers.h"
#include "tools/loopback/LoginResponder.h"
#include "world/CharacterRecord.h"

namespace {

constexpr uint16_t kTypes[] = {0x44D, 0x45A, 0x452, 0x3F6, 0x3FC, 0x70C, 0x711, 0x715,
                               0x727, 0x729, 0x72A, 0x720, 0x721, 0x722, 0x4B1, 0x4B9};
constexpr size_t kTypeCount = std::size(kTypes);
constexpr int kMap = 1;

void CheckBag(const CharacterRecord& player) {
    for (const ItemSlot& s : player.bag)
        if (s.itemId != 0 && s.itemId != ItemSlot::kMoneyId && s.count == 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CharacterRecord player;
    player.SetName("me01");
    LoginResponder::GiveSampleInventory(player);   // money, worn and stacked goods, a second store
    GameWorld world;
    world.SetPlayer(&player);
    uint32_t now = 1000;
    TrapUncatalogued(world.Populate(kMap, now));

    ByteReader records(data, size);
    while (records.Remaining() >= 2) {
        const uint8_t selector = records.U8(), n = records.U8();
        const std::span<const uint8_t> body = records.View(std::min<size_t>(n, records.Remaining()));
        if (selector >= kTypeCount) {
            now += uint32_t(selector) * 100;
            TrapUncatalogued(world.Tick(now));
            continue;
        }
        std::vector<uint8_t> request{uint8_t(kTypes[selector]), uint8_t(kTypes[selector] >> 8)};
        request.insert(request.end(), body.begin(), body.end());
        const uint16_t type = kTypes[selector];
        TrapUncatalogued(ItemAnswers::Handles(type) ? ItemAnswers::Answer(request, player) : world.Answer(request, now));
        CheckBag(player);
    }
    return 0;
}
