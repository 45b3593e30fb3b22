#pragma once
// The loopback server's other player as a party and trade partner: it joins the player's party when
// invited, accepts a trade when asked, puts up a herb stack and money, readies, and on both
// confirmations exchanges the goods (the player's bag changes through 0x71f) and ends the trade.
#include <cstdint>
#include <string>
#include <vector>

#include "world/CharacterRecord.h"

class SocialAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;

    static constexpr uint16_t kHerb = 10002;
    static constexpr uint32_t kHerbCount = 3, kMoney = 500;

    // The party and trade requests it answers.
    static bool Handles(uint16_t type);
    // The answers to one request (type first). `player`: the placed character's record, whose bag
    // the exchange changes; `playerId`: its object id; `otherId` and `otherName`: the partner.
    Packets Answer(const std::vector<uint8_t>& request, CharacterRecord* player, uint16_t playerId, uint16_t otherId,
                   const std::string& otherName);

private:
    struct Offer {
        uint8_t tradeSlot;   // as the client places it: money in 5, others in 1..4
        uint8_t bagSlot;
        uint32_t count;
    };
    Packets Exchange(CharacterRecord& player);

    bool m_trading = false;
    std::vector<Offer> m_offers;
    std::vector<uint16_t> m_party;   // member ids, the leader first
};
