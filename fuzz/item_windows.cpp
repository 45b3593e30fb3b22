// What the game server may send to the item windows built so far: the first byte picks the packet
// type, the rest is the body handed to the window of that type's OnPacket; the option list of the
// entry packet is read from the same bytes at an offset the second byte gives. After a warehouse
// packet the window refreshes its lists, stages a move and sends what it staged, as a player would;
// after an NPC answer (first byte above 0x7F) the second byte picks the shop mode whose lists are filled;
// the quick-slot list behind the entry packet's options is read by the bar.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/MessageQueue.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/items/CNpcMenu.h"
#include "windows/items/CQuickSlotBar.h"
#include "windows/items/CStatusMenu.h"
#include "windows/items/CSystemMenu.h"
#include "world/CCharacter.h"
#include "world/CMyCharacter.h"
#include "world/CSceneLink.h"
#include "world/CharacterRecord.h"
#include "world/ItemRules.h"

namespace {

// Nothing is written to disk and no quit leaves the process.
class QuietScene : public CSystemMenuLink {};

class PlayerScene : public CGameSceneLink {
public:
    CharacterRecord* PlayerRecord() override { return &record; }
    CharacterRecord record;
};

// The player the bag rules act on while an answer is fed; none between.
class RulesPlayer : public CSceneLink {
public:
    CCharacter* Player() override { return who; }
    CCharacter* who = nullptr;
};

RulesPlayer Rules;

constexpr uint16_t kTypes[] = {packet::kOptionChange, packet::kReturnToSelect, packet::kQuit, packet::kServerQuitNotice,
                               0x740,
                               0x78F, 0x778, 0x779, 0x790, 0x791, 0x792, 0x793, 0x794, 0x6A8,
                               packet::kRaiseStat,
                               packet::kBagUpdate, packet::kUseItem, packet::kEquipmentExchange,
                               0x4b0, 0x4b1, 0x4b2, 0x4b3, 0x4b4, 0x4b5, 0x4b6, 0x4b7, 0x4b8, 0x4b9};

// The inventory's answers over the player's own record; a body too short for what it announces
// changes no slot.
void FeedInventory(uint16_t type, const uint8_t* body, uint32_t length) {
    static CCharacter player;
    Rules.who = &player;
    CInventoryMenu inventory;
    for (size_t i = 0; i < inventory.bag.size(); ++i) inventory.bag[i] = &player.record.bag[i];
    for (size_t i = 0; i < inventory.equipment.size(); ++i) inventory.equipment[i] = &player.record.equipment[i];
    const CharacterRecord before = player.record;
    inventory.OnPacket(type, body, length);
    const bool same = player.record.bag == before.bag && player.record.equipment == before.equipment;
    if (type == packet::kBagUpdate && (length == 0 || length < 1u + 25u * body[0]) && !same) __builtin_trap();
    if (type == packet::kEquipmentExchange && length < 60 && !same) __builtin_trap();
    if (type == packet::kUseItem && !same) __builtin_trap();
    Rules.who = nullptr;
}

void Trap(bool fault) {
    if (fault) __builtin_trap();
}

void WarehousePacket(CMenuManager& menus, PlayerScene& scene, uint16_t type, const uint8_t* body, uint32_t length,
                     uint8_t choice) {
    CWarehouseMenu& w = menus.warehouseMenu;
    w.mode = uint8_t(1 + choice % 2);
    w.requestPending = 0;
    w.OnPacket(type, body, length);
    Trap(w.pageCount < 1 || w.pageCount > CWarehouseMenu::kMaxPages);
    Trap(!w.storeList.empty() && w.storeList.size() != w.Capacity());
    for (size_t i = 0; i < 32 && i < length; ++i) {
        scene.record.bag[i].itemId = uint16_t(body[i] % 4 == 0 ? ItemSlot::kMoneyId : body[i]);
        scene.record.bag[i].count = body[i];
    }
    w.RebuildLists(0);
    // A drag from the side the mode moves from onto the other, then a typed amount.
    const uint8_t from = w.mode == CWarehouseMenu::kDeposit ? CWarehouseMenu::kFirstBagCell : CWarehouseMenu::kFirstStoreCell;
    const uint8_t to = w.mode == CWarehouseMenu::kDeposit ? CWarehouseMenu::kFirstStoreCell : CWarehouseMenu::kFirstBagCell;
    menus.CancelDrag();
    menus.BeginDrag(CWarehouseMenu::kId, uint8_t(from + 2 * (choice % 16)));
    w.ClickControl(uint8_t(to + 2 * (choice / 16 % 16)));
    const uint32_t amount = length >= 4 ? uint32_t(body[0] | body[1] << 8 | body[2] << 16 | uint32_t(body[3]) << 24) : choice;
    w.DepositTypedAmount(&amount);
    w.WithdrawTypedAmount(&amount);
    w.SendDeposit();
    w.requestPending = 0;
    w.SendWithdraw();
    w.requestPending = 0;
    w.ShowHoveredSlotInfo(uint8_t(CWarehouseMenu::kFirstStoreCell + choice % 100));
    menus.infoBoxMenu.Close();
}

constexpr uint16_t kNpcTypes[] = {packet::kNpcTalkStart, packet::kNpcTalkList,    packet::kShopSell,
                                  packet::kShopRepair,   packet::kShopStoreIn,    packet::kShopStoreOut,
                                  packet::kSecondStore,  packet::kNpcFineNotice,  packet::kNpcPkNotice};

void NpcAnswer(uint16_t type, uint8_t modeByte, const uint8_t* body, uint32_t length) {
    static CCharacter player;
    Rules.who = &player;
    CNpcMenu menu;
    const auto store = player.record.storage;
    if (type == packet::kNpcFineNotice || type == packet::kNpcPkNotice) {
        const uint32_t a = length >= 4 ? uint32_t(body[0]) : 0, b = length >= 8 ? uint32_t(body[4]) : 0;
        const bool fine = type == packet::kNpcFineNotice;
        menu.ShowNpcNotice(type, fine ? &a : nullptr, fine ? &b : nullptr);
    } else {
        menu.OnPacket(type, body, length);
    }
    if (type == packet::kSecondStore && length < 768 && player.record.storage != store) __builtin_trap();
    menu.dialogId = uint16_t(0xFFFA + modeByte % 5);   // the shop modes
    menu.RunDialog();
    Rules.who = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        platform::registry::SetFilePath("/nonexistent/orven-fuzz-registry");
        platform::sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});
        SetSceneLink(&Rules);
        return TableMgr.LoadAll(SampleTableSource(MakeSampleTables()));
    }();
    if (!ready) __builtin_trap();
    if (size < 2) return 0;
    NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
    if (data[0] & 0x80) {
        NpcAnswer(kNpcTypes[(data[0] & 0x7F) % (sizeof kNpcTypes / sizeof kNpcTypes[0])], data[1], data + 2,
                  uint32_t(size - 2));
        return 0;
    }
    static QuietScene scene;
    static PlayerScene player;
    static CMenuManager menus;
    static const bool initialised = (menus.Init(&player), true);
    (void)initialised;
    CSystemMenu menu;
    menu.SetLink(&scene);
    const uint16_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    const uint8_t* body = data + 2;
    const uint32_t length = uint32_t(size - 2);
    auto before = menu.options;
    if (type == packet::kBagUpdate || type == packet::kUseItem || type == packet::kEquipmentExchange ||
        (type >= packet::kEquipSlotUpdate && type <= packet::kLastEquipSlotUpdate)) {
        FeedInventory(type, body, length);
        return 0;
    }
    if (type == packet::kRaiseStat) {
        if (!LocalPlayer) LocalPlayer = std::make_unique<CMyCharacter>();
        const CharacterRecord record = LocalPlayer->record;
        const auto derived = LocalPlayer->derivedStats;
        CStatusMenu status;
        status.OnPacket(type, body, length);
        const bool changed = !(LocalPlayer->record == record) || LocalPlayer->derivedStats != derived;
        if (length < CStatusMenu::kRaiseAnswerLength && changed) __builtin_trap();   // a short answer changes nothing
        return 0;
    }
    switch (type) {
    case 0x740: {
        uint32_t offset = data[1];
        bool read = menu.LoadOptionsFromPacket(body, length, &offset);
        if (read != (uint32_t(data[1]) + kGameOptionCount <= length)) __builtin_trap();
        if (!read && menu.options != before) __builtin_trap();   // a short body changes nothing
        if (read) {
            CQuickSlotBar bar;
            bar.BuildEntries();
            const std::vector<QuickSlotEntry> empty = bar.entries;
            const uint32_t at = offset;
            const bool listed = bar.LoadEntriesFromPacket(body, length, &offset);
            if (bar.entries.size() != CQuickSlotBar::kEntryCount || offset > length) __builtin_trap();
            if (listed != (at < length && at + 1 + 4u * body[at] <= length)) __builtin_trap();
            for (size_t n = 0; !listed && n < empty.size(); ++n)
                if (bar.entries[n].used != empty[n].used || bar.entries[n].kind != empty[n].kind) __builtin_trap();
        }
        break;
    }
    case 0x78F: case 0x778: case 0x779: case 0x790:
        WarehousePacket(menus, player, type, body, length, data[1]);
        break;
    case 0x791: case 0x792: case 0x793: case 0x794:
        menus.npcServiceDialog.service = data[1] % 2 ? CNpcServiceDialog::kServiceA : CNpcServiceDialog::kServiceB;
        menus.npcServiceDialog.OnPacket(type, body, length);
        break;
    case 0x6A8: {
        CItemUpgradeMenu& u = menus.itemUpgradeMenu;
        u.container = data[1] & 1;
        u.itemSlot = uint8_t(data[1] >> 1);
        u.OnPacket(type, body, length);
        // The rows of whatever came back, in both modes.
        u.item = &player.record.bag[data[1] % 32];
        u.mode = 1 + data[1] % 2;
        u.Open();
        for (uint8_t c = 0; c < 4; ++c) u.ToggleRow(c, 1);
        u.SendUpgrade();
        u.Close();
        u.requestPending = 0;
        break;
    }
    default:
        menu.OnPacket(type, body, length);
        platform::messagequeue::RemoveMessages(platform::messagequeue::WM_QUIT, 0);   // the quit answer posts one each time
        break;
    }
    if (type == packet::kOptionChange && length < 2 && menu.options != before) __builtin_trap();
    return 0;
}
