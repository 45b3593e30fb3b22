// What the game server may send to the item windows built so far: the first byte picks the packet
// type, the rest is the body handed to the system window's or the inventory's OnPacket; the option
// list of the entry packet is read from the same bytes at an offset the second byte gives.
#include <cstddef>
#include <cstdint>

#include "net/CNetClient.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/items/CSystemMenu.h"
#include "world/CCharacter.h"

namespace {

// Nothing is written to disk and no quit leaves the process.
class QuietScene : public CSystemMenuLink {};

constexpr uint16_t kTypes[] = {CSystemMenu::kOptionRequest, CSystemMenu::kReturnRequest, CSystemMenu::kQuitRequest,
                               CSystemMenu::kServerQuitNotice, 0x740,
                               CInventoryMenu::kBagUpdate, CInventoryMenu::kUseAnswer, CInventoryMenu::kExchange,
                               0x4b0, 0x4b1, 0x4b2, 0x4b3, 0x4b4, 0x4b5, 0x4b6, 0x4b7, 0x4b8, 0x4b9};

// The inventory's answers over the player's own record; a body too short for what it announces
// changes no slot.
void FeedInventory(uint16_t type, const uint8_t* body, uint32_t length) {
    static CCharacter player;
    ItemRulesHost.player = &player;
    CInventoryMenu inventory;
    for (size_t i = 0; i < inventory.bag.size(); ++i) inventory.bag[i] = &player.record.bag[i];
    for (size_t i = 0; i < inventory.equipment.size(); ++i) inventory.equipment[i] = &player.record.equipment[i];
    const CharacterRecord before = player.record;
    inventory.OnPacket(type, body, length);
    const bool same = player.record.bag == before.bag && player.record.equipment == before.equipment;
    if (type == CInventoryMenu::kBagUpdate && (length == 0 || length < 1u + 25u * body[0]) && !same) __builtin_trap();
    if (type == CInventoryMenu::kExchange && length < 60 && !same) __builtin_trap();
    if (type == CInventoryMenu::kUseAnswer && !same) __builtin_trap();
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
    static QuietScene scene;
    CSystemMenu menu;
    menu.SetLink(&scene);
    const uint16_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    const uint8_t* body = data + 2;
    const uint32_t length = uint32_t(size - 2);
    auto before = menu.options;
    if (type == CInventoryMenu::kBagUpdate || type == CInventoryMenu::kUseAnswer || type == CInventoryMenu::kExchange ||
        (type >= CInventoryMenu::kFirstEquipUpdate && type <= CInventoryMenu::kLastEquipUpdate)) {
        FeedInventory(type, body, length);
        return 0;
    }
    if (type == 0x740) {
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
