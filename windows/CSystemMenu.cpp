/*
 * Sends a request type alone, low byte first: 0x03F0 becomes F0 03.
 */
#include "windows/CSystemMenu.h"

void CSystemMenu::SendBareRequest(uint16_t type) {
    const uint8_t payload[2] = {uint8_t(type), uint8_t(type >> 8)};
    SendRequestOnce(payload, sizeof payload);
}
