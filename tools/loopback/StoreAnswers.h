#pragma once
// The loopback game side's warehouse, paid services and item upgrade: a store of two pages kept for
// the run, and the answers to the stored-items request, the deposits and withdrawals (each followed by the fresh list), the service questions and
// choices, and the upgrade, which succeeds by a seeded sequence.
#include <cstdint>
#include <vector>

#include "data/ItemSlot.h"
#include "world/CharacterRecord.h"

class StoreAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;
    static constexpr uint8_t kPages = 2;
    static constexpr uint32_t kServiceValueA = 1500, kServiceValueB = 250000;
    static constexpr uint32_t kUpgradeSuccessPercent = 60;

    StoreAnswers();
    // The answers to a request this side handles, none for any other; `player` is the placed
    // character's record, whose bag and equipment change as a server's would.
    Packets Answer(const std::vector<uint8_t>& request, CharacterRecord& player);

    const std::vector<ItemSlot>& Store() const { return m_store; }

private:
    std::vector<uint8_t> StoredItems() const;
    Packets Deposit(const std::vector<uint8_t>& request, CharacterRecord& player);
    Packets Withdraw(const std::vector<uint8_t>& request, CharacterRecord& player);
    Packets Upgrade(const std::vector<uint8_t>& request, CharacterRecord& player);
    static std::vector<uint8_t> ChangedSlots(uint16_t type, const std::vector<uint8_t>& slots, const CharacterRecord& player);

    std::vector<ItemSlot> m_store;   // [position - 1]
    uint32_t m_random = 2026;        // the upgrade's own sequence, the same every run
};
