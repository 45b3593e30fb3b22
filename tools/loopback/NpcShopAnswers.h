#pragma once
// The loopback server's side of the sample NPC: its dialog pages, leading to every shop mode and to
// the warehouse, paid-service and guild actions, and the answers to the shop's trades, made on the
// placed character's bag and second store, priced from the sample item table.
#include <cstdint>
#include <vector>


struct CharacterRecord;

class NpcShopAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;
    static constexpr uint8_t kBuyRate = 95, kSellRate = 100;
    static constexpr uint16_t kGreeting = 1;   // the page a click on the NPC opens

    // Whether a request type is the NPC's: the talk and the five trades.
    static bool Handles(uint16_t type);
    // The answers to one request (type first) for the NPC with that id; none for another NPC. A trade
    // changes `player`'s bag and second store, and is refused without a player.
    Packets Answer(const std::vector<uint8_t>& request, uint16_t npcId, CharacterRecord* player);

private:
    static Packets Talk(uint16_t npc, uint16_t dialog, uint16_t choice, const CharacterRecord* player);
    static Packets Buy(const std::vector<uint8_t>& request, CharacterRecord& player);
    static Packets Sell(const std::vector<uint8_t>& request, CharacterRecord& player);
    static Packets Repair(const std::vector<uint8_t>& request, CharacterRecord& player);
    static Packets StoreIn(const std::vector<uint8_t>& request, CharacterRecord& player);
    static Packets StoreOut(const std::vector<uint8_t>& request, CharacterRecord& player);
};
