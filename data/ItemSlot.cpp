/*
 * Moves an item slot through byte streams; Read and Write must keep the same field order and
 * widths, 2 + 2 + 4 + 4 + 4 + 5 + 3 = 24 bytes.
 */
#include "data/ItemSlot.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

ItemSlot ItemSlot::Read(ByteReader& in) {
    ItemSlot s;
    s.itemId = in.U16();
    s.durability = in.U16();
    s.count = in.U32();
    in.Bytes(s.optionType.data(), s.optionType.size());
    in.Bytes(s.optionLevel.data(), s.optionLevel.size());
    in.Bytes(s.upgradeCount.data(), s.upgradeCount.size());
    in.Bytes(s.reserved.data(), s.reserved.size());
    // One check after the last read suffices, and discards a partly filled slot.
    return in.Ok() ? s : ItemSlot{};
}

void ItemSlot::Write(ByteWriter& out) const {
    out.U16(itemId);
    out.U16(durability);
    out.U32(count);
    out.Bytes(optionType.data(), optionType.size());
    out.Bytes(optionLevel.data(), optionLevel.size());
    out.Bytes(upgradeCount.data(), upgradeCount.size());
    out.Bytes(reserved.data(), reserved.size());
}
