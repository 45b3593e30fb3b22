/*
 * Answers the talk, trade, repair and second-store requests of a sample merchant, working directly
 * on the caller's character record. Answer checks the NPC id where the request carries one and
 * passes the request to one handler, which parses its own lines and returns the packets to send.
 * Talk chooses the next page and sends the list or store that page needs. The other handlers
 * change bag and store as they go and signal refusal by returning nothing, upon which Answer puts
 * both back; they depend on being called through it. Slots on the wire are 1-based, with 0 for
 * none.
 */
#include "tools/loopback/NpcShopAnswers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/loopback/ItemAnswers.h"
#include "tools/samplebase/SampleCatalogue.h"
#include "tools/samplebase/SampleCodePage.h"
#include "tools/samplebase/SampleNpcPages.h"
#include "world/CharacterRecord.h"

namespace {

constexpr uint16_t kTalk = 0x70C, kTalkAnswer = 0x70D, kTalkStart = 0x710, kBuy = 0x711, kSell = 0x715,
                   kRepair = 0x727, kStoreIn = 0x729, kStoreOut = 0x72A, kSecondStore = 0x730;
// Charged for each unit taken out of the second store, money excepted.
constexpr uint32_t kStoreFee = 30;

// The goods: a potion that stacks, a wooden sword, trousers and the first equipment, an upper garment.
constexpr uint16_t kGoods[] = {kSamplePotion, kSampleWoodenSword, kSampleTrousers, SampleEquipmentId(2)};
// What the peddler buys: equipment of every kind and what is used up.
constexpr uint16_t kSoldKinds[] = {2, 3, 4, 5, 6, 7, 8, 9, 14};

const ItemRecord* RecordOf(uint16_t id) { return ItemAnswers::Record(id); }

// The rate is a percentage and the fraction is dropped: 55 at rate 50 gives 27. The factor is
// formed in single precision, which can show in the last unit: 100 at rate 3 comes to 2.
uint32_t Rated(uint32_t value, uint8_t rate) {
    return uint32_t(std::trunc(double(value) * double(float(rate) * 0.01f)));
}

// What the peddler pays for one item before the rate: its price value 0, less for each point of
// wear of a kind that wears down the value over the maximum durability in whole units; 1 for
// nothing, but for kind 11.
uint32_t SaleValue(const ItemSlot& item) {
    const ItemRecord* r = RecordOf(item.itemId);
    if (!r) return 1;
    const uint32_t value = ItemAnswers::PriceValue(item, 0);
    uint32_t paid = value;
    if (SampleWearsDown(r->kind)) {
        const uint16_t top = ItemAnswers::MaxDurability(item);
        // At least 1, because the value is divided by it below.
        const uint32_t maximum = r->maxDurability == 0 || top == 0 ? 1 : top;
        const uint32_t wear = maximum > item.durability ? maximum - item.durability : 0;
        // The loss per point is a whole number. A value of 1000 with maximum 30 loses 33 a point,
        // so 10 points of wear leave 670 and full wear leaves 10.
        paid = uint32_t(value - uint64_t(wear) * (value / maximum));
    }
    return paid == 0 && r->kind != 11 ? 1 : paid;
}

std::vector<uint8_t> Words(uint16_t type, std::initializer_list<uint16_t> words) {
    ByteWriter w;
    w.U16(type);
    for (uint16_t v : words) w.U16(v);
    return w.Data();
}

std::vector<uint8_t> List(uint16_t npc, uint8_t rate, const uint16_t* values, size_t n) {
    ByteWriter w;
    w.U16(kTalkStart);
    w.U16(npc);
    w.U8(uint8_t(n));
    w.U8(rate);
    for (size_t i = 0; i < n; ++i) w.U16(values[i]);
    return w.Data();
}

// Callers check this before using slot - 1 as an index, since slot 0 would wrap.
bool InBag(uint8_t slot) { return slot >= 1 && slot <= 32; }

// 1-based, 0 none.
uint8_t MoneySlot(const std::array<ItemSlot, CharacterRecord::kBagSlots>& bag) {
    // The first pile found is the one that pays; a second pile is not added to it.
    for (size_t i = 0; i < bag.size(); ++i)
        if (bag[i].itemId == ItemSlot::kMoneyId) return uint8_t(i + 1);
    return 0;
}

// Empty slots are written too, so an entry's position gives its slot number.
std::vector<uint8_t> SecondStore(const CharacterRecord& player) {
    ByteWriter w;
    w.U16(kSecondStore);
    for (const ItemSlot& s : player.storage) s.Write(w);
    return w.Data();
}

}  // namespace

