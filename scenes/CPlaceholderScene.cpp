/*
 * Empties the whole receive queue unread on each ProcessPackets call and paints the back buffer
 * black, doing nothing without one.
 */
#include "scenes/CPlaceholderScene.h"

#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"

void CPlaceholderScene::ProcessPackets() {
    while (NetClient.PacketCount() > 0) NetClient.PopPacket();
}

void CPlaceholderScene::Draw() {
    if (!BackBuffer) return;
    BltFx fill;
    fill.fillColor = 0;
    BackBuffer->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &fill);
}
