#include "scenes/CPlaceholderScene.h"

#include "app/Globals.h"
#include "gfx/CGraphicsDevice.h"

void CPlaceholderScene::Draw() {
    if (!BackBuffer) return;
    BltFx black;
    BackBuffer->Blt(nullptr, nullptr, nullptr, kBltColorFill, &black);
}

void CPlaceholderScene::ProcessPackets() {
    while (NetClient.PacketCount() > 0) NetClient.PopPacket();
}
