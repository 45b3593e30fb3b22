/*
 * Fills the client's tables from a source that maps a game path to unpacked bytes, and answers
 * lookups by number. LoadAll without arguments supplies a packed-file reader as that source and
 * the other overload does the work, stopping at the first failure with the earlier tables still
 * filled. Most tables are plain record lists, while upgrades go into a fixed grid, levels into an
 * array of numbers and the word list into one string. Returned pointers lead into these
 * containers, so FreeAll or another load makes them invalid.
 */
#include "data/CTableMgr.h"

#include <new>

#include "data/CPackedFile.h"
#include "platform/ByteReader.h"

CTableMgr TableMgr;

namespace {

// Reads one table into its records; false when it does not read or is shorter than `header`.
template <class Record>
bool LoadRecords(const TableSource& read, const char* path, std::vector<Record>& out, size_t header = 0) {
    auto content = read(path);
    // The length test must precede subspan, which has undefined behaviour for an offset past the
    // end. On failure the old records in out stay.
    if (!content || content->size() < header) return false;
    out = ParseRecordTable<Record>(std::span<const uint8_t>(*content).subspan(header));
    return true;
}

}  // namespace

CTableMgr::CTableMgr() = default;

CTableMgr::~CTableMgr() { FreeAll(); }

bool CTableMgr::LoadAll() {
    CPackedFile reader;
    // The lambda holds the reader by reference, which works because it is used only during this
    // call; one reader serves the tables in turn.
    return LoadAll([&](const std::string& path) { return reader.Read(path); });
}

bool CTableMgr::LoadAll(const TableSource& read) {
    if (!LoadRecords(read, "save\\table_client\\extern_menu.tbl", m_externMenu)) return false;
    if (!LoadRecords(read, "save\\table_client\\water.tbl", m_water)) return false;
    if (!LoadRecords(read, "save\\table_client\\building.tbl", m_building, kPlacementHeaderSize)) return false;
    if (!LoadRecords(read, "save\\table_client\\nature.tbl", m_nature, kPlacementHeaderSize)) return false;
    if (!LoadRecords(read, "save\\table_client\\char.tbl", m_char)) return false;
    if (!LoadRecords(read, "save\\table_client\\char_ani.tbl", m_charAni)) return false;
    if (!LoadRecords(read, "save\\table_client\\npc.tbl", m_npc)) return false;
    if (!LoadRecords(read, "save\\table_client\\npc_ani.tbl", m_npcAni)) return false;
    if (!LoadRecords(read, "save\\table_client2\\mob.tbl", m_mob)) return false;
    if (!LoadRecords(read, "save\\table_client\\mob_ani.tbl", m_mobAni)) return false;

    // Without memory for the item table the game goes on and every item lookup answers null.
    m_itemTable.reset(new (std::nothrow) CItemTable);
    // Running out of memory for the object is tolerated, but an item table that exists and fails
    // to load stops everything.
    if (m_itemTable && !m_itemTable->Load(read)) return false;

    std::vector<ItemUpgradeRecord> upgrades;
    if (!LoadRecords(read, "save\\table_client\\item_upgrade.tbl", upgrades)) return false;
    // Emptied first, so grid cells without a record read as zeros, also on a second load.
    m_upgrade.fill(ItemUpgradeRecord{});
    for (const ItemUpgradeRecord& r : upgrades) {
        if (r.optionType < 1 || r.optionType > kUpgradeTypes || r.upgradeClass < 1 || r.upgradeClass > kUpgradeClasses)
            continue;
        // Type 2, class 3 lands at 1 * 8 + 2 = 10, and type 18, class 8 at 143, the last cell. A
        // later record for the same pair replaces the earlier one.
        m_upgrade[size_t((r.optionType - 1) * kUpgradeClasses + (r.upgradeClass - 1))] = r;
    }

    if (!LoadRecords(read, "save\\table_client\\weapon.tbl", m_weapon)) return false;
    auto level = read("save\\table_client\\level.tbl");
    if (!level) return false;
    ByteReader in(*level);
    // Whole four-byte entries only: 10 bytes give 2 levels and the last 2 bytes are dropped.
    m_level.assign(level->size() / 4, 0);
    for (uint32_t& v : m_level) v = in.U32();
    // Capped at 65535 so the count cannot wrap in 16 bits; m_level itself keeps its full length.
    m_levelCount = uint16_t(m_level.size() > 0xFFFF ? 0xFFFF : m_level.size());

    if (!LoadRecords(read, "save\\table_client\\moogong_skill.tbl", m_moogongSkill)) return false;
    if (!LoadRecords(read, "save\\table_client2\\dialog.tbl", m_dialog)) return false;
    if (!LoadRecords(read, "save\\table_client2\\dialog_text.tbl", m_dialogText)) return false;
    if (!LoadRecords(read, "save\\table_client2\\dialog_button.tbl", m_dialogButton)) return false;
    auto curse = read("save\\table_client\\curse.tbl");
    if (!curse) return false;
    m_curse.assign(curse->begin(), curse->end());
    // Tells an empty list that was read from one not read yet, which the string alone could not.
    m_curseLoaded = true;
    return true;
}

void CTableMgr::FreeAll() {
    m_externMenu.clear();
    m_water.clear();
    m_building.clear();
    m_nature.clear();
    m_char.clear();
    m_charAni.clear();
    m_npc.clear();
    m_npcAni.clear();
    m_mob.clear();
    m_mobAni.clear();
    m_itemTable.reset();
    m_upgrade.fill(ItemUpgradeRecord{});
    m_weapon.clear();
    m_level.clear();
    m_levelCount = 0;
    m_moogongSkill.clear();
    m_dialog.clear();
    m_dialogText.clear();
    m_dialogButton.clear();
    m_curse.clear();
    m_curseLoaded = false;
}

const uint32_t* CTableMgr::GetLevel(int n) const {
    if (n < 0 || m_level.empty()) return nullptr;
    // Clamps to the last entry: with 3 levels, n = 7 answers index 2.
    return &m_level[std::min(size_t(n), m_level.size() - 1)];
}

const ItemRecord* CTableMgr::FindItem(int n) const {
    // The upper limit keeps n + 1 within 16 bits: 0xFFFE gives id 0xFFFF, while 0xFFFF would wrap
    // to 0.
    if (!m_itemTable || n < 0 || n >= 0xFFFF) return nullptr;
    return m_itemTable->FindItem(uint16_t(n + 1));
}

const ItemUpgradeRecord* CTableMgr::GetUpgrade(uint8_t type, uint8_t upgradeClass) const {
    if (type < 1 || type > kUpgradeTypes || upgradeClass < 1 || upgradeClass > kUpgradeClasses) return nullptr;
    // Same index formula as in LoadAll; the two must change together.
    return &m_upgrade[size_t((type - 1) * kUpgradeClasses + (upgradeClass - 1))];
}
