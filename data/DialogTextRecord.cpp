/*
 * Keeps a raw copy of the page record and reads its whole 300 bytes as text.
 */
#include "data/DialogTextRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

DialogTextRecord DialogTextRecord::Parse(const uint8_t* record) {
    DialogTextRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.text = in.FixedString(300);
    return r;
}
