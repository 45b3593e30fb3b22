/*
 * Keeps a paged item store and moves goods between it and the character's bag, and also answers
 * the service questions and item upgrades. Answer picks the handler by type, and each handler
 * reads the request again from its start. Deposit and Withdraw change m_store and the bag
 * together, then return the touched bag slots followed by the whole store. Pages, places and slots
 * count from 1 in packets and from 0 in the vectors.
 */
#include "tools/loopback/StoreAnswers.h"

#include <algorithm>

#include "data/ItemRecord.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/loopback/ItemAnswers.h"
#include "tools/samplebase/SampleCatalogue.h"

namespace {

constexpr uint16_t kStoredItems = 0x78F, kDeposit = 0x778, kWithdraw = 0x779, kBagSlots = 0x71F;
constexpr uint16_t kAskA = 0x791, kAskB = 0x792, kChoiceA = 0x793, kChoiceB = 0x794;
constexpr uint16_t kUpgrade = 0x6A7, kUpgradeResult = 0x6A8;
constexpr int kPlaces = 50;

// Starts at full durability when the sample table knows the id; otherwise the default stays.
ItemSlot Item(uint16_t id, uint32_t count) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    if (const ItemRecord* r = ItemAnswers::Record(id)) s.durability = r->maxDurability;
    return s;
}

std::vector<uint8_t> Reply(uint16_t type, uint8_t result) {
    ByteWriter out;
    out.U16(type);
    out.U8(result);
    return out.Data();
}

}  // namespace

StoreAnswers::StoreAnswers() : m_store(size_t(kPages) * kPlaces) {
    // What the store holds at the start: money, a wooden sword and trousers, one on the second page
    // (sample equipment a new character also has).
    m_store[0] = Item(ItemSlot::kMoneyId, 5000);
    m_store[1] = Item(kSampleWoodenSword, 1);
    // Index 52 is page 2, place 3: (2 - 1) * 50 + 3 - 1.
    m_store[52] = Item(kSampleTrousers, 1);
}

// Lists filled places only, each under one number running across the pages, so index 52 goes out
// as 53.
std::vector<uint8_t> StoreAnswers::StoredItems() const {
    ByteWriter out;
    out.U16(kStoredItems);
    out.U8(kPages);
    const auto n = std::count_if(m_store.begin(), m_store.end(), [](const ItemSlot& s) { return s.itemId != 0; });
    out.U16(uint16_t(n));
    for (size_t p = 0; p < m_store.size(); ++p)
        if (m_store[p].itemId) {
            out.U16(uint16_t(p + 1));
            m_store[p].Write(out);
        }
    return out.Data();
}

std::vector<uint8_t> StoreAnswers::ChangedSlots(uint16_t type, const std::vector<uint8_t>& slots,
                                               const CharacterRecord& player) {
    return ItemAnswers::BagSlots(player, slots, type);
}

// Each move stands alone: a refused one is skipped, and the others still take effect.
StoreAnswers::Packets StoreAnswers::Deposit(const std::vector<uint8_t>& request, CharacterRecord& player) {
    auto& bag = player.bag;
    ByteReader in(request.data(), request.size());
    in.U16();
    const uint8_t n = in.U8();
    std::vector<uint8_t> changed;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t slot = in.U8();
        const uint32_t amount = in.U32();
        const uint8_t page = in.U8(), place = in.U8();
        // Nothing after a short record can be read, so the loop ends; moves already made stay and
        // are reported.
        if (!in.Ok()) break;
        // The record has been read in full by now, so skipping it leaves the reader at the next
        // one.
        if (slot < 1 || slot > bag.size() || page < 1 || page > kPages || place < 1 || place > kPlaces) continue;
        ItemSlot& from = bag[slot - 1u];
        ItemSlot& to = m_store[size_t((page - 1) * kPlaces + place - 1)];
        if (from.itemId == 0 || amount == 0 || amount > from.count) continue;
        // A filled place accepts more of the same item id only; there is no swapping.
        if (to.itemId != 0 && to.itemId != from.itemId) continue;
        if (to.itemId == 0) {
            // Copies the whole slot so that durability and options travel along, then zeroes the
            // count for the shared addition below. Moving 3 of 10 leaves 3 here and 7 in the bag.
            to = from;
            to.count = 0;
        }
        to.count += amount;
        from.count -= amount;
        if (from.count == 0) from = ItemSlot{};
        changed.push_back(slot);
    }
    return {ChangedSlots(kDeposit, changed, player), StoredItems()};
}

