// The table manager's parsers over arbitrary table contents: the input holds, for each table in load
// order, a u16 length and that many bytes; then an item slot asks every item rule.
#include <cstddef>
#include <cstdint>

#include "data/CTableMgr.h"
#include "platform/ByteReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    CTableMgr mgr;
    mgr.LoadAll([&](const std::string&) -> std::optional<std::vector<uint8_t>> {
        uint16_t n = in.U16();
        if (!in.Ok()) return std::nullopt;
        size_t take = n < in.Remaining() ? n : in.Remaining();
        auto bytes = in.View(take);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    });
    for (int n : {-1, 0, 1, 1000}) {
        mgr.GetBuilding(n); mgr.GetNature(n); mgr.GetChar(n); mgr.GetMob(n); mgr.GetLevel(n);
        mgr.GetDialogText(n); mgr.FindItem(n);
    }
    ItemSlot slot;
    slot.itemId = uint16_t(size);
    for (size_t i = 0; i < 4 && i < size; ++i) {
        slot.optionType[i] = data[i];
        slot.optionLevel[i] = data[size - 1 - i];
    }
    if (const CItemTable* items = mgr.GetItemTable()) {
        uint16_t v16; uint32_t v32; uint8_t v8;
        for (int k = 1; k <= 6; ++k) items->GetRequirement(&slot, k, &v16);
        for (int t = 1; t <= 18; ++t) items->GetAttr(&slot, t, &v16);
        items->GetPrice(&slot, 0, &v32);
        items->GetMaxDurability(&slot, &v16);
        items->GetByte77(&slot, &v8);
        char name[12] = "";
        items->ComposeName(&slot, name, sizeof name);
    }
    return 0;
}
