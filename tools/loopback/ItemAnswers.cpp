/*
 * Applies the inventory requests to a character record and builds the answers from the record as
 * it stands afterwards. Answer decodes a request, checks its slots, changes the bag or the
 * equipment when it may, and hands the touched slots to BagSlots or Exchange, so a refused request
 * still reports the current state. The item values rest on the sample catalogue: Record finds the
 * item, Option the record behind an option slot, and Attribute, PriceValue and MaxDurability
 * combine the two. Nothing is kept between calls.
 */
#include "tools/loopback/ItemAnswers.h"

#include <algorithm>

#include "data/ItemRecord.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/samplebase/SampleCatalogue.h"

namespace {

constexpr uint8_t kOntoBody = 1;
constexpr size_t kEquipment = CharacterRecord::kEquipmentSlots, kBag = CharacterRecord::kBagSlots;

// Slots are numbered from 1 in the messages, so this check has to come before each index of slot -
// 1; 0 stands for no slot.
bool InBag(uint8_t slot) { return slot >= 1 && slot <= kBag; }

// The sample's option record that the first option slot of a type names; none for type 0 or above
// 18, for that slot's level 0, 0xFF or above 20, or a level the options lack. A later record of a
// type and level stands over an earlier one, as in the client's grid.
const ItemOptionRecord* Option(const ItemSlot& item, uint8_t type) {
    if (type == 0 || type > 18) return nullptr;
    const auto slot = std::find(item.optionType.begin(), item.optionType.end(), type);
    if (slot == item.optionType.end()) return nullptr;
    const uint8_t level = item.optionLevel[size_t(slot - item.optionType.begin())];
    if (level == 0 || level > 20) return nullptr;
    const std::vector<ItemOptionRecord>& options = LoopbackCatalogue().itemOptions;
    auto found = std::find_if(options.rbegin(), options.rend(),
                              [&](const ItemOptionRecord& o) { return o.optionType == type && o.level == level; });
    return found == options.rend() ? nullptr : &*found;
}

// 0x723: the equipment slot and the bag slot as they now are, every equipped item allowed.
std::vector<uint8_t> Exchange(const CharacterRecord& r, uint8_t equipSlot, uint8_t bagSlot) {
    ByteWriter out;
    out.U16(ItemAnswers::kExchange);
    out.U8(equipSlot);
    (equipSlot >= 1 && equipSlot <= kEquipment ? r.equipment[equipSlot - 1u] : ItemSlot{}).Write(out);
    // A slot out of range, such as the 0 of a refused request, goes out with an empty item, so the
    // message keeps its layout.
    out.U8(bagSlot);
    (InBag(bagSlot) ? r.bag[bagSlot - 1u] : ItemSlot{}).Write(out);
    for (size_t i = 0; i < kEquipment; ++i) out.U8(1);
    return out.Data();
}

}  // namespace

const ItemRecord* ItemAnswers::Record(uint16_t itemId) {
    for (const ItemRecord& r : LoopbackCatalogue().items)
        if (r.id == itemId) return &r;
    return nullptr;
}

uint16_t ItemAnswers::Attribute(const ItemSlot& item, uint8_t type) {
    const ItemRecord* r = Record(item.itemId);
    // The signed reading makes ids from 32768 up negative: 20001 counts as fixed, while 40000
    // becomes -25536 and goes by its options.
    if (r && int16_t(r->id) > 20000 && IsSampleEquipment(r->kind)) return type >= 1 && type <= 18 ? r->attributes[type - 1u] : 0;
    const ItemOptionRecord* o = Option(item, type);
    return o ? o->value : 0;
}

uint32_t ItemAnswers::PriceValue(const ItemSlot& item, uint8_t which) {
    const ItemRecord* r = Record(item.itemId);
    if (!r || which > 1) return 0;
    uint32_t value = r->prices[which];
    for (uint8_t type : item.optionType)
        if (const ItemOptionRecord* o = Option(item, type)) value += o->priceAdds[which];
    return value;
}

uint16_t ItemAnswers::MaxDurability(const ItemSlot& item) {
    const ItemRecord* r = Record(item.itemId);
    return r ? uint16_t(r->maxDurability + Attribute(item, 7)) : 0;
}

