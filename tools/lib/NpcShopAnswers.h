#pragma once
// The loopback server's side of the sample NPC: its dialog pages, leading to every shop mode and to
// the warehouse, paid-service and guild actions, and the answers to the shop's trades. It keeps its
// own copy of the player's bag and second store, starting from the placed character's record, and
// prices from the sample item table.
#include <array>
#include <cstdint>
#include <vector>

#include "data/ItemSlot.h"

struct CharacterRecord;

class NpcShopAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;
    static constexpr uint8_t kBuyRate = 95, kSellRate = 100;
    static constexpr uint16_t kGreeting = 1;   // the page a click on the NPC opens

    // The bag and second store the client starts with.
    void SetPlayer(const CharacterRecord& record);
    // Whether a request type is the NPC's: the talk and the five trades.
    static bool Handles(uint16_t type);
    // The answers to one request (type first) for the NPC with that id; none for another NPC.
    Packets Answer(const std::vector<uint8_t>& request, uint16_t npcId);

    const std::array<ItemSlot, 32>& Bag() const { return m_bag; }
    const std::array<ItemSlot, 32>& Store() const { return m_store; }

private:
    Packets Talk(uint16_t npc, uint16_t dialog, uint16_t choice) const;
    Packets Buy(const std::vector<uint8_t>& request);
    Packets Sell(const std::vector<uint8_t>& request);
    Packets Repair(const std::vector<uint8_t>& request);
    Packets StoreIn(const std::vector<uint8_t>& request);
    Packets StoreOut(const std::vector<uint8_t>& request);
    std::vector<uint8_t> SecondStore() const;
    uint8_t MoneySlot() const;      // 1-based, 0 none
    uint8_t PutInBag(const ItemSlot& item);   // 1-based slot taken, 0 no room

    std::array<ItemSlot, 32> m_bag{}, m_store{};
};

// Gives a sample character what the shop needs: money, a worn sword, herbs, and a second store.
void StockSampleShopper(CharacterRecord& record);

struct SampleTables;
// The sample NPC's pages 1..4 with their buttons, and the notice texts of dialog ids 237 and 239.
void AddSampleNpcDialogs(SampleTables& tables);
