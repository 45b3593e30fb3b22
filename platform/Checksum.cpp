#include "platform/Checksum.h"

#include <zlib.h>

#include <climits>

namespace platform::checksum {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    uLong value = crc;
    // zlib takes uInt lengths; feed larger buffers in pieces.
    while (size > 0) {
        uInt piece = size > UINT_MAX ? UINT_MAX : uInt(size);
        value = crc32(value, data, piece);
        data += piece;
        size -= piece;
    }
    return uint32_t(value);
}

}  // namespace platform::checksum
