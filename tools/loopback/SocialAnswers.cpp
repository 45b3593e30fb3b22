/*
 * Plays the other player's half of parties and trades. Answer takes the player's requests, and Act
 * the deeds the other player does unprompted; an invitation or trade request from Act sets
 * m_invited or m_askedTrade, and the player's reply through Answer uses it up. A trade runs from
 * OpenTrade, which empties m_offers, through adds and removes to Exchange, which alone changes the
 * bag. While m_away is set, the player's invitations and trade requests go unanswered and Act
 * takes just kComeBack.
 */
#include "tools/loopback/SocialAnswers.h"

#include <algorithm>
#include <utility>

#include "data/ItemSlot.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace {

constexpr uint16_t kTradeRequest = 0x717, kTradeAnswer = 0x718, kReady = 0x719, kConfirm = 0x71A, kEnd = 0x71B,
                   kAdd = 0x71D, kRemove = 0x71E, kBagSlots = 0x71F;
constexpr uint16_t kInvite = 0x780, kInviteAnswer = 0x782, kLeave = 0x783, kMembers = 0x785, kMemberLevel = 0x786,
                   kMemberBar = 0x787, kDissolve = 0x788, kExpel = 0x789;
constexpr uint8_t kRequestSent = 8, kAccepted = 0, kEndDone = 3, kEndCancelled = 2;   // 3: "the trade is done"
constexpr uint8_t kYes = 0;          // the invited or asked player's answer
constexpr uint8_t kValidFlag = 0;    // 0x783 and 0x789: the id that follows is meant

// Low byte first, as the packets carry their type: 0x788 becomes 88 07.
std::vector<uint8_t> Type(uint16_t type) { return {uint8_t(type), uint8_t(type >> 8)}; }

ItemSlot Item(uint16_t id, uint32_t count) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    return s;
}

// The flag byte 1 marks goods the partner puts up; the acknowledgement of the player's own add
// carries 0 there.
std::vector<uint8_t> PartnerAdd(uint8_t slot, const ItemSlot& item) {
    ByteWriter out;
    out.U16(kAdd);
    out.U8(1);
    out.U8(slot);
    item.Write(out);
    return out.Data();
}

// Fixed life values for the player's row, sent whatever the record holds.
constexpr uint32_t kPlayerRowLife = 80, kPlayerRowLifeMax = 100;

void Member(ByteWriter& out, uint16_t id, const std::string& name, uint8_t level, uint32_t life, uint32_t lifeMax) {
    out.U16(id);
    out.FixedString(name, 14);
    out.U8(level), out.U8(0), out.U8(0), out.U8(0);
    out.U32(life), out.U32(lifeMax);
}

// The player's row carries the player's own level.
void PlayerRow(ByteWriter& out, uint16_t id, const CharacterRecord& player) {
    Member(out, id, player.Name(), player.level, kPlayerRowLife, kPlayerRowLifeMax);
}

}  // namespace

// kReady is claimed here although Answer returns nothing for it: the partner's own ready has
// already gone out in OpenTrade.
bool SocialAnswers::Handles(uint16_t type) {
    switch (type) {
    case kTradeRequest: case kTradeAnswer: case kReady: case kConfirm: case kEnd: case kAdd: case kRemove:
    case kInvite: case kInviteAnswer: case kLeave: case kDissolve: case kExpel: return true;
    default: return false;
    }
}

