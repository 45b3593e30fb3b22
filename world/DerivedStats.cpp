/*
 * Adds up the option values of the worn equipment and derives the record's maxima and stats from
 * them. ComputeDerivedStats calls SumEquipmentOptions once per option type, then applies the
 * formulas of the record's school.
 */
#include "world/DerivedStats.h"

#include <iterator>

#include "data/CItemTable.h"
#include "data/CTableMgr.h"
#include "world/CharacterRecord.h"

namespace {

// The option types SumEquipmentOptions adds, by `which`.
constexpr int kOptionTypes[] = {13, 14, 15, 8, 9, 10, 11, 12};

}  // namespace

bool SumEquipmentOptions(uint8_t which, const CharacterRecord* record, uint32_t* sum) {
    // The sum must start at zero, so each option type needs its own cleared variable.
    if (!sum || *sum != 0 || !record || which >= std::size(kOptionTypes)) return false;
    const CItemTable* items = TableMgr.GetItemTable();
    if (!items) return false;
    bool found = false;
    for (const ItemSlot& slot : record->equipment) {
        uint16_t value = 0;
        if (!items->GetAttr(&slot, kOptionTypes[which], &value)) continue;
        found = true;
        *sum += value;
    }
    return found;
}

void ComputeDerivedStats(CharacterRecord* record) {
    if (!record) return;
    // Indexed directly by types 8..15, hence 16 entries; 0..7 stay zero.
    uint32_t b[16] = {};   // by option type
    for (uint8_t which = 0; which < std::size(kOptionTypes); ++which)
        SumEquipmentOptions(which, record, &b[kOptionTypes[which]]);
    const int32_t v = record->stats[2] + int32_t(b[10]), w = record->stats[4] + int32_t(b[12]);
    const int32_t hpBonus = int32_t(b[13]), energyBonus = int32_t(b[14]), staminaBonus = int32_t(b[15]);
    switch (record->school) {
    case 3:
        // The cast drops the fraction: v = 15 gives 52, so 70 without a bonus.
        record->hpMax = 18 + hpBonus + int32_t(3.5 * v);
        // A maximum of zero or less is left as it is.
        if (record->energyMax > 0) record->energyMax = int16_t(7 + energyBonus + int32_t(2.5 * w));
        record->staminaMax = int16_t(9 + staminaBonus + 2 * v);
        break;
    case 2:
        record->hpMax = 18 + hpBonus + 3 * v;
        if (record->energyMax > 0) record->energyMax = int16_t(7 + energyBonus + 3 * w);
        record->staminaMax = int16_t(9 + staminaBonus + int32_t(2.5 * v));
        break;
    // Also takes school values outside 1..3.
    default:
        record->hpMax = 18 + hpBonus + int32_t(2.5 * v);
        if (record->energyMax > 0) record->energyMax = int16_t(7 + energyBonus + int32_t(3.5 * w));
        record->staminaMax = int16_t(9 + staminaBonus + int32_t(1.5 * v));
        break;
    }
    // Must come last, since v and w already include these bonuses. The record has to arrive with
    // plain stats; a second run would add the bonuses again. Stats of zero or less get none.
    for (int k = 0; k < 5; ++k)
        if (record->stats[k] > 0) record->stats[k] = int16_t(record->stats[k] + int32_t(b[8 + k]));
}
