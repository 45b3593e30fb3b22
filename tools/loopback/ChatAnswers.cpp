/*
 * Answers chat packets by building the lines a server would send back, mostly echoes of the
 * player's own text. Answer switches on the request type: an unknown type returns nothing at all,
 * so the caller can try elsewhere, while a chat request that is cut short returns an empty list. A
 * '#' line goes through HashLine to a table of words, whose functions act on the targets set
 * beforehand. The whisper-refusal list is the chat's own state between requests. Fixed names and
 * phrases are converted to the sample's code page before they are compared with or joined to text
 * from the client.
 */
#include "tools/loopback/ChatAnswers.h"

#include <algorithm>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/GuildAnswers.h"
#include "tools/loopback/SocialAnswers.h"
#include "tools/samplebase/SampleCodePage.h"

namespace {

constexpr size_t kNameBytes = 14;
// The direction byte near the end of a whisper packet.
constexpr uint8_t kWhisperReceived = 0, kWhisperSent = 1, kWhisperNobody = 2;
constexpr size_t kMaxRefused = 9;
// What the other player whispers back and the game master's answer to a report, each followed by
// the line it answers (UTF-8; sent in the sample's code page).
constexpr const char *kWhisperEcho = "잘 들리오: ", *kGameMaster = "운영자", *kReportEcho = "신고를 받았소: ";

// Reads a length byte and that many bytes. A failed read gives an empty string, which a valid text
// may also be, so callers tell the two apart through in.Ok().
std::string Text(ByteReader& in) {
    const uint8_t n = in.U8();
    std::span<const uint8_t> bytes = in.View(n);
    return in.Ok() ? std::string(bytes.begin(), bytes.end()) : std::string();
}

// The length is one byte, so longer text is cut at 255 bytes. An echo can need this: its phrase
// plus a long line may pass the limit even though the line itself fitted.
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

// Unlike the channels' shape, the name comes first and the direction follows the text.
std::vector<uint8_t> Whisper(const std::string& name, const std::string& text, uint8_t direction) {
    ByteWriter w;
    w.U16(0x3EE);
    w.FixedString(name, kNameBytes);
    PutText(w, text);
    w.U8(direction);
    w.U8(0);
    return w.Data();
}

// The other player's deeds: what its party and trade side shows of them.
ChatAnswers::Packets OtherDoes(const HashLineTargets& to, SocialAnswers::Deed deed) {
    // Without a social side there is nobody to act, and the line is answered with nothing.
    if (!to.social) return {};
    return to.social->Act(deed, to.player, to.playerId, GameWorld::kOtherPlayerId, InSampleCodePage(GameWorld::kOtherPlayerName));
}

// Without a clock the time is 0.
uint32_t WorldNow(const HashLineTargets& to) { return to.now ? to.now() : 0; }

// The party row goes first, then the character leaves the view.
ChatAnswers::Packets OtherGoesOff(const HashLineTargets& to, const std::string&) {
    // Does nothing when the other player is already away, so a repeated "off" does not send the
    // departure twice.
    if (!to.social || to.social->OtherAway()) return {};
    ChatAnswers::Packets out = OtherDoes(to, SocialAnswers::Deed::kGoAway);
    if (to.world)
        for (auto& p : to.world->SetOtherPresent(false, WorldNow(to))) out.push_back(std::move(p));
    return out;
}

// The character is in view again before it rejoins, so the client marks it as a member.
ChatAnswers::Packets OtherComesOnline(const HashLineTargets& to, const std::string&) {
    if (!to.social || !to.social->OtherAway()) return {};
    ChatAnswers::Packets out;
    if (to.world) out = to.world->SetOtherPresent(true, WorldNow(to));
    for (auto& p : OtherDoes(to, SocialAnswers::Deed::kComeBack)) out.push_back(std::move(p));
    return out;
}

// A '#' line's first word and what it does with the rest of the line (after one space).
struct HashWord {
    const char* word;
    // A plain function pointer: the lambdas in the table capture nothing, so they fit here beside
    // the named functions and must get what they need through the arguments.
    ChatAnswers::Packets (*answer)(const HashLineTargets& to, const std::string& rest);
};

// Words match exactly and in lower case. The guild words need both the guild side and a placed
// character; without either they answer nothing.
const HashWord kHashWords[] = {
    {"apply", [](const HashLineTargets& to, const std::string&) {
         return to.guild && to.player ? to.guild->OtherPlayerApplies(*to.player) : ChatAnswers::Packets{};
     }},
    {"warn", [](const HashLineTargets& to, const std::string& rest) {
         // The one word that uses the rest of the line; the others ignore it.
         return to.guild && to.player ? to.guild->Warn(*to.player, rest) : ChatAnswers::Packets{};
     }},
    {"invite", [](const HashLineTargets& to, const std::string&) { return OtherDoes(to, SocialAnswers::Deed::kInvite); }},
    {"leave", [](const HashLineTargets& to, const std::string&) { return OtherDoes(to, SocialAnswers::Deed::kLeave); }},
    {"level", [](const HashLineTargets& to, const std::string&) { return OtherDoes(to, SocialAnswers::Deed::kLevelUp); }},
    {"hurt", [](const HashLineTargets& to, const std::string&) { return OtherDoes(to, SocialAnswers::Deed::kHurt); }},
    {"off", OtherGoesOff},
    {"online", OtherComesOnline},
    {"trade", [](const HashLineTargets& to, const std::string&) { return OtherDoes(to, SocialAnswers::Deed::kAskTrade); }},
};

// Splits at the first space: "warn be quiet" gives the word "warn" and the rest "be quiet".
// Without a space the whole line is the word and the rest is empty. An unknown word gets an empty
// list and still counts as chat.
ChatAnswers::Packets HashLine(const HashLineTargets& to, const std::string& line) {
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    for (const HashWord& w : kHashWords)
        if (word == w.word) return w.answer(to, rest);
    return {};
}

}  // namespace

