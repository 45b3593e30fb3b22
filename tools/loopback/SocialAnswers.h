#pragma once
// The loopback server's other player as a party and trade partner: it joins the player's party when
// invited, accepts a trade when asked, puts up a herb stack and money, readies, and on both
// confirmations exchanges the goods (the player's bag changes through 0x71f) and ends the trade.
// Of its own accord (the player's '#' lines) it invites the player, leaves, gains a level, gets
// hurt, goes away and comes back, and asks the player for a trade.
#include <cstdint>
#include <string>
#include <vector>

#include "world/CharacterRecord.h"

class SocialAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;

    static constexpr uint16_t kHerb = 10002;
    static constexpr uint32_t kHerbCount = 3, kMoney = 500;
    static constexpr uint8_t kOtherStartLevel = 30;
    static constexpr uint32_t kOtherLifeMax = 100, kOtherStartLife = 80, kHurtBy = 20;

    // What the other player does by itself.
    enum class Deed : uint8_t { kInvite, kLeave, kLevelUp, kHurt, kGoAway, kComeBack, kAskTrade };

    // The party and trade requests it answers.
    static bool Handles(uint16_t type);
    // The answers to one request (type first). `player`: the placed character's record, whose bag
    // the exchange changes; `playerId`: its object id; `otherId` and `otherName`: the partner.
    Packets Answer(const std::vector<uint8_t>& request, CharacterRecord* player, uint16_t playerId, uint16_t otherId,
                   const std::string& otherName);
    // The party and trade packets that show a deed; none when it cannot be done now (already in
    // the party, away, trading, no party to leave).
    Packets Act(Deed deed, const CharacterRecord* player, uint16_t playerId, uint16_t otherId,
                const std::string& otherName);

    bool OtherAway() const { return m_away; }
    uint8_t OtherLevel() const { return m_otherLevel; }
    uint32_t OtherLife() const { return m_otherLife; }
    const std::vector<uint16_t>& Party() const { return m_party; }

private:
    struct Offer {
        uint8_t tradeSlot;   // as the client places it: money in 5, others in 1..4
        uint8_t bagSlot;
        uint32_t count;
    };
    Packets Exchange(CharacterRecord& player);
    // The accepted answer, the partner's goods and its ready, as a trade opens.
    Packets OpenTrade(uint16_t otherId, bool playerAsked);
    bool InParty(uint16_t id) const;
    void OtherRow(ByteWriter& out, uint16_t otherId, const std::string& otherName) const;

    bool m_trading = false;
    std::vector<Offer> m_offers;
    std::vector<uint16_t> m_party;   // member ids, the leader first; the player alone is still a party
    bool m_invited = false;          // the other player's invitation waits for the player's answer
    bool m_askedTrade = false;       // its trade request waits for the player's answer
    bool m_away = false;
    bool m_rejoin = false;           // it was in the party when it went away
    uint8_t m_otherLevel = kOtherStartLevel;
    uint32_t m_otherLife = kOtherStartLife;
};
