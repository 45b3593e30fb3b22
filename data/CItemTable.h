#pragma once
// The item definitions (item.tbl) and the option grid (item_option.tbl) with every rule the client
// applies to an item instance: attributes, requirements, durability, prices and the option name.
// The questions write their answer through the output pointer and return whether it is non-zero,
// unless said otherwise; an unknown item answers false and leaves the output alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/ItemOptionRecord.h"
#include "data/ItemRecord.h"
#include "data/ItemSlot.h"
#include "data/RecordTable.h"

class CItemTable {
public:
    static constexpr int kOptionTypes = 18;
    static constexpr int kOptionLevels = 20;
    static constexpr const char* kItemPath = "save\\table_client\\item.tbl";
    static constexpr const char* kOptionPath = "save\\table_client2\\item_option.tbl";

    CItemTable();
    virtual ~CItemTable() = default;

    // Reads item.tbl and item_option.tbl; false when either does not read.
    bool Load(const TableSource& read);
    // From the packed files of the game folder; kept as part of the item table's interface, nothing
    // calls it today.
    bool Load();
    // Takes the two tables' contents (what Load does once they have read).
    void Parse(std::span<const uint8_t> items, std::span<const uint8_t> options);

    uint32_t Count() const { return uint32_t(m_items.size()); }
    // The first record with the id; null for id 0 or no match.
    const ItemRecord* FindItem(uint16_t id) const;
    // The grid record of the first option slot of the type, or null (type 0 or above 18, no such
    // slot, or that slot's level 0, 0xFF or above 20). A second slot of the type is never reached.
    const ItemOptionRecord* FindOption(const ItemSlot* slot, uint8_t type) const;

    // Attribute t: the record's own value for fixed items (id above 20000 as a signed 16-bit number,
    // kind 2..9), else the value of the item's option of type t.
    bool GetAttr(const ItemSlot* slot, int t, uint16_t* value) const;
    // One getter per attribute, kept as part of the item table's interface; most have no caller today.
    bool GetAttr01(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 1, v); }
    bool GetAttr02(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 2, v); }
    bool GetAttr03(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 3, v); }
    bool GetAttr04(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 4, v); }
    bool GetAttr05(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 5, v); }
    bool GetAttr06(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 6, v); }
    bool GetAttr07(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 7, v); }   // adds to durability
    bool GetAttr08(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 8, v); }
    bool GetAttr09(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 9, v); }
    bool GetAttr10(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 10, v); }
    bool GetAttr11(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 11, v); }
    bool GetAttr12(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 12, v); }
    bool GetAttr13(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 13, v); }
    bool GetAttr14(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 14, v); }
    bool GetAttr15(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 15, v); }
    bool GetAttr16(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 16, v); }
    bool GetAttr17(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 17, v); }
    bool GetAttr18(const ItemSlot* s, uint16_t* v) const { return GetAttr(s, 18, v); }   // % off requirements

    // The record's own attribute 1..5, without options or the fixed-item rule.
    bool GetBaseAttr(const ItemSlot* slot, int t, uint16_t* value) const;
    // Kept as part of the item table's interface, one per attribute; most have no caller today.
    bool GetBaseAttr01(const ItemSlot* s, uint16_t* v) const { return GetBaseAttr(s, 1, v); }
    bool GetBaseAttr02(const ItemSlot* s, uint16_t* v) const { return GetBaseAttr(s, 2, v); }
    bool GetBaseAttr03(const ItemSlot* s, uint16_t* v) const { return GetBaseAttr(s, 3, v); }
    bool GetBaseAttr04(const ItemSlot* s, uint16_t* v) const { return GetBaseAttr(s, 4, v); }
    bool GetBaseAttr05(const ItemSlot* s, uint16_t* v) const { return GetBaseAttr(s, 5, v); }

    // Requirement k = 1..6: the base plus each option's addition (requirement 1's three times for
    // kind 8, five times for kind 9), lowered by attribute 18 as a percentage, rounded up.
    bool GetRequirement(const ItemSlot* slot, int k, uint16_t* value) const;
    bool GetRequirement1(const ItemSlot* s, uint16_t* v) const { return GetRequirement(s, 1, v); }
    bool GetRequirement2(const ItemSlot* s, uint16_t* v) const { return GetRequirement(s, 2, v); }
    bool GetRequirement3(const ItemSlot* s, uint16_t* v) const { return GetRequirement(s, 3, v); }
    bool GetRequirement4(const ItemSlot* s, uint16_t* v) const { return GetRequirement(s, 4, v); }
    bool GetRequirement5(const ItemSlot* s, uint16_t* v) const { return GetRequirement(s, 5, v); }
    bool GetRequirement6(const ItemSlot* s, uint16_t* v) const { return GetRequirement(s, 6, v); }

    // Base durability plus attribute 7; true whenever the item is known.
    bool GetMaxDurability(const ItemSlot* slot, uint16_t* value) const;
    // Price p (0 or 1) plus each option slot's price addition.
    bool GetPrice(const ItemSlot* slot, uint8_t p, uint32_t* value) const;
    // The effect values at 98, 100 and 102; false for kind 14. GetField50 is true even for 0.
    bool GetField49(const ItemSlot* slot, uint16_t* value) const;
    bool GetField50(const ItemSlot* slot, uint16_t* value) const;
    bool GetField51(const ItemSlot* slot, uint16_t* value) const;
    // Bytes 77 and 78 of the record; true whenever the item is known.
    bool GetByte77(const ItemSlot* slot, uint8_t* value) const;
    bool GetByte78(const ItemSlot* slot, uint8_t* value) const;
    // Only into an empty buffer: the names of the item's options in slot order, at most 10 bytes of
    // each and cut to the buffer's size; true when anything was appended.
    bool ComposeName(const ItemSlot* slot, char* buffer, size_t size) const;

private:
    const ItemRecord* RecordOf(const ItemSlot* slot) const { return slot ? FindItem(slot->itemId) : nullptr; }
    bool GetField(const ItemSlot* slot, int index, bool trueForZero, uint16_t* value) const;

    std::vector<ItemRecord> m_items;
    std::vector<int32_t> m_indexById;   // record index of each id's first record, -1 none; ids past its end have none
    std::array<ItemOptionRecord, kOptionTypes * kOptionLevels> m_options{};   // (type - 1, level - 1)
};

// Whether one of the item's option slots has type 3 at level 20 or above (0xFF included).
bool ItemHasOption3Level20(ItemSlot slot);