std::optional<ChatAnswers::Packets> ChatAnswers::Answer(const std::vector<uint8_t>& request,
                                                        const std::string& playerName, uint16_t playerId) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    switch (type) {
    case 0x3E8: {   // the text after '#', the rest of the body
        const std::span<const uint8_t> text = in.View(in.Remaining());
        const std::string line(text.begin(), text.end());
        // Works on a copy, so the player id of this request does not stay in the stored targets.
        HashLineTargets to = m_targets;
        to.playerId = playerId;
        // Cuts at the first zero byte. The string would otherwise keep it, and "off" with a
        // trailing zero would not equal the table's "off".
        return HashLine(to, line.substr(0, line.find('\0')));
    }
    // Plain talk names its speaker by object id, where the channels use the name.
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
    case 0x3EE: {
        const std::string name = Text(in);
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        const bool away = m_targets.social && m_targets.social->OtherAway();
        // A whisper reaches someone only if it names the other player and that player is not away.
        // Otherwise the single answer repeats name and text with the nobody code.
        if (name != InSampleCodePage(GameWorld::kOtherPlayerName) || away) return Packets{Whisper(name, text, kWhisperNobody)};
        // Two packets under the same name: the player's own line as sent, then the other player's
        // reply quoting it.
        return Packets{Whisper(name, text, kWhisperSent), Whisper(name, InSampleCodePage(kWhisperEcho) + text, kWhisperReceived)};
    }
    // These channels share one shape, so the line returns under the type it came with.
    case 0x3EF: case 0x3F7: case 0x3F8: case 0x775: case 0x784: {
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        return Packets{ChannelLine(type, playerName, text)};
    }
    // Both are answered as 0x3F1. A 0x3F1 line carries the player's name and text; a 0x3F9 report
    // comes back from the game master, with the report phrase before the text.
    case 0x3F1: case 0x3F9: {
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        ByteWriter w;
        w.U16(0x3F1);
        w.FixedString(type == 0x3F1 ? playerName : InSampleCodePage(kGameMaster), kNameBytes);
        PutText(w, type == 0x3F1 ? text : InSampleCodePage(kReportEcho) + text);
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
    // The last byte is 0 when the name is the other player's and 1 for any other name.
    case 0x3F3: {
        const std::string name = Text(in);
        if (!in.Ok()) return Packets{};
        ByteWriter w;
        w.U16(0x3F3);
        w.FixedString(name, kNameBytes);
        w.U8(name == InSampleCodePage(GameWorld::kOtherPlayerName) ? 0 : 1);
        return Packets{w.Data()};
    }
    // Bare types with the low byte first, the second followed by a 1.
    case 0x3FA: return Packets{{0xFA, 0x03}};
    case 0x3FB: return Packets{{0xFB, 0x03, 1}};
    case 0x741: {
        ByteWriter w;
        w.U16(0x741);
        // The count fits its byte because additions stop at kMaxRefused.
        w.U8(uint8_t(m_refused.size()));
        for (const std::string& n : m_refused) w.FixedString(n, kNameBytes);
        return Packets{w.Data()};
    }
    case 0x744: {
        const uint8_t add = in.U8();
        const std::string name = in.FixedString(kNameBytes);
        if (!in.Ok() || add > 1) return Packets{};   // 1 adds, 0 removes: nothing else is a change
        auto it = std::find(m_refused.begin(), m_refused.end(), name);
        // Results: 0 changed, 1 already listed, 2 list full, 3 not listed. The duplicate test
        // precedes the size test, so adding a listed name to a full list of nine gives 1, not 2.
        // The erase is reached only for a removal whose name was found, so the iterator is valid
        // there.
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
    // No value, unlike an empty list, tells the caller that the request is not chat.
    default: return std::nullopt;
    }
}
