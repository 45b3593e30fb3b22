#include "scenes/CCharSelectMenu.h"

int CCharSelectMenu::OnDeleteReply(const uint8_t*, uint32_t) {
    requestPending = 0;
    confirmDialog.requestPending = 0;
    return 0;
}

void CCharSelectMenu::ComputeDerivedStats(CharacterRecord*) {}