uint8_t ItemAnswers::PutInBag(std::array<ItemSlot, CharacterRecord::kBagSlots>& bag, const ItemSlot& item) {
    const ItemRecord* r = Record(item.itemId);
    // Stacks are tried before empty slots, so a full bag still takes more of a stackable item it
    // holds. An id without a record counts as unstackable.
    if (r && r->stackLimit >= 2)
        for (size_t i = 0; i < bag.size(); ++i)
            if (bag[i].itemId == item.itemId) {
                // Only the count is merged; the stack keeps its own durability and options.
                bag[i].count += item.count;
                return uint8_t(i + 1);
            }
    for (size_t i = 0; i < bag.size(); ++i)
        if (bag[i].itemId == 0) {
            bag[i] = item;
            return uint8_t(i + 1);
        }
    return 0;
}

// The slots are not checked here: each must lie in 1 to kBagSlots.
std::vector<uint8_t> ItemAnswers::BagSlots(const CharacterRecord& r, const std::vector<uint8_t>& slots,
                                           uint16_t type) {
    ByteWriter out;
    out.U16(type);
    out.U8(uint8_t(slots.size()));
    for (uint8_t s : slots) {
        out.U8(s);
        r.bag[s - 1u].Write(out);
    }
    return out.Data();
}

bool ItemAnswers::Handles(uint16_t type) {
    return type == kMove || type == kDiscard || type == kUse || (type >= kFirstEquip && type <= kLastEquip);
}

std::vector<std::vector<uint8_t>> ItemAnswers::Answer(const std::vector<uint8_t>& request, CharacterRecord& r) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    if (type == kMove) {
        const uint8_t from = in.U8(), to = in.U8();
        if (!in.Ok() || !InBag(from) || !InBag(to)) return {BagSlots(r, {})};
        std::swap(r.bag[from - 1u], r.bag[to - 1u]);
        return {BagSlots(r, {from, to})};
    }
    if (type >= kFirstEquip && type <= kLastEquip) {
        const uint8_t direction = in.U8(), bagSlot = in.U8();
        // 0x4b1 gives slot 2 and 0x4b9 slot 10, so the equipment array needs at least ten entries.
        const uint8_t equipSlot = uint8_t(type - 0x4b0 + 1);
        ItemSlot& worn = r.equipment[equipSlot - 1u];
        if (!in.Ok() || !InBag(bagSlot)) return {Exchange(r, equipSlot, 0)};
        if (direction == kOntoBody) {
            // The piece worn before lands in the bag slot, so no free slot is needed; an empty bag
            // slot leaves it on.
            if (r.bag[bagSlot - 1u].itemId != 0) std::swap(worn, r.bag[bagSlot - 1u]);
            return {Exchange(r, equipSlot, bagSlot)};
        }
        // Off the body: the slot dropped on when it is free, else the first free one.
        uint8_t target = r.bag[bagSlot - 1u].itemId == 0 ? bagSlot : 0;
        for (uint8_t s = 1; s <= kBag && target == 0; ++s)
            if (r.bag[s - 1u].itemId == 0) target = s;
        // With a full bag or nothing worn, nothing moves.
        if (target == 0 || worn.itemId == 0) return {Exchange(r, equipSlot, bagSlot)};
        std::swap(worn, r.bag[target - 1u]);
        return {Exchange(r, equipSlot, target)};
    }
    // Any other type ends up here and would spend an item, so callers must ask Handles first.
    const uint8_t slot = in.U8();
    const uint32_t amount = type == kDiscard ? in.U32() : 1;   // a use spends one
    if (!in.Ok() || !InBag(slot)) return {BagSlots(r, {})};
    ItemSlot& held = r.bag[slot - 1u];
    // Discarding 5 of 20 leaves 15; 20 or more clears the whole slot, so the count never drops
    // below zero.
    if (held.itemId != 0 && amount >= held.count) held = ItemSlot{};
    else if (held.itemId != 0) held.count -= amount;
    return {BagSlots(r, {slot})};
}
