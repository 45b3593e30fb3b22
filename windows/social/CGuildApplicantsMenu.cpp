#include "windows/social/CGuildApplicantsMenu.h"

#include <vector>

#include "windows/social/CGuildData.h"

CGuildApplicantsMenu::CGuildApplicantsMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CGuildApplicantsMenu::Open() { openId = kId; }

namespace {

bool SendNamed(CUIWindow& window, uint16_t type, const char* name) {
    if (!name || !name[0]) return false;
    std::vector<uint8_t> p = GuildNameRequest(type, name, nullptr);
    return window.SendRequestOnce(p.data(), uint32_t(p.size()));
}

}  // namespace

bool CGuildApplicantsMenu::SendAccept(const char* name) { return SendNamed(*this, 0x772, name); }

bool CGuildApplicantsMenu::SendRefuse(const char* name) { return SendNamed(*this, 0x773, name); }
