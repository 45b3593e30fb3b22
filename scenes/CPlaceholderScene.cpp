#include "scenes/CPlaceholderScene.h"

#include "app/Globals.h"
#include "gfx/CGraphicsDevice.h"

void CPlaceholderScene::ProcessPackets() {
    while (NetClient.PacketCount() > 0) NetClient.PopPacket();
}

void CPlaceholderScene::Draw() {
    if (!BackBuffer) return;
    BltFx fill;
    fill.fillColor = 0;
    BackBuffer->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &fill);
}
