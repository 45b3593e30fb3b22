#pragma once
// Writers of every table record: the record's stored bytes with each named field put at its offset,
// so a record read from a table is written back unchanged.
#include <cstdint>
#include <vector>

#include "data/AniRecord.h"
#include "data/BuildingRecord.h"
#include "data/CharRecord.h"
#include "data/DialogButtonRecord.h"
#include "data/DialogRecord.h"
#include "data/DialogTextRecord.h"
#include "data/ExternMenuRecord.h"
#include "data/ItemOptionRecord.h"
#include "data/ItemRecord.h"
#include "data/ItemUpgradeRecord.h"
#include "data/MobRecord.h"
#include "data/MoogongSkillRecord.h"
#include "data/NatureRecord.h"
#include "data/NpcRecord.h"
#include "data/WaterRecord.h"
#include "data/WeaponRecord.h"

std::vector<uint8_t> SerializeRecord(const ExternMenuRecord& r);
std::vector<uint8_t> SerializeRecord(const WaterRecord& r);
std::vector<uint8_t> SerializeRecord(const BuildingRecord& r);
std::vector<uint8_t> SerializeRecord(const NatureRecord& r);
std::vector<uint8_t> SerializeRecord(const CharRecord& r);
std::vector<uint8_t> SerializeRecord(const AniRecord& r);
std::vector<uint8_t> SerializeRecord(const NpcRecord& r);
std::vector<uint8_t> SerializeRecord(const MobRecord& r);
std::vector<uint8_t> SerializeRecord(const ItemUpgradeRecord& r);
std::vector<uint8_t> SerializeRecord(const WeaponRecord& r);
std::vector<uint8_t> SerializeRecord(const MoogongSkillRecord& r);
std::vector<uint8_t> SerializeRecord(const DialogRecord& r);
std::vector<uint8_t> SerializeRecord(const DialogTextRecord& r);
std::vector<uint8_t> SerializeRecord(const DialogButtonRecord& r);
std::vector<uint8_t> SerializeRecord(const ItemRecord& r);
std::vector<uint8_t> SerializeRecord(const ItemOptionRecord& r);

// The table of records in file order, as the packed file's content.
template <class Record>
std::vector<uint8_t> SerializeTable(const std::vector<Record>& records) {
    std::vector<uint8_t> out;
    out.reserve(records.size() * Record::kSize);
    for (const Record& r : records) {
        std::vector<uint8_t> bytes = SerializeRecord(r);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}
