#pragma once
// The one owner of the client's data tables, loaded once at start-up and read-only afterwards. Each
// accessor answers record N (0-based) or null outside its table.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/AniRecord.h"
#include "data/BuildingRecord.h"
#include "data/CItemTable.h"
#include "data/CharRecord.h"
#include "data/DialogButtonRecord.h"
#include "data/DialogRecord.h"
#include "data/DialogTextRecord.h"
#include "data/ExternMenuRecord.h"
#include "data/ItemUpgradeRecord.h"
#include "data/MobRecord.h"
#include "data/MoogongSkillRecord.h"
#include "data/NatureRecord.h"
#include "data/NpcRecord.h"
#include "data/RecordTable.h"
#include "data/WaterRecord.h"
#include "data/WeaponRecord.h"

class CTableMgr {
public:
    static constexpr int kUpgradeTypes = 18;
    static constexpr int kUpgradeClasses = 8;
    static constexpr size_t kPlacementHeaderSize = 8;   // in front of building.tbl and nature.tbl

    CTableMgr();
    virtual ~CTableMgr();

    // Loads every table in order from the packed files; false at the first that does not read (the
    // ones read so far stay until FreeAll).
    bool LoadAll();
    // The same from any source of table contents, by game path.
    bool LoadAll(const TableSource& read);
    // Releases every table; safe after a partial load and twice.
    void FreeAll();

    const ExternMenuRecord* GetExternMenu(int n) const { return RecordAt(m_externMenu, n); }
    const WaterRecord* GetWater(int n) const { return RecordAt(m_water, n); }
    const BuildingRecord* GetBuilding(int n) const { return RecordAt(m_building, n); }
    const NatureRecord* GetNature(int n) const { return RecordAt(m_nature, n); }
    const CharRecord* GetChar(int n) const { return RecordAt(m_char, n); }
    const AniRecord* GetCharAni(int n) const { return RecordAt(m_charAni, n); }
    const NpcRecord* GetNpc(int n) const { return RecordAt(m_npc, n); }
    const AniRecord* GetNpcAni(int n) const { return RecordAt(m_npcAni, n); }
    const MobRecord* GetMob(int n) const { return RecordAt(m_mob, n); }
    const AniRecord* GetMobAni(int n) const { return RecordAt(m_mobAni, n); }
    const WeaponRecord* GetWeapon(int n) const { return RecordAt(m_weapon, n); }
    const MoogongSkillRecord* GetMoogongSkill(int n) const { return RecordAt(m_moogongSkill, n); }
    const DialogRecord* GetDialog(int n) const { return RecordAt(m_dialog, n); }
    const DialogTextRecord* GetDialogText(int n) const { return RecordAt(m_dialogText, n); }
    const DialogButtonRecord* GetDialogButton(int n) const { return RecordAt(m_dialogButton, n); }
    // Level entry N, the cumulative experience of level N + 1; N past the end answers the last.
    const uint32_t* GetLevel(int n) const;
    uint16_t LevelCount() const { return m_levelCount; }
    // The item whose id is N + 1, or null (also without an item table).
    const ItemRecord* FindItem(int n) const;
    const CItemTable* GetItemTable() const { return m_itemTable.get(); }
    // The grid slot of option type 1..18 and upgrade class 1..8 (zeros where no record filled it).
    const ItemUpgradeRecord* GetUpgrade(uint8_t type, uint8_t upgradeClass) const;
    // The forbidden-word list as one NUL-terminated text; null before it loaded.
    const char* GetCurseList() const { return m_curseLoaded ? m_curse.c_str() : nullptr; }

private:
    std::vector<ExternMenuRecord> m_externMenu;
    std::vector<WaterRecord> m_water;
    std::vector<BuildingRecord> m_building;
    std::vector<NatureRecord> m_nature;
    std::vector<CharRecord> m_char;
    std::vector<AniRecord> m_charAni;
    std::vector<NpcRecord> m_npc;
    std::vector<AniRecord> m_npcAni;
    std::vector<MobRecord> m_mob;
    std::vector<AniRecord> m_mobAni;
    std::unique_ptr<CItemTable> m_itemTable;
    std::array<ItemUpgradeRecord, kUpgradeTypes * kUpgradeClasses> m_upgrade{};   // (type - 1, class - 1)
    std::vector<WeaponRecord> m_weapon;
    std::vector<uint32_t> m_level;
    uint16_t m_levelCount = 0;
    std::vector<MoogongSkillRecord> m_moogongSkill;
    std::vector<DialogRecord> m_dialog;
    std::vector<DialogTextRecord> m_dialogText;
    std::vector<DialogButtonRecord> m_dialogButton;
    std::string m_curse;
    bool m_curseLoaded = false;
};

extern CTableMgr TableMgr;