// Requests that fail a check return no packets. Those that need the character's record are refused
// when player is null; remove, end, leave, dissolve and expel work without it.
SocialAnswers::Packets SocialAnswers::Answer(const std::vector<uint8_t>& request, CharacterRecord* player,
                                             uint16_t playerId, uint16_t otherId, const std::string& otherName) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    ByteWriter out;
    switch (type) {
    case kTradeRequest: {
        const uint16_t target = in.U16();
        if (!in.Ok() || !player || target != otherId || m_trading || m_away) return {};
        return OpenTrade(otherId, true);
    }
    case kTradeAnswer: {   // the player's answer to the other player's request
        const uint16_t requester = in.U16();
        const uint8_t code = in.U8();
        if (!in.Ok() || !m_askedTrade || requester != otherId) return {};
        // Cleared before the code is looked at, so a refusal uses the request up too and kAskTrade
        // can ask again.
        m_askedTrade = false;
        // m_trading can already be set here, if the player opened a trade by its own request while
        // this one waited.
        if (code != kYes || !player || m_trading) return {};
        return OpenTrade(otherId, false);
    }
    case kAdd: {
        const uint8_t slot = in.U8();
        const uint32_t count = in.U32();
        // Bag slots count from 1 in the packets, so 0 has to be refused before the index slot - 1
        // is formed.
        if (!in.Ok() || !m_trading || !player || slot < 1 || slot > player->bag.size()) return {};
        const bool money = player->bag[slot - 1u].itemId == ItemSlot::kMoneyId;
        // One offer per bag slot: adding 2 and later 3 from the same slot leaves a single offer of
        // 5, which Exchange takes off in one step.
        auto same = std::find_if(m_offers.begin(), m_offers.end(), [&](const Offer& o) { return o.bagSlot == slot; });
        if (same != m_offers.end()) {
            same->count += count;
        } else {
            uint8_t tradeSlot = money ? 5 : 0;
            // Picks the lowest number in 1..4 that no offer holds: with 1 and 3 taken the next
            // item gets 2. Money arrives here with 5 and skips the loop. This must match the
            // client's own placing, since kRemove names an offer by this number.
            for (uint8_t t = 1; !tradeSlot && t <= 4; ++t)
                if (std::none_of(m_offers.begin(), m_offers.end(), [t](const Offer& o) { return o.tradeSlot == t; }))
                    tradeSlot = t;
            m_offers.push_back({tradeSlot, slot, count});
        }
        std::vector<uint8_t> ack = Type(kAdd);   // the flag-0 form: taken, nothing shown
        ack.resize(2 + 2 + ItemSlot::kSize, 0);
        return {ack};
    }
    case kRemove: {
        const uint8_t slot = in.U8();
        if (!in.Ok() || !m_trading) return {};
        // Looks up by trade slot, where kAdd looks up by bag slot.
        std::erase_if(m_offers, [slot](const Offer& o) { return o.tradeSlot == slot; });
        return {{uint8_t(kRemove), uint8_t(kRemove >> 8), 0, slot}};
    }
    case kConfirm:
        if (!m_trading || !player) return {};
        return Exchange(*player);
    case kEnd:
        if (!m_trading) return {{uint8_t(kEnd), uint8_t(kEnd >> 8), 0}};
        // m_offers may keep its entries here; they are unreachable while m_trading is false, and
        // OpenTrade clears them.
        m_trading = false;
        return {{uint8_t(kEnd), uint8_t(kEnd >> 8), kEndCancelled}};
    case kInvite: {
        const std::string name = in.FixedString(14);
        if (!in.Ok() || name != otherName || !player || m_away) return {};
        // Assigned whole, so a repeated invitation cannot list a member twice. The player invited,
        // so its id stands first as leader.
        m_party = {playerId, otherId};
        out.U16(kMembers), out.U8(2);
        PlayerRow(out, playerId, *player);
        OtherRow(out, otherId, otherName);
        return {out.Data()};
    }
    case kInviteAnswer: {
        const uint8_t code = in.U8();
        if (!in.Ok() || !m_invited) return {};
        m_invited = false;
        // The other player may have joined through the player's own invitation while this one was
        // pending; the party then stays as it is.
        if (code != kYes || !player || m_away || InParty(otherId)) return {};
        m_party = {otherId, playerId};   // its invitation: it leads
        out.U16(kMembers), out.U8(2);
        OtherRow(out, otherId, otherName);
        PlayerRow(out, playerId, *player);
        return {out.Data()};
    }
    case kLeave:
        if (m_party.empty()) return {};
        // The server forgets the whole party, not just the player's id, so InParty is false for
        // the other player from here on.
        m_party.clear();
        out.U16(kLeave), out.U8(kValidFlag), out.U16(playerId);
        return {out.Data()};
    case kDissolve:
        m_party.clear();
        return {Type(kDissolve)};
    case kExpel:
        if (!InParty(otherId)) return {};
        // The client keeps the player as a party of one; so does the server, or a later leave
        // would go unanswered and strand the client in it.
        std::erase(m_party, otherId);
        out.U16(kExpel), out.U8(kValidFlag), out.U16(otherId);
        return {out.Data()};
    default: return {};
    }
}

