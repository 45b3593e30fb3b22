// The chat line's parser: slash commands, game-master commands, option words, '#' lines, emotes and
// talk, the requests they send, the whisper targets they remember and flood control.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/CodePage.h"
#include "platform/FrameTime.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/items/CItemMenus.h"
#include "windows/social/CChatWindow.h"
#include "windows/social/CSocialMenus.h"
#include "windows/social/ForbiddenWords.h"
#include "world/CMyCharacter.h"

namespace {

// One byte of the 100 is kept for the NUL, so a chat text carries at most 99 bytes.
constexpr size_t kTextBuffer = 100;
constexpr size_t kNameBytes = 14;          // the wire's name field
constexpr size_t kWhisperNameBytes = 13;   // a name and its NUL in the 14-byte target buffer
constexpr size_t kEmoteWordBytes = 19;
// Shortest name taken by the ban, game-master and whisper-reject commands; party invite and expel
// don't test it.
constexpr size_t kMinNameBytes = 4;
constexpr float kFloodSeconds = 60.0f;
constexpr size_t kFloodRepeats = 2;        // a third identical line within the window is flooding
constexpr size_t kFloodNodeLimit = 65535;
constexpr uint8_t kIdle = 1;
constexpr uint32_t kEmoteAction = 10;
constexpr int kEmoteCount = 25;

// Game options that stop a channel's sending.
constexpr uint8_t kOptionSay = 7, kOptionShout = 8, kOptionRegion = 9, kOptionWorld = 10, kOptionWhisper = 11,
                  kOptionParty = 12, kOptionGuild = 13;

// Notices of refusal.
constexpr int kNoticeBanned = 0x41, kNoticeShoutEnergy = 0x42, kNoticeWorldEnergy = 0x43, kNoticeRegionEnergy = 0x44,
              kNoticeNotLeader = 0x45, kNoticeNoEmote = 0x46, kNoticeEmoteBusy = 0x47, kNoticeBadArguments = 0x4A,
              kNoticeNegativeMinutes = 0x4B;

// Either word of a pair sets the same option to the same value. With exact set the whole line must
// equal the word, otherwise it is enough that the line starts with it.
struct OptionWord {
    int longWord, shortWord;
    bool exact;
    uint8_t option, value;
};
// Searched from the top and the first hit decides, so where one prefix word begins another, the
// order of the rows matters.
constexpr OptionWord kOptionWords[] = {
    {0x1F7, 0x1F8, false, 7, 1},  {0x1F9, 0x1FA, false, 7, 0},  {0x1FB, 0x1FC, false, 8, 1},
    {0x1FD, 0x1FE, false, 8, 0},  {0x1FF, 0x200, false, 9, 1},  {0x201, 0x202, false, 9, 0},
    {0x203, 0x204, false, 10, 1}, {0x205, 0x206, false, 10, 0}, {0x207, 0x208, true, 11, 1},
    {0x209, 0x20A, true, 11, 0},  {0x20B, 0x20C, true, 12, 1},  {0x20D, 0x20E, true, 12, 0},
    {0x20F, 0x210, false, 13, 1}, {0x211, 0x212, false, 13, 0}, {0x213, 0x214, false, 16, 0},
    {0x215, 0x216, false, 16, 1},
};

// A missing script or line gives an empty view, which Prefix and Exact skip. Without that rule an
// absent word would match every line, because every text starts with the empty text.
std::string_view Word(int textLine) {
    const char* w = TextScript ? TextScript->GetLine(textLine) : nullptr;
    return w ? std::string_view(w) : std::string_view();
}

// The length of the first of the two words that starts the line; 0 when neither does. An empty
// word matches nothing.
size_t Prefix(std::string_view line, int longWord, int shortWord) {
    for (int n : {longWord, shortWord}) {
        std::string_view w = Word(n);
        // substr stops at the end of the line, so a line shorter than the word just compares
        // unequal.
        if (!w.empty() && line.substr(0, w.size()) == w) return w.size();
    }
    return 0;
}

// Unlike Prefix, one trailing space or letter is enough to miss.
bool Exact(std::string_view line, int longWord, int shortWord) {
    for (int n : {longWord, shortWord}) {
        std::string_view w = Word(n);
        if (!w.empty() && line == w) return true;
    }
    return false;
}

// The bytes up to the first space, or the whole text.
std::string_view FirstToken(std::string_view text) { return text.substr(0, text.find(' ')); }

// Shortens to at most max bytes without splitting a multi-byte character of the game's code page.
// Callers copy the result into fixed buffers and rely on that limit.
std::string_view CutWhole(std::string_view text, size_t max) {
    return text.substr(0, platform::codepage::WholeCharPrefix(text.data(), text.size(), max, platform::codepage::GameCodePage()));
}

void PutName(ByteWriter& w, std::string_view name) { w.FixedString(std::string(name), kNameBytes); }

// A request that is its type alone.
ByteWriter TypeOnly(uint16_t type) {
    ByteWriter w;
    w.U16(type);
    return w;
}

// A decimal of the game master's commands: sign and digits as far as they go, 0 when none.
long long Decimal(std::string_view token) {
    // strtoll reads up to a NUL, which a view into the middle of a line doesn't have, hence the
    // copy.
    std::string s(token);
    // A number too large for long long comes back as the nearest limit, which FitsU16 then
    // refuses.
    return std::strtoll(s.c_str(), nullptr, 10);
}

// Tested before the casts to uint16_t, which would otherwise turn 65537 into 1.
bool FitsU16(long long v) { return v >= 0 && v <= 0xFFFF; }

}  // namespace

