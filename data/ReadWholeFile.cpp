/*
 * Loads a file into a byte vector after probing that it opens, so the message box appears for an
 * unopenable file but not for a later read or allocation failure.
 */
#include "data/ReadWholeFile.h"

#include <new>

#include "platform/Files.h"
#include "platform/System.h"

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    if (!files::CanOpenForRead(path)) {
        sys::MessageBox(nullptr, "Couldn't open " + path + ".", "File open failed");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    try {
        if (!files::ReadWholeFile(path, bytes)) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return bytes;
}
