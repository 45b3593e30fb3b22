#pragma once
// A small, consistent set of every client table: each number a record holds (motions, models,
// textures, buttons, skills) names a record that exists. Tests change single records of it; the
// sample game folder and the benchmarks write it, the latter scaled up.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/RecordTable.h"
#include "tools/formats/PackedFileWriter.h"
#include "tools/formats/TableRecordWriter.h"

struct SampleTables {
    std::vector<ExternMenuRecord> externMenu;
    std::vector<WaterRecord> water;
    std::vector<BuildingRecord> building;
    std::vector<NatureRecord> nature;
    std::vector<CharRecord> chars;
    std::vector<AniRecord> charAni;
    std::vector<NpcRecord> npc;
    std::vector<AniRecord> npcAni;
    std::vector<MobRecord> mob;
    std::vector<AniRecord> mobAni;
    std::vector<ItemRecord> items;
    std::vector<ItemOptionRecord> itemOptions;
    std::vector<ItemUpgradeRecord> itemUpgrades;
    std::vector<WeaponRecord> weapons;
    std::vector<uint32_t> levels;
    std::vector<MoogongSkillRecord> moogongSkills;
    std::vector<DialogRecord> dialogs;
    std::vector<DialogTextRecord> dialogTexts;
    std::vector<DialogButtonRecord> dialogButtons;
    std::string curse;
};

// Items of the sample table that its people carry, its shop sells and its world lays down. The
// equipment of the first round has the id kind - 1, so equipment slot n holds the piece of id n - 1.
constexpr uint16_t SampleEquipmentId(uint8_t kind) { return uint16_t(kind - 1); }
constexpr uint16_t kSampleSword = SampleEquipmentId(7), kSamplePotion = 9, kSampleWoodenSword = 39, kSampleStaff = 40,
                   kSampleTrousers = 78, kSampleHerbs = 10002;
// The level table: entry i is the experience level i + 1 starts at, for levels 1 to kSampleLevels.
constexpr int kSampleLevels = 120;
constexpr uint32_t SampleLevelEntry(uint32_t i) { return i * i * i * 10 + i * 100; }

// scale 1 is the sample folder's size; larger scales multiply the items, monsters, skills and
// dialog pages (scale 400 gives some 5000 items).
SampleTables MakeSampleTables(int scale = 1);

// MakeSampleTables() made once: the tables the loopback server prices, stacks and names from.
const SampleTables& LoopbackSampleTables();

// The content of every table file by its game path, in load order.
std::map<std::string, std::vector<uint8_t>> SampleTableContents(const SampleTables& tables);

// The tables as the table manager's source, without files: LoadAll(SampleTableSource(tables)).
TableSource SampleTableSource(const SampleTables& tables);

// Writes every table as a packed file into the game folder.
bool WriteSampleTables(const std::string& gameDir, const SampleTables& tables, PackMode mode = PackMode::kPacked);
