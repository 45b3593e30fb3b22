#include "windows/social/CGuildManageMenu.h"

#include <string>
#include <vector>

#include "net/CNetClient.h"
#include "windows/CGameSceneLink.h"
#include "windows/CMenuManager.h"
#include "windows/social/CGuildData.h"
#include "world/CharacterRecord.h"

CGuildManageMenu::CGuildManageMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CGuildManageMenu::Open() { openId = kId; }

bool CGuildManageMenu::SendSetRank(const char* name, uint8_t rank) {
    if (!name || !name[0]) return false;
    std::vector<uint8_t> p = GuildNameRequest(0x774, name, &rank);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

bool CGuildManageMenu::SendRemoveMember(const char* name, uint8_t expel) {
    if (!name || !name[0]) return false;
    std::vector<uint8_t> p = GuildNameRequest(0x776, name, &expel);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

bool CGuildManageMenu::SendDisband() {
    const CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    if (!player) return false;
    std::string guild = player->GuildName();
    std::vector<uint8_t> p = GuildNameRequest(0x777, guild.c_str(), nullptr);
    return SendRequestOnce(p.data(), uint32_t(p.size()));
}

void CGuildManageMenu::SendLeave() {
    const uint8_t p[2] = {0x95, 0x07};
    NetClient.Send(p, sizeof p);
}
