#pragma once
// What an item costs and fetches at a shop: its price values with their options, a shop's rate, the
// wear that lowers a sale and makes a repair, and the second store's fee. The price values are read
// from `table`; without one they are 0.
#include <cstdint>

class CItemTable;
struct ItemSlot;

// The equipment kinds that wear down: their durability is watched and lowers their price.
constexpr bool WearsDown(uint8_t kind) { return kind == 2 || kind == 3 || kind == 6 || kind == 7; }
// The second store's fee for each item moved; money moves free.
constexpr uint32_t kStoreFeeEach = 30;

// Price value 0 or 1 of an item: the record's price plus its options' additions.
uint32_t PriceValue(const ItemSlot* slot, uint8_t which, const CItemTable* table);
// A value at a shop's rate in per cent, truncated toward zero.
uint32_t RatedPrice(uint32_t value, uint8_t rate);
// Count items bought: price value 1 at the rate, times the count.
uint32_t BuyPrice(const ItemSlot* slot, uint8_t rate, uint32_t count, const CItemTable* table);
// Mending an item: 90 % of price value 0 when its durability is 0, else 60 % of the share of its
// maximum durability it lacks, plus 3.
uint32_t RepairPrice(const ItemSlot* slot, const CItemTable* table);
// What a shop pays for one item before its rate: price value 0, less the wear of a kind that wears
// down; at least 1 except for kind 11; 0 for no item.
uint32_t SellUnitPrice(const ItemSlot* slot, const CItemTable* table);
// The second store's fee for count items: 0 for money.
uint32_t StoreFee(const ItemSlot& item, uint32_t count);
