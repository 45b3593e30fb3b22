/*
 * Loads two record tables and works out an item instance's values from them. Parse builds an index
 * from id to item record and a dense grid of options by type and level. The getters find the
 * record through the slot's item id and, where options count, combine it with grid records found
 * through the slot's four option types. Until a load succeeds no item id resolves. Returned record
 * pointers point into the table's own storage, so they must not be kept across another Parse.
 */
#include "data/CItemTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/CPackedFile.h"

CItemTable::CItemTable() = default;

bool CItemTable::Load(const TableSource& read) {
    auto items = read(kItemPath);
    if (!items) return false;
    auto options = read(kOptionPath);
    if (!options) return false;
    // Reached only when both tables have read, so a failed load leaves the previous contents in
    // place.
    Parse(*items, *options);
    return true;
}

bool CItemTable::Load() {
    CPackedFile reader;
    return Load([&](const std::string& path) { return reader.Read(path); });
}

void CItemTable::Parse(std::span<const uint8_t> items, std::span<const uint8_t> options) {
    m_items = ParseRecordTable<ItemRecord>(items);
    // Answers the linear search from the first record would give, without searching; as long as
    // the highest id needs (a full 65536 entries for every load is most of a small table's cost).
    uint16_t highest = 0;
    for (const ItemRecord& r : m_items) highest = std::max(highest, r.id);
    m_indexById.assign(m_items.empty() ? 0 : size_t(highest) + 1, -1);
    // Runs backwards so that the lowest position is written last and wins: an id held by records 2
    // and 5 ends up as 2.
    for (size_t i = m_items.size(); i-- > 0;) m_indexById[m_items[i].id] = int32_t(i);
    m_options.fill(ItemOptionRecord{});
    for (const ItemOptionRecord& r : ParseRecordTable<ItemOptionRecord>(options)) {
        // Records outside the grid are skipped, since their index would fall in another cell or
        // past the array. Type 3, level 5 lands at 2 * 20 + 4 = 44. When two records share a cell
        // the later one wins, the reverse of the item index.
        if (r.optionType < 1 || r.optionType > kOptionTypes || r.level < 1 || r.level > kOptionLevels) continue;
        m_options[size_t((r.optionType - 1) * kOptionLevels + (r.level - 1))] = r;
    }
}

const ItemRecord* CItemTable::FindItem(uint16_t id) const {
    if (id == 0 || id >= m_indexById.size()) return nullptr;
    int32_t i = m_indexById[id];
    return i < 0 ? nullptr : &m_items[size_t(i)];
}

const ItemOptionRecord* CItemTable::FindOption(const ItemSlot* slot, uint8_t type) const {
    if (!slot || type == 0 || type > kOptionTypes) return nullptr;
    for (size_t i = 0; i < 4; ++i) {
        if (slot->optionType[i] != type) continue;
        uint8_t level = slot->optionLevel[i];
        if (level == 0 || level > kOptionLevels) return nullptr;   // 0xFF included
        // Never null here: a cell that no table record filled yields a default record.
        return &m_options[size_t((type - 1) * kOptionLevels + (level - 1))];
    }
    return nullptr;
}

bool CItemTable::GetAttr(const ItemSlot* slot, int t, uint16_t* value) const {
    if (t < 1 || t > kOptionTypes) return false;
    const ItemRecord* item = RecordOf(slot);
    // The signed cast limits fixed items to ids 20001 to 32767; 40000 becomes -25536 and takes the
    // option path. A fixed item's options are not consulted even when its own attribute is 0.
    if (item && int16_t(item->id) > 20000 && item->kind >= 2 && item->kind <= 9) {
        *value = item->attributes[size_t(t - 1)];
        return *value != 0;
    }
    const ItemOptionRecord* option = FindOption(slot, uint8_t(t));
    if (!option) return false;
    *value = option->value;
    return *value != 0;
}

bool CItemTable::GetBaseAttr(const ItemSlot* slot, int t, uint16_t* value) const {
    const ItemRecord* item = RecordOf(slot);
    if (!item || t < 1 || t > 5 || item->attributes[size_t(t - 1)] == 0) return false;
    *value = item->attributes[size_t(t - 1)];
    return true;
}

