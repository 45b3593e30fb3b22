/*
 * Stores what the player's client reports about its slots, per character, and plays the quick-slot
 * list back. Take fills m_lists and AppendList reads it.
 */
#include "tools/loopback/QuickSlotAnswers.h"

#include "platform/ByteReader.h"

namespace {

constexpr uint16_t kEntryType = 0x742, kActiveType = 0x726, kClearActiveType = 0x736;

}  // namespace

bool QuickSlotAnswers::Take(const std::vector<uint8_t>& request, int character) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    if (type == kEntryType) {
        const uint8_t n = in.U8(), used = in.U8(), kind = in.U8(), index = in.U8();
        // A short request or an n past the array stores nothing, yet still returns true because
        // the type was recognised. An entry sent with used 0 overwrites the old one and AppendList
        // then skips it.
        if (in.Ok() && n < 32) m_lists[character][n] = {used, kind, index};
        return true;
    }
    if (type == kActiveType) {
        const uint8_t position = in.U8();
        if (in.Ok()) m_lastActivated[character] = position;
        return true;
    }
    if (type == kClearActiveType) {
        const uint8_t slot = in.U8();
        if (in.Ok() && slot < 2) m_lastCleared[character] = slot;
        return true;
    }
    return false;
}

void QuickSlotAnswers::AppendList(std::vector<uint8_t>& reply, int character) const {
    auto it = m_lists.find(character);
    // Gathered apart because the count goes out first and is known after the loop: two used
    // entries give a 2, then eight bytes.
    std::vector<uint8_t> records;
    uint8_t count = 0;
    if (it != m_lists.end())
        for (uint8_t n = 0; n < 32; ++n) {
            const Entry& e = it->second[n];
            if (!e.used) continue;
            records.insert(records.end(), {n, e.used, e.kind, e.index});
            ++count;
        }
    reply.push_back(count);
    reply.insert(reply.end(), records.begin(), records.end());
}
