/*
 * Plays the other side of a party and of a trade by turning one request packet into the packets
 * that answer it. Answer reads the type and switches on it; between calls the object remembers the
 * party's members, whether a trade is open and what the player has offered. A trade runs from the
 * request through adds and removes to a confirm or an end. Offers are merely noted along the way,
 * and the bag changes in Exchange, which the confirm calls. Adds, removes and confirms outside a
 * trade get no packet.
 */
#include "tools/lib/SocialAnswers.h"

#include <algorithm>

#include "data/ItemSlot.h"
#include "platform/ByteReader.h"

namespace {

constexpr uint16_t kTradeRequest = 0x717, kTradeAnswer = 0x718, kReady = 0x719, kConfirm = 0x71A, kEnd = 0x71B,
                   kAdd = 0x71D, kRemove = 0x71E, kBagSlots = 0x71F;
constexpr uint16_t kInvite = 0x780, kInviteAnswer = 0x782, kLeave = 0x783, kMembers = 0x785, kDissolve = 0x788,
                   kExpel = 0x789;
// The first two are codes of a trade answer, the last two codes of a trade end.
constexpr uint8_t kRequestSent = 8, kAccepted = 0, kEndDone = 1, kEndCancelled = 2;

// A packet of the bare type, low byte first: 0x788 becomes 88 07.
std::vector<uint8_t> Type(uint16_t type) { return {uint8_t(type), uint8_t(type >> 8)}; }

ItemSlot Item(uint16_t id, uint32_t count) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    return s;
}

// The partner's side of an add: flag 1, then the trade slot, then the item. The player's own adds
// are acknowledged with flag 0 instead.
std::vector<uint8_t> PartnerAdd(uint8_t slot, const ItemSlot& item) {
    ByteWriter out;
    out.U16(kAdd);
    out.U8(1);
    out.U8(slot);
    item.Write(out);
    return out.Data();
}

// One row of the member list. The name has a fixed width, so rows follow one another without
// lengths, and the caller must write the row count first.
void Member(ByteWriter& out, uint16_t id, const std::string& name) {
    out.U16(id);
    out.FixedString(name, 14);
    out.U8(30), out.U8(0), out.U8(0), out.U8(0);
    out.U32(80), out.U32(100);
}

}  // namespace

// Lists what a client sends. The member list and the bag slots are missing because they go out as
// answers, and the ready request is claimed here although Answer has no packet for it.
bool SocialAnswers::Handles(uint16_t type) {
    switch (type) {
    case kTradeRequest: case kTradeAnswer: case kReady: case kConfirm: case kEnd: case kAdd: case kRemove:
    case kInvite: case kInviteAnswer: case kLeave: case kDissolve: case kExpel: return true;
    default: return false;
    }
}