// Goes straight to the connection, without the SendRequestOnce step that chat lines pass through.
void CChatWindow::SendDirect(const ByteWriter& packet) { NetClient.Send(packet); }

// Without a local player this is false, as is IsGm.
bool CChatWindow::Banned() const { return LocalPlayer && LocalPlayer->record.chatBan > 0; }
bool CChatWindow::IsGm() const { return LocalPlayer && LocalPlayer->record.gmFlag == 1; }
bool CChatWindow::InParty() const { return manager && socialMenus->partyMenu.HasParty() > 0; }

// The leader is the member in slot 0, recognised by id rather than by name.
bool CChatWindow::IsPartyLeader() const {
    if (!InParty() || !LocalPlayer) return false;
    const PartyMember* leader = socialMenus->partyMenu.MemberAt(0);
    return leader && leader->id == LocalPlayer->id;
}

// The order of the tests is the grammar. Commands and option words come before the '/' test
// because PlayEmote takes whatever slash line is left; tested earlier, it would swallow them.
// Plain talk is what remains at the end.
void CChatWindow::ParseChatLine(const char* text) {
    if (!text) return;
    const std::string_view line(text);
    if (TryCommand(text)) return;
    if (!line.empty() && line[0] == '#') {
        // A game master may send '#' lines while banned; plain talk further down makes no such
        // exception.
        if (Banned() && !IsGm()) {
            Notice(kNoticeBanned);
            return;
        }
        ByteWriter w;
        w.U16(packet::kOperatorText);
        // The '#' is dropped and no count precedes the text, unlike the lines built by
        // SendChatLine.
        w.Bytes(line.data() + 1, line.size() - 1);
        SendDirect(w);
        return;
    }
    if (TryOptionWord(text)) return;
    if (Exact(line, 0x21B, 0x21C)) {
        RequestWhisperRejectList();
        return;
    }
    // A mistyped slash command therefore ends in a notice from PlayEmote and isn't spoken aloud.
    if (!line.empty() && line[0] == '/') {
        PlayEmote(text);
        return;
    }
    if (line.empty()) return;
    if (Banned()) {
        Notice(kNoticeBanned);
        return;
    }
    if (GameOptions[kOptionSay] == 0) return;
    // The zeroed buffer leaves a NUL behind at most 99 copied bytes, which the strlen in
    // SendChatLine depends on.
    char talk[kTextBuffer] = {};
    std::string_view cut = CutWhole(line, kTextBuffer - 1);
    std::memcpy(talk, cut.data(), cut.size());
    FilterForbiddenWords(talk, sizeof talk);
    SendTalk(packet::kSayLine, talk, 0);
}

