#include "scenes/CPlaceholderScene.h"

#include "app/Globals.h"

void CPlaceholderScene::ProcessPackets() {
    while (NetClient.PacketCount() > 0) NetClient.PopPacket();
}
