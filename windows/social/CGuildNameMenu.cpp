#include "windows/social/CGuildNameMenu.h"

#include <cstring>
#include <string>

#include "platform/ByteReader.h"

CGuildNameMenu::CGuildNameMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CGuildNameMenu::Open() { openId = kId; }

bool CGuildNameMenu::SendApply() {
    if (!lookedUpName[0]) return false;
    ByteWriter out;
    out.U16(0x771);
    out.FixedString(std::string(lookedUpName, strnlen(lookedUpName, sizeof lookedUpName)), sizeof lookedUpName);
    return SendRequestOnce(out.Data().data(), uint32_t(out.Size()));
}
