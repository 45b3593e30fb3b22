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
#include "tools/samplebase/SampleCatalogue.h"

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

// scale 1 is the sample folder's size; larger scales multiply the items, monsters, skills and
// dialog pages (scale 400 gives some 5000 items).
SampleTables MakeSampleTables(int scale = 1);

// The content of every table file by its game path, in load order.
std::map<std::string, std::vector<uint8_t>> SampleTableContents(const SampleTables& tables);

// The tables as the table manager's source, without files: LoadAll(SampleTableSource(tables)).
TableSource SampleTableSource(const SampleTables& tables);

// Writes every table as a packed file into the game folder.
bool WriteSampleTables(const std::string& gameDir, const SampleTables& tables, PackMode mode = PackMode::kPacked);
