#include "windows/social/CGuildApplicantsMenu.h"

#include <cstring>
#include <string>

#include "platform/ByteReader.h"

CGuildApplicantsMenu::CGuildApplicantsMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CGuildApplicantsMenu::Open() { openId = kId; }

namespace {

bool SendNamed(CUIWindow& window, uint16_t type, const char* name) {
    if (!name || !name[0]) return false;
    ByteWriter out;
    out.U16(type);
    out.FixedString(std::string(name, strnlen(name, 14)), 14);
    return window.SendRequestOnce(out.Data().data(), uint32_t(out.Size()));
}

}  // namespace

bool CGuildApplicantsMenu::SendAccept(const char* name) { return SendNamed(*this, 0x772, name); }

bool CGuildApplicantsMenu::SendRefuse(const char* name) { return SendNamed(*this, 0x773, name); }
