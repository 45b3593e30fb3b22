/*
 * Copies the raw dialog record, then seeks to its button count and labels.
 */
#include "data/DialogRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

DialogRecord DialogRecord::Parse(const uint8_t* record) {
    DialogRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    in.Seek(44);
    r.buttonCount = in.U8();
    // The count ends at 45, so one byte is skipped.
    in.Seek(46);
    for (auto& v : r.buttonLabels) v = in.U16();
    return r;
}