// Changes the other player's state and returns the packets that show it. An empty result does not
// mean nothing changed: level and life move outside a party too, and OtherRow reports them at the
// next joining.
SocialAnswers::Packets SocialAnswers::Act(Deed deed, const CharacterRecord* player, uint16_t playerId,
                                          uint16_t otherId, const std::string& otherName) {
    ByteWriter out;
    if (m_away && deed != Deed::kComeBack) return {};
    switch (deed) {
    case Deed::kInvite:
        if (!player || InParty(otherId)) return {};
        m_invited = true;
        out.U16(kInvite);
        out.FixedString(otherName, 14);
        return {out.Data()};
    case Deed::kLeave:
        if (!InParty(otherId)) return {};
        std::erase(m_party, otherId);
        out.U16(kLeave), out.U8(kValidFlag), out.U16(otherId);
        return {out.Data()};
    case Deed::kLevelUp:
        // Stops at 255, where one more step would wrap the byte to 0.
        if (m_otherLevel == 0xFF) return {};
        ++m_otherLevel;
        if (!InParty(otherId)) return {};   // only the party is told of another player's level
        out.U16(kMemberLevel), out.U16(otherId), out.U8(m_otherLevel);
        return {out.Data()};
    case Deed::kHurt:
        // Stops at 0, since the subtraction is unsigned: 80 goes to 60, 40, 20, 0 and stays there.
        m_otherLife = m_otherLife > kHurtBy ? m_otherLife - kHurtBy : 0;
        if (!InParty(otherId)) return {};
        out.U16(kMemberBar), out.U16(otherId), out.U32(m_otherLife), out.U32(kOtherLifeMax);
        return {out.Data()};
    case Deed::kGoAway: {
        Packets shown;
        m_away = true;
        // Open questions lapse with the departure, so a late yes to either finds its flag down and
        // gets no answer.
        m_invited = m_askedTrade = false;
        if (m_trading) {
            m_trading = false;
            m_offers.clear();
            shown.push_back({uint8_t(kEnd), uint8_t(kEnd >> 8), kEndCancelled});
        }
        // Has to be read before the erase below, after which InParty would be false.
        m_rejoin = InParty(otherId);
        if (m_rejoin) {
            std::erase(m_party, otherId);
            out.U16(kLeave), out.U8(kValidFlag), out.U16(otherId);
            shown.push_back(out.Data());
        }
        return shown;
    }
    case Deed::kComeBack: {
        if (!m_away) return {};
        m_away = false;
        // Reads and clears the mark in one step, so one departure allows at most one return to the
        // party.
        const bool rejoin = std::exchange(m_rejoin, false);
        // Back into the party it left, while the player still holds it.
        if (!rejoin || m_party != std::vector<uint16_t>{playerId}) return {};
        m_party.push_back(otherId);
        // Sends 0 where a full list has its count of 2, followed by the returning member's row
        // alone.
        out.U16(kMembers), out.U8(0);
        OtherRow(out, otherId, otherName);
        return {out.Data()};
    }
    case Deed::kAskTrade:
        if (!player || m_trading || m_askedTrade) return {};
        m_askedTrade = true;
        out.U16(kTradeRequest), out.U16(otherId);
        return {out.Data()};
    }
    return {};
}