// Checks 1 to 22 of the parser: the first word that matches decides, whether or not it then sends.
bool CChatWindow::TryCommand(const char* text) {
    const std::string_view line(text);
    const bool gm = IsGm();
    size_t n = 0;
    // Captures n by reference, so it gives the text behind whichever word matched last.
    auto after = [&]() { return line.substr(n); };
    // The assignment inside the condition is intended: n keeps the length of the matched word and
    // 0 means no match. A ban gives a notice, while a switched-off option drops the line silently;
    // both count as handled.
    if ((n = Prefix(line, 0x19C, 0x19D))) {
        if (Banned()) Notice(kNoticeBanned);
        else if (GameOptions[kOptionWhisper]) SendWhisper(text, n);
        return true;
    }
    // The three public channels differ in their words, the energy they need, the notice for too
    // little of it, the option that mutes them and the packet type.
    struct Channel {
        int longWord, shortWord;
        int16_t minimumEnergy;
        int energyNotice;
        uint8_t option;
        uint16_t type;
    };
    static constexpr Channel kChannels[] = {
        {0x19E, 0x19F, 5, kNoticeShoutEnergy, kOptionShout, packet::kShoutLine},
        {0x1A0, 0x1A1, 30, kNoticeWorldEnergy, kOptionWorld, packet::kWorldLine},
        {0x1A2, 0x1A3, 10, kNoticeRegionEnergy, kOptionRegion, packet::kRegionLine},
    };
    for (const Channel& c : kChannels) {
        if (!(n = Prefix(line, c.longWord, c.shortWord))) continue;
        // No local player counts as energy 0, which is below all three minimums.
        const int16_t energy = LocalPlayer ? LocalPlayer->record.energy : 0;
        // Energy is tested before the ban, so a banned player with 29 energy gets the energy
        // notice on the world channel, and the ban notice from 30 up. Nothing is deducted here.
        if (energy < c.minimumEnergy) Notice(c.energyNotice);
        else if (Banned()) Notice(kNoticeBanned);
        else if (GameOptions[c.option] && !after().empty()) SendTalk(c.type, text, n);
        return true;
    }
    if ((n = Prefix(line, 0x1A4, 0x1A5))) {
        // For anyone else the word is still consumed without a notice, so the line doesn't fall
        // through to talk or emotes. The other game-master commands do the same.
        if (gm) SendTalk(packet::kGmNotice, text, n);
        return true;
    }
    if ((n = Prefix(line, 0x1A6, 0x1A7))) {
        if (!after().empty()) SendTalk(packet::kAnnounceLine, text, n);
        return true;
    }
    if ((n = Prefix(line, 0x1A8, 0x1A9))) {
        if (gm) SendChatBan(text, n);
        return true;
    }
    if ((n = Prefix(line, 0x1AA, 0x1AB))) {
        if (gm) SendGmNameCommand(text, n);
        return true;
    }
    if ((n = Prefix(line, 0x1AC, 0x1AD))) {
        if (gm) SendGmValueCommand(text, n, 1);
        return true;
    }
    if ((n = Prefix(line, 0x1AE, 0x1AF))) {
        if (gm) SendGmValueCommand(text, n, 2);
        return true;
    }
    if ((n = Prefix(line, 0x1B0, 0x1B1))) {
        SendWhisperRejectCommand(text, n, 1);
        return true;
    }
    if ((n = Prefix(line, 0x1B2, 0x1B3))) {
        SendWhisperRejectCommand(text, n, 2);
        return true;
    }
    if ((n = Prefix(line, 0x1B4, 0x1B5))) {
        // The whole line goes as typed, past the filter and flood control.
        const size_t length = std::min<size_t>(line.size(), 255);
        ByteWriter packet;
        packet.U16(packet::kChatCommand);
        // The count is a single byte, hence the cap of 255 above.
        packet.U8(uint8_t(length));
        packet.Bytes(line.data(), length);
        SendRequestOnce(packet);
        return true;
    }
    // There is one word for this command, so it fills both places.
    if (Prefix(line, 0x1B6, 0x1B6)) {
        if (manager && manager->scene) manager->scene->ToggleFrameRate();
        return true;
    }
    if ((n = Prefix(line, 0x1B7, 0x1B8))) {
        // A player without a party may invite; one in a party must lead it. All the text behind
        // the word is the name, spaces included, and more than 14 bytes are ignored without a
        // notice.
        if (InParty() && !IsPartyLeader()) Notice(kNoticeNotLeader);
        else if (line.size() <= n + kNameBytes && !after().empty() && manager)
            socialMenus->partyMenu.Invite(std::string(after()).c_str());
        return true;
    }
    if (Prefix(line, 0x1B9, 0x1BA)) {
        if (IsPartyLeader()) SendDirect(TypeOnly(packet::kPartyDissolve));
        return true;
    }
    if (Prefix(line, 0x1BB, 0x1BC)) {
        if (InParty()) SendDirect(TypeOnly(packet::kPartyLeave));
        return true;
    }
    // Exact here, so a longer line that merely begins with one of these words goes on to the later
    // checks.
    if (Exact(line, 0x1BD, 0x1BE) || Exact(line, 0x1BF, 0x1C0)) {
        // The first pair of words sets option 15 to 0, the second pair sets it to 1.
        if (manager) itemMenus->systemMenu.SetOption(15, Exact(line, 0x1BF, 0x1C0) ? 1 : 0);
        return true;
    }
    if ((n = Prefix(line, 0x1C1, 0x1C2))) {
        // A name over the 14-byte field is dropped whole rather than cut, since a cut name could
        // be another member's.
        if (IsPartyLeader() && line.size() <= n + kNameBytes) {
            ByteWriter w;
            w.U16(packet::kPartyExpel);
            PutName(w, after());
            SendDirect(w);
        }
        return true;
    }
    if ((n = Prefix(line, 0x1C3, 0x1C4))) {
        if (InParty() && GameOptions[kOptionParty]) SendTalk(packet::kPartyLine, text, n);
        return true;
    }
    if ((n = Prefix(line, 0x1C5, 0x1C6))) {
        // Membership needs a loaded member list as well as a guild name and a rank above 0 in the
        // player's own record.
        const bool member = manager && manager->guildData && !manager->guildData->members.empty() && LocalPlayer &&
                            !LocalPlayer->record.GuildName().empty() && LocalPlayer->record.guildRank > 0;
        if (member && GameOptions[kOptionGuild]) SendTalk(packet::kGuildLine, text, n);
        return true;
    }
    // Lets ParseChatLine go on to its next tests.
    return false;
}