// Additions come before the percentage. With base 50, kind 8, k = 1 and one option adding 4, v is
// 50 + 12 = 62; 15 % off gives 52.7, rounded up to 53.
bool CItemTable::GetRequirement(const ItemSlot* slot, int k, uint16_t* value) const {
    const ItemRecord* item = RecordOf(slot);
    if (!item || k < 1 || k > 6) return false;
    uint16_t v = item->requirements[size_t(k - 1)];
    for (size_t i = 0; i < 4; ++i) {
        // The first slot of a type answers for every slot of it, so a repeated type counts twice.
        const ItemOptionRecord* option = FindOption(slot, slot->optionType[i]);
        if (!option) continue;
        uint16_t add = option->requirementAdds[size_t(k - 1)];
        if (k == 1 && item->kind == 8) add = uint16_t(add * 3);
        if (k == 1 && item->kind == 9) add = uint16_t(add * 5);
        v = uint16_t(v + add);
    }
    uint16_t percent = 0;
    if (GetAttr18(slot, &percent)) {
        double lowered = std::ceil(double((100 - int(percent)) * int(v)) * 0.01);
        // Past 100 % the original went below zero; nothing is required then.
        v = lowered <= 0 ? 0 : uint16_t(lowered);
    }
    *value = v;
    return v != 0;
}

bool CItemTable::GetMaxDurability(const ItemSlot* slot, uint16_t* value) const {
    const ItemRecord* item = RecordOf(slot);
    if (!item) return false;
    uint16_t v = item->maxDurability;
    uint16_t extra = 0;
    // Attribute 7 follows the rule in GetAttr, so a fixed item adds its record's own value and
    // other items their option's.
    if (GetAttr07(slot, &extra)) v = uint16_t(v + extra);
    *value = v;
    return true;
}

bool CItemTable::GetPrice(const ItemSlot* slot, uint8_t p, uint32_t* value) const {
    const ItemRecord* item = RecordOf(slot);
    if (!item || p > 1) return false;
    uint32_t v = item->prices[p];
    for (size_t i = 0; i < 4; ++i) {
        // Looked up by type, so two slots of one type both add the first one's price: 1000 with an
        // addition of 200 becomes 1400.
        if (const ItemOptionRecord* option = FindOption(slot, slot->optionType[i])) v += option->priceAdds[p];
    }
    *value = v;
    return v != 0;
}

bool CItemTable::GetField(const ItemSlot* slot, int index, bool trueForZero, uint16_t* value) const {
    const ItemRecord* item = RecordOf(slot);
    if (!item || item->kind == 14) return false;
    *value = item->effectValues[size_t(index)];
    return trueForZero || *value != 0;
}

bool CItemTable::GetField49(const ItemSlot* slot, uint16_t* value) const { return GetField(slot, 0, false, value); }
bool CItemTable::GetField50(const ItemSlot* slot, uint16_t* value) const { return GetField(slot, 1, true, value); }
bool CItemTable::GetField51(const ItemSlot* slot, uint16_t* value) const { return GetField(slot, 2, false, value); }

bool CItemTable::GetByte77(const ItemSlot* slot, uint8_t* value) const {
    const ItemRecord* item = RecordOf(slot);
    if (!item) return false;
    *value = item->schoolRequirement;
    return true;
}

bool CItemTable::GetByte78(const ItemSlot* slot, uint8_t* value) const {
    const ItemRecord* item = RecordOf(slot);
    if (!item) return false;
    *value = item->classRequirement;
    return true;
}

bool CItemTable::ComposeName(const ItemSlot* slot, char* buffer, size_t size) const {
    // The first byte is read before anything is written, so the caller must have set it to zero.
    if (!slot || !buffer || size == 0 || buffer[0] != '\0') return false;
    size_t used = 0;
    bool appended = false;
    for (size_t i = 0; i < 4; ++i) {
        const ItemOptionRecord* option = FindOption(slot, slot->optionType[i]);
        if (!option) continue;
        // One byte is held back for the terminator: in a 16-byte buffer, two names that each offer
        // 10 bytes get 10 and then 5.
        size_t n = std::min(option->name.size(), std::min<size_t>(10, size - 1 - used));
        std::memcpy(buffer + used, option->name.data(), n);
        used += n;
        appended = true;
    }
    buffer[used] = '\0';
    return appended;
}

// Checks every slot, unlike FindOption, which stops at the first of a type: type 3 at level 5
// followed by type 3 at level 20 still answers true.
bool ItemHasOption3Level20(ItemSlot slot) {
    for (size_t i = 0; i < 4; ++i) {
        if (slot.optionType[i] == 3 && slot.optionLevel[i] >= 20) return true;
    }
    return false;
}
