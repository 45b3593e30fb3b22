// Sequences of what the game server may send to the guild windows: each record is a type selector
// byte, a length byte and that many body bytes, handed to the window's OnPacket in turn.
#include <cstddef>
#include <cstdint>

#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildNameMenu.h"

namespace {

constexpr uint16_t kTypes[] = {CGuildDirectoryMenu::kPacket, CGuildNameMenu::kCreateRequest, CGuildNameMenu::kApplyRequest,
                               CGuildNameMenu::kLookUpRequest};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGuildDirectoryMenu directory;
    CGuildNameMenu nameDialog;
    size_t at = 0;
    while (at + 2 <= size) {
        const uint16_t type = kTypes[data[at] % (sizeof kTypes / sizeof kTypes[0])];
        const size_t length = data[at + 1] * 4u;   // room for a few entries
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        if (data[at - 2] & 0x80) directory.Close();   // asked again: a new list
        else if (type == CGuildDirectoryMenu::kPacket) directory.OnPacket(type, data + at, uint32_t(n));
        else nameDialog.OnPacket(type, data + at, uint32_t(n));
        at += n;
        // The held array is the list's whole size and the fill never runs past it.
        if (directory.held && directory.entries.size() != directory.total) __builtin_trap();
        if (directory.held && directory.fillCursor > directory.total) __builtin_trap();
        char text[64];
        for (const GuildDirectoryEntry& e : directory.entries)
            for (uint8_t c = 0; c < 6; ++c) directory.CellText(e, c, text, sizeof text);
    }
    return 0;
}
