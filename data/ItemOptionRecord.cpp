/*
 * Decodes an item option record beside its raw copy; after the one seek the fields adjoin, so
 * reordering the reads would shift every later offset.
 */
#include "data/ItemOptionRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

ItemOptionRecord ItemOptionRecord::Parse(const uint8_t* record) {
    ItemOptionRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    in.Seek(2);
    r.optionType = in.U8();
    r.level = in.U8();
    r.name = in.FixedString(10);
    r.value = in.U16();
    for (auto& v : r.requirementAdds) v = in.U16();
    for (auto& v : r.priceAdds) v = in.U32();
    return r;
}