// The mirror of Deposit, except that the request names no bag slot: the server chooses it and
// tells the client through the changed slots.
StoreAnswers::Packets StoreAnswers::Withdraw(const std::vector<uint8_t>& request, CharacterRecord& player) {
    auto& bag = player.bag;
    ByteReader in(request.data(), request.size());
    in.U16();
    const uint8_t n = in.U8();
    std::vector<uint8_t> changed;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t page = in.U8(), place = in.U8();
        // The client sends a full item, but only its id and count are used; what moves is the
        // store's own copy.
        const ItemSlot wanted = ItemSlot::Read(in);
        if (!in.Ok()) break;
        if (page < 1 || page > kPages || place < 1 || place > kPlaces) continue;
        ItemSlot& from = m_store[size_t((page - 1) * kPlaces + place - 1)];
        if (from.itemId == 0 || from.itemId != wanted.itemId || wanted.count == 0 || wanted.count > from.count) continue;
        // Money joins the money the bag holds; anything else takes the first empty slot.
        auto into = bag.end();
        if (from.itemId == ItemSlot::kMoneyId)
            into = std::find_if(bag.begin(), bag.end(), [](const ItemSlot& s) { return s.itemId == ItemSlot::kMoneyId; });
        if (into == bag.end()) into = std::find_if(bag.begin(), bag.end(), [](const ItemSlot& s) { return s.itemId == 0; });
        // A full bag leaves the item in the store.
        if (into == bag.end()) continue;
        if (into->itemId == 0) {
            *into = from;
            into->count = 0;
        }
        into->count += wanted.count;
        from.count -= wanted.count;
        if (from.count == 0) from = ItemSlot{};
        changed.push_back(uint8_t(into - bag.begin() + 1));
    }
    return {ChangedSlots(kWithdraw, changed, player), StoredItems()};
}

// Tries to add an option to an item, or raise one it has, at the cost of one stone. A bad slot or
// an empty one returns no packets and spends nothing.
StoreAnswers::Packets StoreAnswers::Upgrade(const std::vector<uint8_t>& request, CharacterRecord& player) {
    auto& bag = player.bag;
    auto& equipment = player.equipment;
    ByteReader in(request.data(), request.size());
    in.U16();
    const uint8_t raise = in.U8(), type = in.U8(), stone = in.U8(), container = in.U8(), slot = in.U8();
    if (!in.Ok()) return {};
    ItemSlot* item = nullptr;
    // Container 0 is the worn equipment and 1 the bag; any other value leaves item null and is
    // refused below.
    if (container == 0 && slot >= 1 && slot <= equipment.size()) item = &equipment[slot - 1u];
    if (container == 1 && slot >= 1 && slot <= bag.size()) item = &bag[slot - 1u];
    if (!item || item->itemId == 0 || stone < 1 || stone > bag.size() || bag[stone - 1u].itemId == 0) return {};
    // A linear congruential step. The roll uses the bits from 16 up, as the low bits of such a
    // generator repeat after short cycles.
    m_random = m_random * 1103515245u + 12345u;
    bool success = (m_random >> 16) % 100 < kUpgradeSuccessPercent;
    if (success) {
        // Raising looks for the option of that type, adding looks for a free option, whose type is
        // 0.
        auto j = std::find(item->optionType.begin(), item->optionType.end(), raise ? type : uint8_t(0));
        if (j == item->optionType.end()) {
            // No matching or free option turns a won roll into a failure, and the stone is still
            // spent.
            success = false;
        } else {
            const size_t k = size_t(j - item->optionType.begin());
            item->optionType[k] = type;
            // A raised option goes from 3 to 4, say, while a new one starts at 1 and leaves
            // upgradeCount alone.
            item->optionLevel[k] = uint8_t(raise ? item->optionLevel[k] + 1 : 1);
            if (raise) ++item->upgradeCount[k];
        }
    }
    ByteWriter result;
    result.U16(kUpgradeResult);
    result.U8(success ? 1 : 0);
    // Sent on failure too, where the item is unchanged.
    item->Write(result);
    // The stone is spent either way.
    ItemSlot& used = bag[stone - 1u];
    if (--used.count == 0) used = ItemSlot{};
    return {result.Data(), ChangedSlots(kBagSlots, {stone}, player)};
}

StoreAnswers::Packets StoreAnswers::Answer(const std::vector<uint8_t>& request, CharacterRecord& player) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    // Matters to the two choice replies only; the other cases ignore it.
    const uint8_t choice = in.U8();
    switch (type) {
    case kStoredItems: return {StoredItems()};
    case kDeposit: return Deposit(request, player);
    case kWithdraw: return Withdraw(request, player);
    case kAskA:
    case kAskB: {
        ByteWriter out;
        out.U16(type);
        out.U8(0);
        out.U32(type == kAskA ? kServiceValueA : kServiceValueB);
        return {out.Data()};
    }
    case kChoiceA: return {Reply(type, choice == 1 ? 1 : 0)};
    // A choice other than 1 is answered with 2 here, but with 0 for kChoiceA.
    case kChoiceB: return {Reply(type, choice == 1 ? 1 : 2)};
    case kUpgrade: return Upgrade(request, player);
    default: return {};
    }
}