bool NpcShopAnswers::Handles(uint16_t type) {
    return type == kTalk || type == kBuy || type == kSell || type == kRepair || type == kStoreIn || type == kStoreOut;
}

NpcShopAnswers::Packets NpcShopAnswers::Answer(const std::vector<uint8_t>& request, uint16_t npcId,
                                               CharacterRecord* player) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    if (type == kTalk) {
        const uint16_t npc = in.U16(), dialog = in.U16(), choice = in.U16();
        if (!in.Ok() || npc != npcId) return {};
        return Talk(npc, dialog, choice, player);
    }
    // The id has to be read before Ok() is asked, so the order of the two tests matters. Repair
    // and store requests are handled without an id check.
    if ((type == kBuy || type == kSell) && (in.U16() != npcId || !in.Ok())) return {};
    // Talk works without a character, the trades do not.
    if (!player) return {};
    // A refused trade leaves the bag and the store as they were, whatever it had taken already.
    const auto bag = player->bag;
    const auto store = player->storage;
    Packets out;
    switch (type) {
    case kBuy: out = Buy(request, *player); break;
    case kSell: out = Sell(request, *player); break;
    case kRepair: out = Repair(request, *player); break;
    case kStoreIn: out = StoreIn(request, *player); break;
    case kStoreOut: out = StoreOut(request, *player); break;
    default: break;
    }
    // An empty answer is the only sign of refusal, so a handler must return at least one packet
    // for its changes to last.
    if (out.empty()) {
        player->bag = bag;
        player->storage = store;
    }
    return out;
}

NpcShopAnswers::Packets NpcShopAnswers::Talk(uint16_t npc, uint16_t dialog, uint16_t choice, const CharacterRecord* player) {
    uint16_t next = kGreeting;
    const std::vector<SampleNpcPage>& pages = SampleNpcPages();
    // Both numbers are 1-based: dialog 2 with choice 1 follows pages[1].next[0]. Choice 0 or an
    // unknown dialog leads to the greeting, while a choice beyond the page's list gets no answer.
    if (choice != 0 && dialog >= 1 && dialog <= pages.size()) {
        const SampleNpcPage& p = pages[dialog - 1u];
        if (choice > p.next.size()) return {};
        next = p.next[choice - 1u];
    }
    Packets out;
    // The list comes before the answer: the talk request emptied the window's list.
    if (next == 0xFFFE) out.push_back(List(npc, kBuyRate, kGoods, std::size(kGoods)));
    if (next == 0xFFFD) out.push_back(List(npc, kSellRate, kSoldKinds, std::size(kSoldKinds)));
    // Without a character an empty store is sent.
    if (next == 0xFFFB) out.push_back(SecondStore(player ? *player : CharacterRecord{}));
    out.push_back(Words(kTalkAnswer, {npc, next}));
    return out;
}


