#include "windows/items/CNpcMenu.h"

#include "net/CNetClient.h"
#include "platform/ByteReader.h"

CNpcMenu::CNpcMenu() {
    openId = 0;
    controlCount = 88;
    pieceCount = 43;
}

void CNpcMenu::Open() { openId = kId; }

void CNpcMenu::OnBagAmountTyped(uint32_t) {}

void CNpcMenu::OnStoreAmountTyped(uint32_t) {}

bool CNpcMenu::SendSell() {
    if (sellList.empty() || sellList.size() > 0xFF) return false;
    ByteWriter out;
    out.U16(0x715);
    out.U16(npcId);
    out.U8(uint8_t(sellList.size()));
    for (const SellEntry& e : sellList) {
        out.U8(e.bagSlot);
        out.U32(e.count);
    }
    NetClient.Send(out.Data().data(), out.Size());
    return true;
}

uint32_t CNpcMenu::SellUnitPrice(const ItemSlot*) { return 0; }
