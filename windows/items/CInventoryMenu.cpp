#include "windows/items/CInventoryMenu.h"

#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "windows/CGameSceneLink.h"
#include "windows/CMenuManager.h"
#include "world/CharacterRecord.h"

CInventoryMenu::CInventoryMenu() {
    openId = 0;
    controlCount = 29;
    pieceCount = 30;
}

void CInventoryMenu::Open() { openId = kId; }

ItemSlot* CInventoryMenu::GetSlot(uint8_t index, uint8_t slotKind) {
    CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    if (!player) return nullptr;
    if (slotKind == kBag && index < player->bag.size()) return &player->bag[index];
    if (slotKind == kEquipment && index < player->equipment.size()) return &player->equipment[index];
    return nullptr;
}

void CInventoryMenu::DiscardItem(uint16_t bagSlot, uint32_t amount) {
    ItemSlot* slot = bagSlot >= 1 && bagSlot <= 0xFF ? GetSlot(uint8_t(bagSlot - 1), kBag) : nullptr;
    if (!slot || amount == 0 || amount > slot->count) return;   // never more than the stack holds
    slot->count -= amount;
    if (!manager->scene->InGame()) return;
    ByteWriter out;
    out.U16(0x720);
    out.U8(uint8_t(bagSlot));
    out.U32(amount);
    slot->Write(out);
    NetClient.Send(out.Data().data(), out.Size());
}

void CInventoryMenu::UseItemRequiringMoogong(uint8_t bagSlot, ItemSlot* item) { ::UseItemRequiringMoogong(bagSlot, item); }

int32_t CInventoryMenu::FindExtraMoogongForBook(const ItemSlot* item) { return ::FindExtraMoogongForBook(item); }

void CInventoryMenu::StartSlotAnimation(float) {}

void UseBagItem(CInventoryMenu*, uint16_t bagSlot, ItemSlot* item) {
    if (bagSlot >= 1 && bagSlot <= kBagSlotCount) UseBagItem(uint8_t(bagSlot), item);
}
