// What a game server may send around a trade, mixed with the player's own steps: the input is a
// list of records (u8 selector, u8 length, then the bytes). Selectors 0..8 are the packets 0x717 to
// 0x71f (the bag update to the inventory, the rest to the trade window, the two the dispatcher drops
// included); 9 moves the mouse over the window and draws it with the information box; 10 opens a
// trade as the server's acceptance does; the others click, drop, type or let a frame pass.
// While the trade is open nothing it holds may appear or vanish, the side states agree with the
// offers, and the bag copy controls show the entries the scroll says.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "fuzz/SocialFuzzHarness.h"
#include "input/CInputDevice.h"
#include "platform/ByteReader.h"
#include "windows/CMenuManager.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/social/CTradeMenu.h"

namespace {

constexpr uint16_t kFirstType = 0x717, kBagUpdate = 0x71F;
constexpr uint8_t kTypes = kBagUpdate - kFirstType + 1, kMouse = kTypes, kStart = kTypes + 1;

using Totals = std::vector<std::pair<uint16_t, uint64_t>>;   // pieces by item id, in id order

// Pieces of every item between the bag copy and the player's own trade slots.
Totals Held(const CTradeMenu& trade) {
    Totals t;
    for (size_t e = 1; e <= CTradeMenu::kEntries; ++e)
        if (trade.bagCopy[e].itemId) t.emplace_back(trade.bagCopy[e].itemId, trade.bagCopy[e].count);
    for (size_t s = 1; s <= CTradeMenu::kMoneySlot; ++s)
        if (trade.tradeSlots[s].itemId) t.emplace_back(trade.tradeSlots[s].itemId, trade.tradeSlots[s].count);
    std::sort(t.begin(), t.end());
    Totals merged;
    for (const auto& [id, count] : t) {
        if (!merged.empty() && merged.back().first == id) merged.back().second += count;
        else merged.emplace_back(id, count);
    }
    return merged;
}

bool Empty(const CTradeMenu& trade, size_t first, size_t last) {
    for (size_t s = first; s <= last; ++s)
        if (trade.tradeSlots[s].itemId) return false;
    return true;
}

void Check(CTradeMenu& trade, const Totals& opened) {
    if (trade.scroll % CTradeMenu::kScrollStep || trade.scroll > CTradeMenu::kMaxScroll) __builtin_trap();
    for (uint8_t i = 0; i < 16; ++i)
        if (trade.GetSlotValue(uint8_t(CTradeMenu::kFirstBagControl + 2 * i)) != trade.scroll + 1 + i) __builtin_trap();
    if (trade.openId != CTradeMenu::kId) return;
    if (Held(trade) != opened) __builtin_trap();
    for (size_t s = 1; s <= CTradeMenu::kMoneySlot; ++s)
        if (trade.tradeSlots[s].itemId && (trade.tradeMap[s] < 1 || trade.tradeMap[s] > CTradeMenu::kEntries))
            __builtin_trap();   // taking it back would find no entry to return to
    // The look and the ready flag agree; a side shown empty offers nothing, and the player's own side
    // shown with items offers some (the partner's is what the server says, an empty item included).
    const uint8_t own = trade.GetSideState(CTradeMenu::kOwnState), partner = trade.GetSideState(CTradeMenu::kPartnerState);
    if (own == 0 || partner == 0) __builtin_trap();
    if ((own == kTradeEmpty) != Empty(trade, 1, CTradeMenu::kMoneySlot) && own != kTradeReady) __builtin_trap();
    if (partner == kTradeEmpty && !Empty(trade, CTradeMenu::kFirstPartnerSlot, CTradeMenu::kPartnerMoneySlot))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMenuManager* started = socialfuzz::StartInput();
    if (!started) return 0;
    CMenuManager& menus = *started;
    CTradeMenu& trade = menus.tradeMenu;
    menus.inventoryMenu.BindSlots();
    Totals opened;
    ByteReader records(data, size);
    while (records.Remaining() >= 2) {
        const bool wasOpen = trade.openId == CTradeMenu::kId;
        const uint8_t selector = records.U8(), n = records.U8();
        const std::span<const uint8_t> body = records.View(std::min<size_t>(n, records.Remaining()));
        ByteReader in(body.data(), body.size());
        if (selector < kTypes) {
            const uint16_t type = uint16_t(kFirstType + selector);
            if (type == kBagUpdate) menus.inventoryMenu.OnPacket(type, body.data(), uint32_t(body.size()));
            else trade.OnPacket(type, body.data(), uint32_t(body.size()));
        } else if (selector == kMouse) {
            const int32_t x = trade.rect.left + in.U8() % (trade.rect.right - trade.rect.left);
            const int32_t y = trade.rect.top + in.U8() % (trade.rect.bottom - trade.rect.top);
            trade.OnMouse(x, y, in.U16() & (kMouseLeftDouble | 0xFF));
            trade.Draw();
            menus.infoBoxMenu.Draw();
        } else if (selector == kStart) {
            trade.StartTrade();
        } else {
            socialfuzz::Act(menus, selector, in);
        }
        if (!wasOpen && trade.openId == CTradeMenu::kId) opened = Held(trade);
        Check(trade, opened);
    }
    socialfuzz::EndInput();
    return 0;
}
