// What the game server may send to the item windows built so far: the first byte picks the packet
// type, the rest is the body handed to the system, status or NPC window's OnPacket; the option list
// of the entry packet is read from the same bytes at an offset the second byte gives, and after an
// NPC answer the second byte picks the shop mode whose lists are filled from what it left.
#include <cstddef>
#include <cstdint>

#include "net/CNetClient.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "windows/items/CNpcMenu.h"
#include "windows/items/CStatusMenu.h"
#include "windows/items/CSystemMenu.h"
#include "windows/items/ItemRules.h"
#include "world/CCharacter.h"
#include "world/CMyCharacter.h"

namespace {

// Nothing is written to disk and no quit leaves the process.
class QuietScene : public CSystemMenuLink {};

constexpr uint16_t kTypes[] = {CSystemMenu::kOptionRequest, CSystemMenu::kReturnRequest, CSystemMenu::kQuitRequest,
                               CSystemMenu::kServerQuitNotice, 0x740, CStatusMenu::kRaiseRequest};
constexpr uint16_t kNpcTypes[] = {CNpcMenu::kTalkStart,      CNpcMenu::kTalkList,       CNpcMenu::kSellRequest,
                                  CNpcMenu::kRepairRequest,  CNpcMenu::kStoreInRequest, CNpcMenu::kStoreOutRequest,
                                  CNpcMenu::kSecondStore,    CNpcMenu::kFineNotice,     CNpcMenu::kPkNotice};

void NpcAnswer(uint16_t type, uint8_t modeByte, const uint8_t* body, uint32_t length) {
    static CCharacter player;
    ItemRulesHost.player = &player;
    CNpcMenu menu;
    const auto store = player.record.storage;
    if (type == CNpcMenu::kFineNotice || type == CNpcMenu::kPkNotice) {
        const uint32_t a = length >= 4 ? uint32_t(body[0]) : 0, b = length >= 8 ? uint32_t(body[4]) : 0;
        menu.ShowNpcNotice(type, type == CNpcMenu::kFineNotice ? &a : nullptr, type == CNpcMenu::kFineNotice ? &b : nullptr);
    } else {
        menu.OnPacket(type, body, length);
    }
    if (type == CNpcMenu::kSecondStore && length < 768 && player.record.storage != store) __builtin_trap();
    menu.dialogId = uint16_t(0xFFFA + modeByte % 5);   // the shop modes
    menu.RunDialog();
    ItemRulesHost.player = nullptr;
}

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
    if (data[0] & 0x80) {
        NpcAnswer(kNpcTypes[(data[0] & 0x7F) % (sizeof kNpcTypes / sizeof kNpcTypes[0])], data[1], data + 2,
                  uint32_t(size - 2));
        return 0;
    }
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
