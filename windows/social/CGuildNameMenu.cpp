#include "windows/social/CGuildNameMenu.h"

#include <vector>

#include "windows/social/CGuildData.h"

CGuildNameMenu::CGuildNameMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CGuildNameMenu::Open() { openId = kId; }

bool CGuildNameMenu::SendApply() {
    if (!lookedUpName[0]) return false;
    std::vector<uint8_t> p = GuildNameRequest(0x771, lookedUpName, nullptr);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}
