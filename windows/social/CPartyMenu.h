#pragma once
// The party window (window id 22). A member of the menu manager; until its own working is built it
// shows nothing and takes no input, and its members are whatever its owner put in.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/CUIWindow.h"

struct PartyMember {
    uint16_t id = 0;
    int32_t hp = 0;
    int32_t hpMax = 0;
};

class CPartyMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 22;

    CPartyMenu();
    void Open();   // writes the id into openId

    int HasParty() const { return int(members.size()); }   // the number of members, 0 without a party
    const PartyMember* FindMember(const uint16_t* id) const;
    const PartyMember* MemberAt(size_t i) const { return i < members.size() ? &members[i] : nullptr; }
    void Invite(const char* name);               // 0x780; inert until the party window is built
    void AnswerInvitation(const char* text);     // the typed yes/no; inert until the party window is built
    void TickInvitation() {}   // the menu bar's per-frame call

    std::vector<PartyMember> members;
};
