#include "scenes/CCharCreateMenu.h"

void CCharCreateMenu::OnPacket(uint16_t type, const uint8_t*, uint32_t) {
    requestPending = 0;
    lastAnswerType = type;
}
