#pragma once
// The loopback game side's keeping of each character's quick-slot list (0x742, sent back inside
// 0x740 at the next entry) and of its two active martial-skill slots (0x726, 0x736).
#include <array>
#include <cstdint>
#include <map>
#include <vector>

class QuickSlotAnswers {
public:
    struct Entry {
        uint8_t used = 0, kind = 0, index = 0;
    };
    using List = std::array<Entry, 32>;

    // Takes 0x742, 0x726 and 0x736 of the character in slot `character`; true when the request was one
    // of them (none of them is answered).
    bool Take(const std::vector<uint8_t>& request, int character);
    // The quick-slot part of 0x740 for the character: the count, then each used entry.
    void AppendList(std::vector<uint8_t>& reply, int character) const;

    const List& Entries(int character) { return m_lists[character]; }
    // The position (martial-skill slot + 1) 0x726 made active last (0x726 names no slot), and the
    // active slot 0x736 emptied last (0xFF none).
    uint8_t LastActivated(int character) { return m_lastActivated[character]; }
    uint8_t LastCleared(int character) { return m_lastCleared.count(character) ? m_lastCleared[character] : 0xFF; }

private:
    std::map<int, List> m_lists;
    std::map<int, uint8_t> m_lastActivated;
    std::map<int, uint8_t> m_lastCleared;
};
