/*
 * Decodes an upgrade record beside its raw copy; four single-byte reads from offset 0 put the
 * raise rates at 4.
 */
#include "data/ItemUpgradeRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

ItemUpgradeRecord ItemUpgradeRecord::Parse(const uint8_t* record) {
    ItemUpgradeRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.optionType = in.U8();
    r.upgradeClass = in.U8();
    r.maxLevel = in.U8();
    r.addRate = in.U8();
    for (auto& v : r.raiseRates) v = in.U8();
    return r;
}