bool CChatWindow::TryOptionWord(const char* text) {
    const std::string_view line(text);
    for (const OptionWord& o : kOptionWords) {
        // Exact rows ignore the word when more text follows; prefix rows accept it.
        const bool hit = o.exact ? Exact(line, o.longWord, o.shortWord) : Prefix(line, o.longWord, o.shortWord) > 0;
        if (!hit) continue;
        // The word counts as handled even without a manager, so it isn't spoken as talk.
        if (manager) itemMenus->systemMenu.SetOption(o.option, o.value);
        return true;
    }
    return false;
}

void CChatWindow::PlayEmote(const char* text) {
    const std::string_view line(text);
    CMyCharacter* me = LocalPlayer.get();
    // Tested before the word is looked up, so an unknown slash word typed while moving or in
    // combat gets the busy notice, not the one for a missing emote.
    if (!me || me->action != kIdle || me->combatMode != 0) {
        Notice(kNoticeEmoteBusy);
        return;
    }
    const std::string_view token = FirstToken(line);
    const bool textFollows = token.size() < line.size();
    // The comparison uses the cut word, but token keeps its full length because SendTalk later
    // skips by it.
    const std::string_view word = CutWhole(token, kEmoteWordBytes);
    int emote = 0;
    for (int k = 1; k <= kEmoteCount && !emote; ++k) {
        // The first 23 emotes have consecutive word pairs, so emote 3 is at 0x1CB and 0x1CC and
        // emote 23 at 0x1F3 and 0x1F4. The last two sit apart, at 0x220 and 0x222.
        const int first = k <= 23 ? 0x1C7 + 2 * (k - 1) : k == 24 ? 0x220 : 0x222;
        if (Exact(word, first, first + 1)) emote = k;
    }
    if (!emote) {
        Notice(kNoticeNoEmote);
        return;
    }
    // Has to precede SetAction at the end, which sends the number set here.
    me->SetMoveMode(uint8_t(emote));
    if (textFollows) {
        // A ban or a muted say option stops the words alone; the emote still plays.
        if (Banned()) Notice(kNoticeBanned);
        else if (GameOptions[kOptionSay]) SendTalk(packet::kSayLine, text, token.size());   // the text keeps its space
    }
    me->SetAction(kEmoteAction);   // carries the emote number to the server
}