// Starts a trade with an empty offer list and at once plays the partner's whole part: acceptance,
// 3 herbs in trade slot 1, 500 money in slot 5, ready. The player hears five packets if it asked,
// four if the partner did.
SocialAnswers::Packets SocialAnswers::OpenTrade(uint16_t otherId, bool playerAsked) {
    m_trading = true;
    m_offers.clear();
    Packets answers;
    auto answer = [&](uint8_t code) {
        ByteWriter out;
        out.U16(kTradeAnswer), out.U16(otherId), out.U8(code);
        answers.push_back(out.Data());
    };
    if (playerAsked) answer(kRequestSent);   // the asker hears that the request went out
    answer(kAccepted);
    answers.push_back(PartnerAdd(1, Item(kHerb, kHerbCount)));
    answers.push_back(PartnerAdd(5, Item(ItemSlot::kMoneyId, kMoney)));
    answers.push_back({uint8_t(kReady), uint8_t(kReady >> 8), 1});
    return answers;
}

bool SocialAnswers::InParty(uint16_t id) const {
    return std::find(m_party.begin(), m_party.end(), id) != m_party.end();
}

// Uses the tracked level and life, unlike the player's row with its fixed life.
void SocialAnswers::OtherRow(ByteWriter& out, uint16_t otherId, const std::string& otherName) const {
    Member(out, otherId, otherName, m_otherLevel, m_otherLife, kOtherLifeMax);
}

// Takes the player's offers out of the bag first, then puts the partner's goods in, so a slot
// emptied by an offer can receive them.
SocialAnswers::Packets SocialAnswers::Exchange(CharacterRecord& player) {
    m_trading = false;
    auto& bag = player.bag;
    std::vector<uint8_t> changed;
    for (const Offer& o : m_offers) {
        if (o.bagSlot < 1 || o.bagSlot > bag.size()) continue;
        ItemSlot& s = bag[o.bagSlot - 1u];
        // An offer larger than the stack takes all of it instead of wrapping below zero.
        s.count = s.count > o.count ? s.count - o.count : 0;
        // Resets the whole slot, because a free slot is recognised by itemId 0.
        if (s.count == 0) s = ItemSlot{};
        changed.push_back(o.bagSlot);
    }
    // The partner's goods: the money onto the money stack, the herbs into the first free slot.
    auto money = std::find_if(bag.begin(), bag.end(), [](const ItemSlot& s) { return s.itemId == ItemSlot::kMoneyId; });
    auto place = [&](const ItemSlot& item, std::array<ItemSlot, CharacterRecord::kBagSlots>::iterator at) {
        // With no slot to go to, the goods are dropped and the trade still completes.
        if (at == bag.end()) return;
        if (at->itemId == 0) *at = item;
        else at->count += item.count;
        changed.push_back(uint8_t(at - bag.begin() + 1));
    };
    place(Item(ItemSlot::kMoneyId, kMoney),
          money != bag.end() ? money : std::find_if(bag.begin(), bag.end(), [](const ItemSlot& s) { return s.itemId == 0; }));
    // Searched after the money is placed, so the herbs cannot pick a free slot the money has just
    // filled.
    place(Item(kHerb, kHerbCount), std::find_if(bag.begin(), bag.end(), [](const ItemSlot& s) { return s.itemId == 0; }));
    // A slot can be noted twice: 200 offered from 1000 money leaves 800, then the partner's 500
    // makes 1300 in that same slot. It must be sent once, with the final count.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    ByteWriter out;
    out.U16(kBagSlots);
    out.U8(uint8_t(changed.size()));
    for (uint8_t slot : changed) {
        out.U8(slot);
        bag[slot - 1u].Write(out);
    }
    m_offers.clear();
    return {out.Data(), {uint8_t(kEnd), uint8_t(kEnd >> 8), kEndDone}};
}
