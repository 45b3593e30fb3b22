#include "tools/lib/ChatAnswers.h"

#include <algorithm>

#include "platform/ByteReader.h"
#include "tools/lib/GameWorld.h"

namespace {

constexpr size_t kNameBytes = 14;
constexpr uint8_t kWhisperReceived = 0, kWhisperSent = 1, kWhisperNobody = 2;
constexpr size_t kMaxRefused = 9;
constexpr uint16_t kHashLine = 0x3E8;

std::string Text(ByteReader& in) {
    const uint8_t n = in.U8();
    std::span<const uint8_t> bytes = in.View(n);
    return in.Ok() ? std::string(bytes.begin(), bytes.end()) : std::string();
}

void PutText(ByteWriter& w, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 0xFF);
    w.U8(uint8_t(n));
    w.Bytes(text.data(), n);
}

// {u8 flag, name[14], u8 n, text}: the channels' shape.
std::vector<uint8_t> ChannelLine(uint16_t type, const std::string& name, const std::string& text) {
    ByteWriter w;
    w.U16(type);
    w.U8(0);
    w.FixedString(name, kNameBytes);
    PutText(w, text);
    return w.Data();
}

std::vector<uint8_t> Whisper(const std::string& name, const std::string& text, uint8_t direction) {
    ByteWriter w;
    w.U16(0x3EE);
    w.FixedString(name, kNameBytes);
    PutText(w, text);
    w.U8(direction);
    w.U8(0);
    return w.Data();
}

}  // namespace

