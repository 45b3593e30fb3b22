#include "windows/social/CPartyMenu.h"

CPartyMenu::CPartyMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CPartyMenu::Open() { openId = kId; }

void CPartyMenu::Invite(const char*) {}

void CPartyMenu::AnswerInvitation(const char*) {}

const PartyMember* CPartyMenu::FindMember(const uint16_t* id) const {
    if (!id) return nullptr;
    for (const PartyMember& m : members)
        if (m.id == *id) return &m;
    return nullptr;
}