// Starts the packet with its type and leaves the text behind the first skip bytes to SendChatLine.
void CChatWindow::SendTalk(uint16_t type, const char* line, size_t skip) {
    ByteWriter packet;
    packet.U16(type);
    SendChatLine(packet, line, skip);
}

// The packet arrives with its header already written, and the count and text are appended.
// Cutting, filtering and flood control run in that order, so flood control compares what would
// really be sent.
void CChatWindow::SendChatLine(ByteWriter& packet, const char* line, size_t skip) {
    if (!line) return;
    const size_t length = strlen(line);
    char text[kTextBuffer] = {};
    // With nothing behind the command word the text stays empty, passes flood control uncounted
    // and goes out with a count of 0.
    if (skip < length) {
        std::string_view rest = CutWhole(std::string_view(line + skip, length - skip), kTextBuffer - 1);
        std::memcpy(text, rest.data(), rest.size());
    }
    FilterForbiddenWords(text, sizeof text);
    if (!CheckFlood(text)) return;
    // Measured again because the filter works on the buffer in place. At most 99, so it fits the
    // count byte.
    const size_t n = strlen(text);
    packet.U8(uint8_t(n));
    packet.Bytes(text, n);
    SendRequestOnce(packet);
}

// The name runs to the first space and the message follows it. In "Anna hello" the token has 4
// bytes and the message starts at byte 5. A name without a message sends nothing but is still
// remembered as a target.
void CChatWindow::SendWhisper(const char* text, size_t wordLength) {
    const std::string_view rest = std::string_view(text).substr(wordLength);
    const std::string_view token = FirstToken(rest);
    const std::string_view name = CutWhole(token, kWhisperNameBytes);
    if (!name.empty()) {
        // Runs from the back so that each slot is copied before it is overwritten; the oldest name
        // drops out. Repeats aren't looked for, so whispering twice to one name fills two slots.
        for (int i = kWhisperTargets - 1; i > 0; --i) whisperTargets[size_t(i)] = whisperTargets[size_t(i - 1)];
        // Clearing first removes the rest of a longer old name and leaves a NUL after at most 13
        // new bytes.
        whisperTargets[0].fill('\0');
        std::memcpy(whisperTargets[0].data(), name.data(), name.size());
    }
    if (token.size() + 1 >= rest.size()) return;   // no text after the name and its space
    const std::string message(rest.substr(token.size() + 1));
    ByteWriter packet;
    packet.U16(packet::kWhisperLine);
    packet.U8(uint8_t(name.size()));
    packet.Bytes(name.data(), name.size());
    SendChatLine(packet, message.c_str(), 0);
}