// 0x711: paid from the money slot, the goods put into the bag, the changed slots in 0x71F.
NpcShopAnswers::Packets NpcShopAnswers::Buy(const std::vector<uint8_t>& request, CharacterRecord& player) {
    auto& bag = player.bag;
    ByteReader in(request.data(), request.size());
    // Type and NPC id, which Answer has already checked.
    in.Skip(4);
    const uint8_t n = in.U8();
    struct Line { uint16_t item; uint32_t count; };
    std::vector<Line> lines;
    // 64 bits, because a price of 100 times a count of 50000000 is 5000000000 and would wrap in
    // 32.
    uint64_t cost = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t row = in.U8();
        const uint32_t count = in.U32();
        // The row is a position in kGoods, the same order Talk lists them in, so reordering that
        // array changes both together.
        if (row < 1 || row > std::size(kGoods) || count == 0) return {};
        const ItemRecord* r = RecordOf(kGoods[row - 1u]);
        if (!r) return {};
        cost += uint64_t(Rated(r->prices[1], kBuyRate)) * count;
        lines.push_back({r->id, count});
    }
    const uint8_t money = MoneySlot(bag);
    // Every line is checked and priced before the first change to the bag. A request shorter than
    // its line count says is caught here too.
    if (!in.Ok() || lines.empty() || !money || bag[money - 1u].count < cost) return {};
    bag[money - 1u].count -= uint32_t(cost);
    std::vector<uint8_t> changed{money};
    for (const Line& l : lines) {
        const ItemRecord* r = RecordOf(l.item);
        // What stacks goes in as one pile, the rest piece by piece: 5 potions are one PutInBag
        // call with count 5, 3 swords are three calls with count 1.
        const uint32_t each = r->stackLimit >= 2 ? l.count : 1, times = r->stackLimit >= 2 ? 1 : l.count;
        for (uint32_t k = 0; k < times; ++k) {
            ItemSlot s;
            s.itemId = l.item;
            s.count = each;
            s.durability = r->maxDurability;
            if (const uint8_t at = ItemAnswers::PutInBag(bag, s)) changed.push_back(at);
        }
    }
    // Two lines can land on the same pile and name its slot twice. Unique removes only
    // neighbouring duplicates, hence the sort first.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return {ItemAnswers::BagSlots(player, changed)};
}

// 0x715: the sold counts taken off, the money as the last entry.
NpcShopAnswers::Packets NpcShopAnswers::Sell(const std::vector<uint8_t>& request, CharacterRecord& player) {
    auto& bag = player.bag;
    ByteReader in(request.data(), request.size());
    in.Skip(4);
    const uint8_t n = in.U8();
    ByteWriter w;
    w.U16(kSell);
    // One more than the request has, for the money entry at the end.
    w.U8(uint8_t(n + 1));
    uint64_t paid = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t slot = in.U8();
        const uint32_t count = in.U32();
        // Tested against the bag as the earlier entries left it: with 5 potions in a slot, selling
        // 3 and then 3 again fails at the second entry, and Answer undoes the first.
        if (!in.Ok() || !InBag(slot) || bag[slot - 1u].count < count || count == 0) return {};
        // Priced before the slot is reduced, as a sold-out slot is cleared below. Rounding is done
        // for one item, so three of them bring exactly three times the single price.
        paid += uint64_t(Rated(SaleValue(bag[slot - 1u]), kSellRate)) * count;
        bag[slot - 1u].count -= count;
        if (bag[slot - 1u].count == 0) bag[slot - 1u] = ItemSlot{};
        w.U8(slot);
        w.U32(count);
    }
    ItemSlot coins;
    coins.itemId = ItemSlot::kMoneyId;
    coins.count = uint32_t(std::min<uint64_t>(paid, 2000000000));
    // Placed after the sold slots are cleared, so a slot freed by this sale is already empty. The
    // packet then carries the amount earned, not the new total.
    const uint8_t at = ItemAnswers::PutInBag(bag, coins);
    w.U8(at);
    w.U32(coins.count);
    return {w.Data()};
}

// 0x727: every named slot back at its maximum durability, the fee as the last entry.
NpcShopAnswers::Packets NpcShopAnswers::Repair(const std::vector<uint8_t>& request, CharacterRecord& player) {
    auto& bag = player.bag;
    ByteReader in(request.data(), request.size());
    in.Skip(2);
    const uint8_t count = in.U8();
    // The first four entries stand for worn equipment, so a shorter list is refused.
    if (!in.Ok() || count < 4) return {};
    ByteWriter w;
    w.U16(kRepair);
    w.U8(uint8_t(count + 1));
    uint64_t fee = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t slot = in.U8();
        if (!in.Ok()) return {};
        const bool equipment = i < 4;
        // A skipped entry is a single 0 byte, a mended one its slot and new durability. Entries
        // keep their order, so the reply matches the request position by position.
        if (slot == 0 || equipment || !InBag(slot) || bag[slot - 1u].itemId == 0) {
            w.U8(0);   // the equipment is the client's own: the sample mends bag items only
            continue;
        }
        ItemSlot& s = bag[slot - 1u];
        const ItemRecord* r = RecordOf(s.itemId);
        // Never 0, as the fee divides by it.
        const uint16_t maximum = r && r->maxDurability ? r->maxDurability : 1;
        // A fully worn item costs nine tenths of its price, any other 0.6 of the price for the
        // share lost, plus 3. At price 1000 and maximum 40, durability 30 costs 153 and durability
        // 0 costs 900. It has to be worked out before the durability is reset.
        fee += s.durability == 0 ? uint64_t(r ? r->prices[0] : 0) * 9 / 10
                                 : uint64_t(double(maximum > s.durability ? maximum - s.durability : 0) *
                                                (r ? r->prices[0] : 0) / maximum * 0.6 + 3.0);
        s.durability = maximum;
        w.U8(slot);
        w.U16(maximum);
    }
    const uint8_t money = MoneySlot(bag);
    // Cut to what the pile holds, so the unsigned count cannot wrap; a poor character still gets
    // the repair.
    if (money) bag[money - 1u].count -= uint32_t(std::min<uint64_t>(fee, bag[money - 1u].count));
    w.U8(money);
    w.U32(uint32_t(fee));
    return {w.Data()};
}

