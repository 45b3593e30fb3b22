/*
 * Works out what an item costs to buy, mend or move and what it sells for. Buying rates price
 * value 1, while repair and sale start from price value 0 and share the helpers for maximum and
 * missing durability. Products that could pass 32 bits are formed wider and clamped to the largest
 * 32-bit value.
 */
#include "data/ItemPrices.h"

#include <cmath>

#include "data/CItemTable.h"
#include "data/ItemSlot.h"

namespace {

uint32_t Saturate(uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(v); }

// The maximum durability the prices divide by: the record's, 1 when that is 0, else with the options.
uint32_t PriceMaxDurability(const ItemSlot* slot, const ItemRecord* r, const CItemTable& table) {
    if (!r || r->maxDurability == 0) return 1;
    uint16_t m = r->maxDurability;
    table.GetMaxDurability(slot, &m);
    // Callers divide by this, so it must never be 0.
    return m ? m : 1;
}

uint32_t PriceMaxDurability(const ItemSlot* slot, const CItemTable* table) {
    return table ? PriceMaxDurability(slot, slot ? table->FindItem(slot->itemId) : nullptr, *table) : 1;
}

// Durability still missing; a durability above the maximum is missing nothing.
uint32_t MissingDurability(uint32_t maximum, uint16_t durability) { return maximum > durability ? maximum - durability : 0; }

}  // namespace

uint32_t PriceValue(const ItemSlot* slot, uint8_t which, const CItemTable* table) {
    uint32_t v = 0;
    if (table && slot) table->GetPrice(slot, which, &v);
    return v;
}

// The rate factor is kept as a 32-bit float; its product with a price is taken in double precision.
uint32_t RatedPrice(uint32_t value, uint8_t rate) {
    const float f = float(rate) * 0.01f;
    // Rates above 100 can pass 32 bits, hence the clamp.
    return Saturate(uint64_t(std::trunc(double(value) * double(f))));
}

uint32_t BuyPrice(const ItemSlot* slot, uint8_t rate, uint32_t count, const CItemTable* table) {
    // The unit price is truncated before it is multiplied: value 15 at rate 50 gives 7, so three
    // cost 21, not 22.
    return Saturate(uint64_t(RatedPrice(PriceValue(slot, 1, table), rate)) * count);
}

uint32_t RepairPrice(const ItemSlot* slot, const CItemTable* table) {
    if (!slot) return 0;
    const uint32_t v = PriceValue(slot, 0, table);
    if (slot->durability == 0) return uint32_t(std::trunc(double(v) * 0.9));
    const uint32_t m = PriceMaxDurability(slot, table);
    // With value 1000, maximum 50 and durability 30, the missing 20 give 400, then 240, plus 3 is
    // 243.
    return Saturate(uint64_t(
        std::trunc(double(MissingDurability(m, slot->durability)) * double(v) / double(m) * 0.6 + 3.0)));
}

uint32_t SellUnitPrice(const ItemSlot* slot, const CItemTable* table) {
    if (!slot || slot->itemId == 0) return 0;
    const uint32_t v = PriceValue(slot, 0, table);
    const ItemRecord* r = table ? table->FindItem(slot->itemId) : nullptr;
    const uint8_t kind = r ? r->kind : 0;
    uint32_t result = v;
    if (WearsDown(kind)) {
        const uint32_t m = PriceMaxDurability(slot, r, *table);
        // The whole-number loss per point keeps the total at or below v, so the subtraction cannot
        // wrap: 1000 with 20 of 30 left loses 10 * 33 and gives 670. A kind that wears down
        // implies a record, and so a table to dereference.
        result = uint32_t(uint64_t(v) - uint64_t(MissingDurability(m, slot->durability)) * (v / m));
    }
    if (result == 0 && kind != 11) result = 1;
    return result;
}

uint32_t StoreFee(const ItemSlot& item, uint32_t count) {
    return item.itemId == ItemSlot::kMoneyId ? 0 : Saturate(uint64_t(kStoreFeeEach) * count);
}