// Expects a name, one space and the minutes. Missing minutes read as 0, and 0 is sent like any
// other value.
void CChatWindow::SendChatBan(const char* text, size_t wordLength) {
    const std::string_view rest = std::string_view(text).substr(wordLength);
    const std::string_view name = FirstToken(rest);
    const std::string_view minutesText = name.size() < rest.size() ? rest.substr(name.size() + 1) : std::string_view();
    const long long minutes = Decimal(minutesText);
    // The ban's name field holds 13 bytes and its NUL.
    if (name.size() < kMinNameBytes || name.size() > kWhisperNameBytes) {
        Notice(kNoticeBadArguments);
        return;
    }
    // Has its own notice, so it must come before the range test, which would refuse negatives with
    // the general one.
    if (minutes < 0) {
        const char* line = TextScript ? TextScript->GetLine(kNoticeNegativeMinutes) : nullptr;
        NoticeText((std::string(" -") + (line ? line : "")).c_str());
        return;
    }
    // Here this catches the upper end: 65535 passes, 65536 is refused.
    if (!FitsU16(minutes)) {
        Notice(kNoticeBadArguments);
        return;
    }
    ByteWriter w;
    w.U16(packet::kChatBan);
    w.U8(uint8_t(name.size()));
    w.Bytes(name.data(), name.size());
    w.U16(uint16_t(minutes));
    // The last byte is the length of the minutes as typed, so "30" gives 2.
    w.U8(uint8_t(std::min<size_t>(minutesText.size(), 0xFF)));
    SendDirect(w);
}

void CChatWindow::SendGmNameCommand(const char* text, size_t wordLength) {
    std::string_view name = FirstToken(std::string_view(text).substr(wordLength));
    // An overlong name is emptied so that the minimum length below refuses it with the same
    // notice.
    if (name.size() > kNameBytes) name = {};
    if (name.size() < kMinNameBytes) {
        Notice(kNoticeBadArguments);
        return;
    }
    ByteWriter w;
    w.U16(packet::kGmNameCommand);
    w.U8(uint8_t(name.size()));
    w.Bytes(name.data(), name.size());
    SendDirect(w);
}

