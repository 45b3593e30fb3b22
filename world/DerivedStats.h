#pragma once
// What a character record derives from its stats, its school and the options of what it wears: the
// maxima of life, inner energy and stamina, and the stats with the equipment's bonuses.
#include <cstdint>

struct CharacterRecord;

// Adds one option type's values over the ten equipment slots (which 0..7 names types 13, 14, 15, 8,
// 9, 10, 11, 12); false when *sum was not 0 on entry or no slot has the option.
bool SumEquipmentOptions(uint8_t which, const CharacterRecord* record, uint32_t* sum);
// The derived maxima and stats of a record, the equipment's options included; nothing for null.
void ComputeDerivedStats(CharacterRecord* record);