std::optional<ChatAnswers::Packets> ChatAnswers::Answer(const std::vector<uint8_t>& request,
                                                        const std::string& playerName, uint16_t playerId) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    switch (type) {
    case 0x3ED: {
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        ByteWriter w;
        w.U16(0x3ED);
        w.U8(0);
        w.U16(playerId);
        PutText(w, text);
        return Packets{w.Data()};
    }
    case kHashLine: {
        const std::span<const uint8_t> text = in.View(in.Remaining());
        return HashLine(std::string(text.begin(), text.end()));
    }
    case 0x3EE: {
        const std::string name = Text(in);
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        const bool away = m_stage.social && m_stage.social->OtherAway();
        if (name != GameWorld::kOtherPlayerName || away) return Packets{Whisper(name, text, kWhisperNobody)};
        return Packets{Whisper(name, text, kWhisperSent), Whisper(GameWorld::kOtherPlayerName, "I hear you: " + text, kWhisperReceived)};
    }
    case 0x3EF: case 0x3F7: case 0x3F8: case 0x775: case 0x784: {
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        return Packets{ChannelLine(type, playerName, text)};
    }
    case 0x3F1: case 0x3F9: {
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        ByteWriter w;
        w.U16(0x3F1);
        w.FixedString(type == 0x3F1 ? playerName : "GM", kNameBytes);
        PutText(w, type == 0x3F1 ? text : "report received: " + text);
        return Packets{w.Data()};
    }
    case 0x3F4: {
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        ByteWriter w;
        w.U16(0x3F4);
        PutText(w, text);
        return Packets{w.Data()};
    }
    case 0x3F2: {
        const std::string name = Text(in);
        const uint16_t minutes = in.U16();
        if (!in.Ok()) return Packets{};
        ByteWriter w;
        w.U16(0x3F2);
        w.FixedString(name, kNameBytes);
        w.U16(minutes);
        w.U8(name == playerName ? 1 : 3);   // 1: the player's own ban
        return Packets{w.Data()};
    }
    case 0x3F3: {
        const std::string name = Text(in);
        if (!in.Ok()) return Packets{};
        ByteWriter w;
        w.U16(0x3F3);
        w.FixedString(name, kNameBytes);
        w.U8(name == GameWorld::kOtherPlayerName ? 0 : 1);
        return Packets{w.Data()};
    }
    case 0x3FA: return Packets{{0xFA, 0x03}};
    case 0x3FB: return Packets{{0xFB, 0x03, 1}};
    case 0x741: {
        ByteWriter w;
        w.U16(0x741);
        w.U8(uint8_t(m_refused.size()));
        for (const std::string& n : m_refused) w.FixedString(n, kNameBytes);
        return Packets{w.Data()};
    }
    case 0x744: {
        const uint8_t add = in.U8();
        const std::string name = in.FixedString(kNameBytes);
        if (!in.Ok() || add > 1) return Packets{};   // 1 adds, 0 removes: nothing else is a change
        auto it = std::find(m_refused.begin(), m_refused.end(), name);
        uint8_t result = 0;
        if (add == 1 && it != m_refused.end()) result = 1;
        else if (add == 1 && m_refused.size() >= kMaxRefused) result = 2;
        else if (add == 0 && it == m_refused.end()) result = 3;
        else if (add == 1) m_refused.push_back(name);
        else m_refused.erase(it);
        ByteWriter w;
        w.U16(0x744);
        w.U8(result);
        w.U8(add);
        w.FixedString(name, kNameBytes);
        return Packets{w.Data()};
    }
    default: return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// The '#' lines: the other player's deeds

const ChatAnswers::HashWord ChatAnswers::kHashWords[] = {
    {"invite", &ChatAnswers::OtherInvites},
    {"leave", &ChatAnswers::OtherLeaves},
    {"level", &ChatAnswers::OtherLevelsUp},
    {"hurt", &ChatAnswers::OtherIsHurt},
    {"off", &ChatAnswers::OtherGoesAway},
    {"online", &ChatAnswers::OtherComesBack},
    {"trade", &ChatAnswers::OtherAsksTrade},
};

ChatAnswers::Packets ChatAnswers::HashLine(const std::string& line) {
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    for (const HashWord& w : kHashWords)
        if (word == w.word) return (this->*w.act)(rest);
    return {};   // a word nobody here knows: the line is only taken
}

ChatAnswers::Packets ChatAnswers::Social(SocialAnswers::Deed deed) {
    if (!m_stage.social) return {};
    return m_stage.social->Act(deed, m_stage.player, m_stage.playerId, GameWorld::kOtherPlayerId,
                               GameWorld::kOtherPlayerName);
}

ChatAnswers::Packets ChatAnswers::OtherInvites(const std::string&) { return Social(SocialAnswers::Deed::kInvite); }
ChatAnswers::Packets ChatAnswers::OtherLeaves(const std::string&) { return Social(SocialAnswers::Deed::kLeave); }
ChatAnswers::Packets ChatAnswers::OtherLevelsUp(const std::string&) { return Social(SocialAnswers::Deed::kLevelUp); }
ChatAnswers::Packets ChatAnswers::OtherIsHurt(const std::string&) { return Social(SocialAnswers::Deed::kHurt); }
ChatAnswers::Packets ChatAnswers::OtherAsksTrade(const std::string&) { return Social(SocialAnswers::Deed::kAskTrade); }

// The party row goes first, then the character leaves the view.
ChatAnswers::Packets ChatAnswers::OtherGoesAway(const std::string&) {
    if (!m_stage.social || m_stage.social->OtherAway()) return {};
    Packets out = Social(SocialAnswers::Deed::kGoAway);
    if (m_stage.world)
        for (auto& p : m_stage.world->SetOtherPresent(false, Now())) out.push_back(std::move(p));
    return out;
}

// The character is in view again before it rejoins, so the client marks it as a member.
ChatAnswers::Packets ChatAnswers::OtherComesBack(const std::string&) {
    if (!m_stage.social || !m_stage.social->OtherAway()) return {};
    Packets out;
    if (m_stage.world) out = m_stage.world->SetOtherPresent(true, Now());
    for (auto& p : Social(SocialAnswers::Deed::kComeBack)) out.push_back(std::move(p));
    return out;
}
