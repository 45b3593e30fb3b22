#pragma once
// The party window's members as the character overlay reads them. A stand-in until the party window
// is built: the members are whatever its owner put in.
#include <cstdint>
#include <vector>

struct PartyMember {
    uint16_t id = 0;
    int32_t hp = 0;
    int32_t hpMax = 0;
};

class CPartyMenu {
public:
    int HasParty() const { return int(members.size()); }   // the number of members, 0 without a party
    const PartyMember* FindMember(const uint16_t* id) const {
        if (!id) return nullptr;
        for (const PartyMember& m : members)
            if (m.id == *id) return &m;
        return nullptr;
    }

    std::vector<PartyMember> members;
};
