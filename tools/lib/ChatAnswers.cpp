/*
 * Answers chat requests as a server would, turning a request that starts with a 16-bit type into
 * zero or more reply packets. Answer reads the fields with a ByteReader, and where it checks
 * in.Ok(), a request cut short gets an empty list. That differs from std::nullopt, which says the
 * type is not handled here. The helpers before it build the shared packet shapes, and '#' lines go
 * through a word table to the guild code. The list m_refused lasts between calls: 0x744 edits it
 * and 0x741 reports it.
 */
#include "tools/lib/ChatAnswers.h"

#include <algorithm>

#include "platform/ByteReader.h"
#include "tools/lib/GameWorld.h"
#include "tools/lib/GuildAnswers.h"

namespace {

constexpr size_t kNameBytes = 14;
constexpr uint8_t kWhisperReceived = 0, kWhisperSent = 1, kWhisperNobody = 2;
constexpr size_t kMaxRefused = 9;

// An empty string is also a valid text, so callers test in.Ok() afterwards to tell it from a
// failed read.
std::string Text(ByteReader& in) {
    const uint8_t n = in.U8();
    std::span<const uint8_t> bytes = in.View(n);
    return in.Ok() ? std::string(bytes.begin(), bytes.end()) : std::string();
}

// The length goes in one byte, so a text of 300 bytes is cut to 255.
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

// The name is the other party in both directions; the byte after the text tells which way the line
// went, or that nobody was found.
std::vector<uint8_t> Whisper(const std::string& name, const std::string& text, uint8_t direction) {
    ByteWriter w;
    w.U16(0x3EE);
    w.FixedString(name, kNameBytes);
    PutText(w, text);
    w.U8(direction);
    w.U8(0);
    return w.Data();
}

// A '#' line's first word and what it does with the rest of the line (after one space).
struct HashWord {
    const char* word;
    ChatAnswers::Packets (*answer)(const HashLineTargets& to, const std::string& rest);
};

// A new word needs only a row here. The lambdas capture nothing, which lets them convert to plain
// function pointers.
const HashWord kHashWords[] = {
    {"apply", [](const HashLineTargets& to, const std::string&) {
         return to.guild && to.player ? to.guild->OtherPlayerApplies(*to.player) : ChatAnswers::Packets{};
     }},
    {"warn", [](const HashLineTargets& to, const std::string& rest) {
         return to.guild && to.player ? to.guild->Warn(*to.player, rest) : ChatAnswers::Packets{};
     }},
};

// "warn Bob late" splits into "warn" and "Bob late"; without a space the whole line is the word.
// Matching is exact, and an unknown word gives an empty list.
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
        // The line ends at the first NUL; with none, find gives npos and substr keeps it all.
        return HashLine(m_targets, line.substr(0, line.find('\0')));
    }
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
        if (name != GameWorld::kOtherPlayerName) return Packets{Whisper(name, text, kWhisperNobody)};
        // Two packets: the sender's own copy first, then the other player's reply.
        return Packets{Whisper(name, text, kWhisperSent), Whisper(GameWorld::kOtherPlayerName, "I hear you: " + text, kWhisperReceived)};
    }
    case 0x3EF: case 0x3F7: case 0x3F8: case 0x775: case 0x784: {
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        // The reply carries the request's own type, which lets five channels share one case.
        return Packets{ChannelLine(type, playerName, text)};
    }
    case 0x3F1: case 0x3F9: {
        const std::string text = Text(in);
        if (!in.Ok()) return Packets{};
        ByteWriter w;
        // Both types are answered as 0x3F1; a 0x3F9 request comes back under the name "GM".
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
        if (!in.Ok()) return Packets{};
        auto it = std::find(m_refused.begin(), m_refused.end(), name);
        uint8_t result = 0;
        // The duplicate test comes before the full test, so adding a listed name to a list of nine
        // gives 1, not 2. Removing an absent name gives 3.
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