// Mode 1 takes two numbers, mode 2 a name and two numbers, and either may have one extra word
// before the numbers. The count of spaces in the whole line tells which form was typed.
void CChatWindow::SendGmValueCommand(const char* text, size_t wordLength, int mode) {
    const std::string_view line(text);
    size_t spaces = 0;
    for (char c : line)
        if (c == ' ') ++spaces;
    std::string_view rest = line.substr(wordLength);
    // Makes the split come out the same whether or not the command word includes its trailing
    // space.
    if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    std::vector<std::string_view> tokens;
    // Splits at every space, so two in a row give an empty token. The last piece is stored before
    // the loop ends, so there is at least one token.
    while (true) {
        size_t space = rest.find(' ');
        tokens.push_back(rest.substr(0, space));
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    auto token = [&](size_t i) { return i < tokens.size() ? tokens[i] : std::string_view(); };
    const size_t base = mode == 2 ? 3 : 2;   // spaces without the extra word
    // Mode 1 accepts 2 or 3 spaces, mode 2 accepts 3 or 4; a stray trailing space counts too.
    if (spaces != base && spaces != base + 1) {
        Notice(kNoticeBadArguments);
        return;
    }
    const bool extraWord = spaces == base + 1;
    size_t at = 0;
    // Moves at past the name. For mode 2 with "Anna x 5 3" behind the command word, at goes from 0
    // to 1, the extra word moves it to 2, and a and b become 5 and 3.
    const std::string_view name = mode == 2 ? token(at++) : std::string_view();
    if (extraWord) ++at;   // read, never sent
    const long long a = Decimal(token(at)), b = Decimal(token(at + 1));
    // A first number of 0, which unreadable text also gives, is refused unless the extra word is
    // present. The second number may be 0.
    if ((mode == 2 && name.size() < kMinNameBytes) || (a == 0 && !extraWord) || !FitsU16(a) || !FitsU16(b)) {
        Notice(kNoticeBadArguments);
        return;
    }
    ByteWriter w;
    if (mode == 1) {
        w.U16(packet::kGmValueCommand);
    } else {
        w.U16(packet::kGmNamedValueCommand);
        w.U8(uint8_t(std::min<size_t>(name.size(), 0xFF)));
        w.Bytes(name.data(), std::min<size_t>(name.size(), 0xFF));
    }
    w.U16(uint16_t(a));
    w.U16(uint16_t(b));
    SendDirect(w);
}

void CChatWindow::SendWhisperRejectCommand(const char* text, size_t wordLength, int mode) {
    std::string_view name = FirstToken(std::string_view(text).substr(wordLength));
    if (name.size() > kNameBytes) name = {};
    // The player's own name is dropped without a notice, so this comes before the length test.
    if (LocalPlayer && !name.empty() && name == LocalPlayer->record.Name()) return;
    if (name.size() < kMinNameBytes) {
        Notice(kNoticeBadArguments);
        return;
    }
    // Mode 1 adds the name to the reject list, mode 2 takes it off.
    SendWhisperReject(std::string(name).c_str(), mode == 1 ? 1 : 0);
}

// Tests nothing itself: a null name goes out as an empty field, so callers check the name first.
void CChatWindow::SendWhisperReject(const char* name, uint8_t add) {
    ByteWriter w;
    w.U16(packet::kWhisperReject);
    w.U8(add);
    PutName(w, name ? std::string_view(name) : std::string_view());
    SendDirect(w);
}

void CChatWindow::RequestWhisperRejectList() { SendDirect(TypeOnly(packet::kWhisperRejectList)); }

// ---------------------------------------------------------------------------------------------
// Flood control

bool CChatWindow::CheckFlood(const char* text) {
    // True means the line may go out. Empty texts and a banned player's lines pass without being
    // counted.
    if (!text || !text[0] || Banned()) return true;
    const size_t length = strlen(text);
    size_t repeats = 0;
    // Slots may be empty. A match needs the same length and the same bytes, so a change of letter
    // case makes a different line.
    for (const auto& node : flood.nodes)
        if (node && node->age <= kFloodSeconds && strlen(node->text) == length && std::memcmp(node->text, text, length) == 0)
            ++repeats;
    // With two equal lines held, the third is refused and a one-minute ban on the player's own
    // name is sent, using the same packet as the game master's ban. A game master's repeats pass
    // and are still recorded.
    if (repeats >= kFloodRepeats && !IsGm()) {
        const std::string own = LocalPlayer ? LocalPlayer->record.Name() : std::string();
        ByteWriter w;
        w.U16(packet::kChatBan);
        w.U8(uint8_t(own.size()));
        w.Bytes(own.data(), own.size());
        w.U16(1);
        SendDirect(w);
        return false;
    }
    FloodEntry entry;
    const size_t n = std::min(length, sizeof entry.text - 1);
    std::memcpy(entry.text, text, n);
    // Fills a slot left by an expired line before letting the list grow.
    for (auto& node : flood.nodes)
        if (!node) {
            node = entry;
            return true;
        }
    flood.nodes.push_back(entry);
    return true;
}

// Adds the frame's time to every held line, so it has to run once per frame for the 60 seconds to
// be real ones.
void CChatWindow::AgeFloodEntries() {
    // At the limit everything is forgotten at once, and repeats count from zero again.
    if (flood.nodes.size() >= kFloodNodeLimit) flood.nodes.clear();
    bool anyHeld = false;
    for (auto& node : flood.nodes) {
        if (!node) continue;
        // Set before the line may expire, so a list whose last line runs out now is emptied on the
        // next call.
        anyHeld = true;
        node->age += FrameSeconds;
        // Leaves an empty slot instead of erasing, which keeps the loop valid and gives CheckFlood
        // a place to reuse.
        if (node->age > kFloodSeconds) node.reset();
    }
    if (!anyHeld) flood.nodes.clear();
}

void CChatWindow::ClearFloodList() { flood.nodes.clear(); }
