#include "tools/loopback/ItemAnswers.h"

#include "data/CItemTable.h"
#include "data/ItemRecord.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/formats/TableRecordWriter.h"
#include "tools/samplebase/SampleCatalogue.h"

namespace {

constexpr uint8_t kOntoBody = 1;
constexpr size_t kEquipment = CharacterRecord::kEquipmentSlots, kBag = CharacterRecord::kBagSlots;

bool InBag(uint8_t slot) { return slot >= 1 && slot <= kBag; }

// 0x723: the equipment slot and the bag slot as they now are, every equipped item allowed.
std::vector<uint8_t> Exchange(const CharacterRecord& r, uint8_t equipSlot, uint8_t bagSlot) {
    ByteWriter out;
    out.U16(ItemAnswers::kExchange);
    out.U8(equipSlot);
    (equipSlot >= 1 && equipSlot <= kEquipment ? r.equipment[equipSlot - 1u] : ItemSlot{}).Write(out);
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

const CItemTable& ItemAnswers::Table() {
    static const CItemTable table = [] {
        CItemTable t;
        t.Parse(SerializeTable(LoopbackCatalogue().items), SerializeTable(LoopbackCatalogue().itemOptions));
        return t;
    }();
    return table;
}

uint8_t ItemAnswers::PutInBag(std::array<ItemSlot, CharacterRecord::kBagSlots>& bag, const ItemSlot& item) {
    const ItemRecord* r = Record(item.itemId);
    if (r && r->stackLimit >= 2)
        for (size_t i = 0; i < bag.size(); ++i)
            if (bag[i].itemId == item.itemId) {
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
        const uint8_t equipSlot = uint8_t(type - 0x4b0 + 1);
        ItemSlot& worn = r.equipment[equipSlot - 1u];
        if (!in.Ok() || !InBag(bagSlot)) return {Exchange(r, equipSlot, 0)};
        if (direction == kOntoBody) {
            if (r.bag[bagSlot - 1u].itemId != 0) std::swap(worn, r.bag[bagSlot - 1u]);
            return {Exchange(r, equipSlot, bagSlot)};
        }
        // Off the body: the slot dropped on when it is free, else the first free one.
        uint8_t target = r.bag[bagSlot - 1u].itemId == 0 ? bagSlot : 0;
        for (uint8_t s = 1; s <= kBag && target == 0; ++s)
            if (r.bag[s - 1u].itemId == 0) target = s;
        if (target == 0 || worn.itemId == 0) return {Exchange(r, equipSlot, bagSlot)};
        std::swap(worn, r.bag[target - 1u]);
        return {Exchange(r, equipSlot, target)};
    }
    const uint8_t slot = in.U8();
    const uint32_t amount = type == kDiscard ? in.U32() : 1;   // a use spends one
    if (!in.Ok() || !InBag(slot)) return {BagSlots(r, {})};
    ItemSlot& held = r.bag[slot - 1u];
    if (held.itemId != 0 && amount >= held.count) held = ItemSlot{};
    else if (held.itemId != 0) held.count -= amount;
    return {BagSlots(r, {slot})};
}
