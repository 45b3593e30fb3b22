// What the game server may send to the item windows built so far: the first byte picks the packet
// type, the rest is the body handed to the system or status window's OnPacket; the option list of
// the entry packet is read from the same bytes at an offset the second byte gives.
#include <cstddef>
#include <cstdint>

#include "net/CNetClient.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "windows/items/CStatusMenu.h"
#include "windows/items/CSystemMenu.h"
#include "world/CMyCharacter.h"

namespace {

// Nothing is written to disk and no quit leaves the process.
class QuietScene : public CSystemMenuLink {};

constexpr uint16_t kTypes[] = {CSystemMenu::kOptionRequest, CSystemMenu::kReturnRequest, CSystemMenu::kQuitRequest,
                               CSystemMenu::kServerQuitNotice, 0x740, CStatusMenu::kRaiseRequest};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        registry::SetFilePath("/nonexistent/orven-fuzz-registry");
        sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
    static QuietScene scene;
    CSystemMenu menu;
    menu.SetLink(&scene);
    const uint16_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    const uint8_t* body = data + 2;
    const uint32_t length = uint32_t(size - 2);
    auto before = menu.options;
    if (type == CStatusMenu::kRaiseRequest) {
        if (!LocalPlayer) LocalPlayer = std::make_unique<CMyCharacter>();
        const CharacterRecord record = LocalPlayer->record;
        const auto derived = LocalPlayer->derivedStats;
        CStatusMenu status;
        status.OnPacket(type, body, length);
        const bool changed = !(LocalPlayer->record == record) || LocalPlayer->derivedStats != derived;
        if (length < CStatusMenu::kRaiseAnswerLength && changed) __builtin_trap();   // a short answer changes nothing
    } else if (type == 0x740) {
        uint32_t offset = data[1];
        bool read = menu.LoadOptionsFromPacket(body, length, &offset);
        if (read != (uint32_t(data[1]) + kGameOptionCount <= length)) __builtin_trap();
        if (!read && menu.options != before) __builtin_trap();   // a short body changes nothing
    } else {
        menu.OnPacket(type, body, length);
        window::RemoveMessages(window::WM_QUIT, 0);   // the quit answer posts one each time
    }
    if (type == CSystemMenu::kOptionRequest && length < 2 && menu.options != before) __builtin_trap();
    return 0;
}