// 0x729: the bag counts into the second store, then the store itself.
NpcShopAnswers::Packets NpcShopAnswers::StoreIn(const std::vector<uint8_t>& request, CharacterRecord& player) {
    auto& bag = player.bag;
    auto& store = player.storage;
    ByteReader in(request.data(), request.size());
    in.Skip(2);
    const uint8_t n = in.U8();
    ByteWriter w;
    w.U16(kStoreIn);
    w.U8(n);
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t slot = in.U8();
        const uint32_t count = in.U32();
        if (!in.Ok() || !InBag(slot) || count == 0 || bag[slot - 1u].count < count) return {};
        ItemSlot moved = bag[slot - 1u];
        moved.count = count;
        // Only an item that stacks joins a pile already in the store. The rest, and the first of a
        // stack, go to the first free slot.
        auto same = std::find_if(store.begin(), store.end(), [&](const ItemSlot& s) {
            const ItemRecord* r = RecordOf(moved.itemId);
            return s.itemId == moved.itemId && r && r->stackLimit >= 2;
        });
        if (same == store.end())
            same = std::find_if(store.begin(), store.end(), [](const ItemSlot& s) { return s.itemId == 0; });
        // A full store refuses the whole request, including the entries already moved, which
        // Answer puts back.
        if (same == store.end()) return {};
        // A free slot takes the full copy, durability included; an existing pile only grows.
        if (same->itemId == 0) *same = moved;
        else same->count += count;
        bag[slot - 1u].count -= count;
        if (bag[slot - 1u].count == 0) bag[slot - 1u] = ItemSlot{};
        w.U8(slot);
        w.U32(count);
    }
    return {w.Data(), SecondStore(player)};
}

// 0x72A: store counts into the bag, the fee as the last entry, then the store itself.
NpcShopAnswers::Packets NpcShopAnswers::StoreOut(const std::vector<uint8_t>& request, CharacterRecord& player) {
    auto& bag = player.bag;
    auto& store = player.storage;
    ByteReader in(request.data(), request.size());
    in.Skip(2);
    const uint8_t n = in.U8();
    ByteWriter w;
    w.U16(kStoreOut);
    w.U8(uint8_t(n + 1));
    uint64_t fee = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t slot = in.U8();
        const uint32_t count = in.U32();
        if (!in.Ok() || !InBag(slot) || count == 0 || store[slot - 1u].count < count) return {};
        ItemSlot moved = store[slot - 1u];
        moved.count = count;
        // No room in the bag refuses the whole request in the same way.
        if (!ItemAnswers::PutInBag(bag, moved)) return {};
        store[slot - 1u].count -= count;
        if (store[slot - 1u].count == 0) store[slot - 1u] = ItemSlot{};
        // 5 potions cost 150, while coins come out free.
        if (moved.itemId != ItemSlot::kMoneyId) fee += uint64_t(kStoreFee) * count;
        w.U8(0);
        w.U8(slot);
        w.U32(count);
    }
    // Looked up after the moves, so coins just taken out can pay the fee. As in Repair, the charge
    // stops at what the pile holds.
    const uint8_t money = MoneySlot(bag);
    if (money) bag[money - 1u].count -= uint32_t(std::min<uint64_t>(fee, bag[money - 1u].count));
    w.U8(money);
    w.U32(uint32_t(fee));
    return {w.Data(), SecondStore(player)};
}