SocialAnswers::Packets SocialAnswers::Answer(const std::vector<uint8_t>& request, CharacterRecord* player,
                                             uint16_t playerId, uint16_t otherId, const std::string& otherName) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    ByteWriter out;
    switch (type) {
    case kTradeRequest: {
        const uint16_t target = in.U16();
        // A second request during an open trade is ignored, so the offers noted so far survive it.
        if (!in.Ok() || !player || target != otherId || m_trading) return {};
        m_trading = true;
        // A cancelled trade leaves its offers behind; they must go before the new trade collects
        // its own.
        m_offers.clear();
        Packets answers;
        // Two answers with the same target: code 8 first, then code 0. The partner's goods and its
        // ready packet follow them.
        for (uint8_t code : {kRequestSent, kAccepted}) {
            out = ByteWriter{};
            out.U16(kTradeAnswer), out.U16(target), out.U8(code);
            answers.push_back(out.Data());
        }
        answers.push_back(PartnerAdd(1, Item(kHerb, kHerbCount)));
        answers.push_back(PartnerAdd(5, Item(ItemSlot::kMoneyId, kMoney)));
        answers.push_back({uint8_t(kReady), uint8_t(kReady >> 8), 1});
        return answers;
    }
    case kAdd: {
        const uint8_t slot = in.U8();
        const uint32_t count = in.U32();
        // Bag slots count from 1 on the wire, so slot 1 is bag[0]; 0 and numbers past the bag are
        // turned away before the index is used.
        if (!in.Ok() || !m_trading || !player || slot < 1 || slot > player->bag.size()) return {};
        const bool money = player->bag[slot - 1u].itemId == ItemSlot::kMoneyId;
        // Adding from a bag slot already on offer raises that offer's count, so a bag slot has one
        // offer at most and keeps its trade slot.
        auto same = std::find_if(m_offers.begin(), m_offers.end(), [&](const Offer& o) { return o.bagSlot == slot; });
        if (same != m_offers.end()) {
            same->count += count;
        } else {
            // Money goes straight to trade slot 5, which also keeps the loop from running. Other
            // items take the lowest free slot: with 1 and 3 taken, the next one gets 2.
            uint8_t tradeSlot = money ? 5 : 0;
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
        // The slot here is the trade slot, not the bag slot. Once its offer is gone, the next add
        // can take that number again.
        std::erase_if(m_offers, [slot](const Offer& o) { return o.tradeSlot == slot; });
        return {{uint8_t(kRemove), uint8_t(kRemove >> 8), 0, slot}};
    }
    case kConfirm:
        if (!m_trading || !player) return {};
        return Exchange(*player);
    case kEnd:
        // Ending without an open trade still gets an end packet, with code 0. In an open trade the
        // code is 2 and the bag stays as it was.
        if (!m_trading) return {{uint8_t(kEnd), uint8_t(kEnd >> 8), 0}};
        m_trading = false;
        return {{uint8_t(kEnd), uint8_t(kEnd >> 8), kEndCancelled}};
    case kInvite: {
        const std::string name = in.FixedString(14);
        // The one partner is found by name; an invitation to another name gets no answer. A
        // repeated invitation sets up the same party of two again.
        if (!in.Ok() || name != otherName || !player) return {};
        m_party = {playerId, otherId};
        out.U16(kMembers), out.U8(2);
        Member(out, playerId, player->Name());
        Member(out, otherId, otherName);
        return {out.Data()};
    }
    case kLeave:
        if (m_party.empty()) return {};
        m_party.clear();
        out.U16(kLeave), out.U8(0), out.U16(playerId);
        return {out.Data()};
    case kDissolve:
        m_party.clear();
        return {Type(kDissolve)};
    case kExpel:
        if (m_party.empty()) return {};
        // With two members, expelling one ends the party. The answer names the partner whatever
        // the request named.
        m_party.clear();
        out.U16(kExpel), out.U8(0), out.U16(otherId);
        return {out.Data()};
    default: return {};
    }
}

// Takes the player's offers out of the bag, puts the partner's goods in, and reports the touched
// slots before the packet that ends the trade.
SocialAnswers::Packets SocialAnswers::Exchange(CharacterRecord& player) {
    m_trading = false;
    auto& bag = player.bag;
    std::vector<uint8_t> changed;
    for (const Offer& o : m_offers) {
        if (o.bagSlot < 1 || o.bagSlot > bag.size()) continue;
        ItemSlot& s = bag[o.bagSlot - 1u];
        // Takes no more than the slot holds: 3 of 5 leaves 2, and 9 of 5 leaves 0 without wrapping
        // round. A slot that reaches 0 is reset, so it counts as free for the goods below.
        s.count = s.count > o.count ? s.count - o.count : 0;
        if (s.count == 0) s = ItemSlot{};
        changed.push_back(o.bagSlot);
    }
    // The partner's goods: the money onto the money stack, the herbs into the first free slot.
    auto money = std::find_if(bag.begin(), bag.end(), [](const ItemSlot& s) { return s.itemId == ItemSlot::kMoneyId; });
    // An end iterator means no slot was found, and those goods are dropped. An empty slot takes
    // the item whole; an occupied one just gains the count, so the caller must pass a stack of the
    // same item.
    auto place = [&](const ItemSlot& item, std::array<ItemSlot, CharacterRecord::kBagSlots>::iterator at) {
        if (at == bag.end()) return;
        if (at->itemId == 0) *at = item;
        else at->count += item.count;
        changed.push_back(uint8_t(at - bag.begin() + 1));
    };
    place(Item(ItemSlot::kMoneyId, kMoney),
          money != bag.end() ? money : std::find_if(bag.begin(), bag.end(), [](const ItemSlot& s) { return s.itemId == 0; }));
    // Searched after the money is placed: without a money stack the money takes the first free
    // slot, and the herbs must get the next one.
    place(Item(kHerb, kHerbCount), std::find_if(bag.begin(), bag.end(), [](const ItemSlot& s) { return s.itemId == 0; }));
    // A slot can be touched twice, as when money is both given and received. It is sent once, and
    // the count byte must match the entries that follow.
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
