#pragma once
// The sample's items, item options and martial skills, and the ids others name them by: what the
// sample folder's tables hold and what the loopback server prices, stacks, names and teaches from.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ItemOptionRecord.h"
#include "data/ItemRecord.h"
#include "data/MoogongSkillRecord.h"

// Items of the sample table that its people carry, its shop sells and its world lays down. The
// equipment of the first round has the id kind - 1, so equipment slot n holds the piece of id n - 1.
constexpr uint16_t SampleEquipmentId(uint8_t kind) { return uint16_t(kind - 1); }
constexpr uint16_t kSampleSword = SampleEquipmentId(7), kSamplePotion = 9, kSampleWoodenSword = 39, kSampleStaff = 40,
                   kSampleTrousers = 78, kSampleHerbs = 10002;
// Kinds 2..9 are worn, each in its own equipment slot.
constexpr bool IsSampleEquipment(uint8_t kind) { return kind >= 2 && kind <= 9; }
// Of the worn kinds, 2, 3, 6 and 7 (the weapon) wear down: they are mended, and their wear lowers
// what a shop pays.
constexpr bool SampleWearsDown(uint8_t kind) { return kind == 2 || kind == 3 || kind == 6 || kind == 7; }
// Where a worn kind goes on the body, as the inventory's tooltips name the place (UTF-8). Equipment
// slot n holds kind n; slot 10 is the second place of kind 9.
struct SamplePlaceName {
    const char* korean;
    const char* chinese;
};
SamplePlaceName SampleEquipmentPlace(uint8_t kind);   // kinds 2..9; empty names for others
constexpr uint8_t SampleKindOfEquipmentSlot(uint8_t slot) { return slot == 10 ? 9 : slot; }
// The level table: entry i is the experience level i + 1 starts at, for levels 1 to kSampleLevels.
constexpr int kSampleLevels = 120;
constexpr uint32_t SampleLevelEntry(uint32_t i) { return i * i * i * 10 + i * 100; }

// The sample's own name (in its code page) after the first round; later rounds of a scaled table
// number theirs.
std::string SampleNamed(const char* name, int round);

// scale 1 is the sample folder's size; larger scales multiply the items and the skills. The items
// come without the models they are drawn with, which the sample folder's tables add.
std::vector<ItemRecord> SampleItems(int scale = 1);
std::vector<ItemOptionRecord> SampleItemOptions();
std::vector<MoogongSkillRecord> SampleSkills(int scale = 1);

struct SampleCatalogue {
    std::vector<ItemRecord> items;
    std::vector<ItemOptionRecord> itemOptions;
    std::vector<MoogongSkillRecord> skills;
};
// The catalogue at scale 1, made once: what the loopback server answers from.
const SampleCatalogue& LoopbackCatalogue();
