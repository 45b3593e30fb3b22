/*
 * Keeps a raw copy of the button record and reads its whole 20 bytes as the label.
 */
#include "data/DialogButtonRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

DialogButtonRecord DialogButtonRecord::Parse(const uint8_t* record) {
    DialogButtonRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.label = in.FixedString(20);
    return r;
}
