/*
 * Checks how a text script is split into lines, how its language is chosen and which bytes the
 * message formatters write. A language identifier comes from the client setting or the locale and
 * is mapped to a language, which selects both the file to load and the wording of the formatters.
 * The language is set even when its file is absent, so the formatter tests run in an empty scratch
 * folder and ignore the load result. Expected text is spelled in hex to fix its code-page bytes
 * whatever the encoding of the source.
 */
#include "data/CTextScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Settings.h"
#include "support/ScratchDir.h"
#include "tools/formats/TextScriptWriter.h"

namespace {

// Bytes from hex pairs, e.g. "b4 d4 2e".
std::string Hex(const char* hex) {
    // Digits are taken two at a time and spaces skipped, so "0a" becomes a newline. Each byte
    // needs both digits: a single one at the end would move the pointer past the terminator.
    std::string out;
    for (const char* p = hex; *p;) {
        if (*p == ' ') { ++p; continue; }
        out += char(std::strtol(std::string(p, 2).c_str(), nullptr, 16));
        p += 2;
    }
    return out;
}

std::vector<std::string> Lines(const CTextScript& script) {
    std::vector<std::string> lines;
    // Runs until GetLine gives null. An empty line is a non-null pointer to an empty string, so it
    // does not end the loop.
    for (int i = 0; script.GetLine(i); ++i) lines.push_back(script.GetLine(i));
    return lines;
}

TEST(TextScript, LineRules) {
    struct LineCase { const char* name; std::string file; std::vector<std::string> lines; };
    // In the last case the 0a parts the text into lines of 6 and 4 bytes; the other bytes are all
    // above 7f and have to pass unconverted.
    const LineCase cases[] = {
        {"an empty line is a line, the last counts without a newline", "one\n\nthree", {"one", "", "three"}},
        {"a final newline adds no line", "one\ntwo\n", {"one", "two"}},
        {"CRLF loses its carriage return", "one\r\ntwo\r\n", {"one", "two"}},
        {"a carriage return inside a line stays", "a\rb\n", {"a\rb"}},
        {"a lone newline is one empty line", "\n", {""}},
        {"an empty file has no lines", "", {}},
        {"code-page bytes pass as they are", Hex("c5 d8 bd ba c6 ae 0a b9 ae c0 da"), {Hex("c5 d8 bd ba c6 ae"), Hex("b9 ae c0 da")}},
    };
    for (const LineCase& c : cases) {
        ScratchDir dir;
        dir.Write("menu/textscript_k.kxt", c.file);
        CTextScript script;
        // The 1 means that the file was read, not that it held lines: the empty file gives 1 as
        // well.
        EXPECT_EQ(script.LoadFile(CTextScript::kKoreanPath), 1) << c.name;
        EXPECT_EQ(Lines(script), c.lines) << c.name;
        EXPECT_EQ(script.LineCount(), c.lines.size()) << c.name;
        EXPECT_EQ(script.GetLine(int(c.lines.size())), nullptr) << c.name;
        EXPECT_EQ(script.GetLine(-1), nullptr) << c.name;
    }
    CTextScript script;
    EXPECT_EQ(script.LoadFile("menu/none.kxt"), 0);
    script.AddLine(nullptr);
    script.AddLine("added");
    EXPECT_EQ(Lines(script), std::vector<std::string>{"added"});
    // Common std::string implementations store so short a text inside the string object itself, so
    // a container that moved its strings while growing would leave this pointer dangling.
    const char* kept = script.GetLine(0);
    for (int i = 0; i < 1000; ++i) script.AddLine("more");
    EXPECT_STREQ(kept, "added") << "a line stays where it is while lines are added";
}

TEST(TextScript, LanguageTable) {
    struct IdCase { uint16_t id; uint8_t language; };
    // Identifiers are matched whole: 0x1404 ends in 04 like the four Chinese ones and still gives
    // 0.
    const IdCase ids[] = {{0x0412, 1}, {0x0812, 1}, {0x0404, 2}, {0x0804, 2}, {0x0C04, 2}, {0x1004, 2},
                          {0x0409, 0}, {0x0411, 0}, {0x1404, 0}, {0, 0}};
    for (const IdCase& c : ids) EXPECT_EQ(CTextScript::LanguageOfId(c.id), c.language) << std::hex << c.id;

    struct SourceCase { const char* name; const char* setting; const char* lang; uint16_t id; };
    // A null setting means that the key is absent. The locale zh_TW gives 0x0804, not 0x0404, so
    // its region does not count. A setting wins over the locale even when its language is unknown:
    // fr with a Korean locale gives 0, not 0x0412.
    const SourceCase sources[] = {
        {"a Korean locale", nullptr, "ko_KR.UTF-8", 0x0412},
        {"a Chinese locale", nullptr, "zh_TW.UTF-8", 0x0804},
        {"another locale", nullptr, "en_GB.UTF-8", 0},
        {"client.ini before the locale", "zh", "ko_KR.UTF-8", 0x0804},
        {"client.ini's identifier", "0x0C04", "en_GB.UTF-8", 0x0C04},
        {"client.ini's unknown language", "fr", "ko_KR.UTF-8", 0},
    };
    const char* saved[3];
    const char* vars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        // The pointer from getenv may become invalid once setenv or unsetenv runs, so the text is
        // copied to keep. After that, saved only tells whether the variable existed.
        saved[i] = std::getenv(vars[i]);
        if (saved[i]) keep[i] = saved[i];
    }
    for (const SourceCase& c : sources) {
        platform::settings::Clear();
        if (c.setting) platform::settings::Set(CTextScript::kLanguageKey, c.setting);
        // LC_ALL and LC_MESSAGES take precedence over LANG in POSIX, so a value set on the machine
        // running the test could hide the one under test.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(CTextScript::SystemLanguageId(), c.id) << c.name;
    }
    // Settings and environment are shared by the whole process, so later tests would see what is
    // left here. A variable that did not exist is removed again instead of being set to an empty
    // text.
    platform::settings::Clear();
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(vars[i], keep[i].c_str(), 1); else unsetenv(vars[i]);
    }
}

// Only the Chinese file is written. LoadForLanguageId gives 0 both for a language whose file is
// absent and for an identifier of no supported language; GetLanguage tells the two apart.
TEST(TextScript, LoadsTheFileOfTheLanguage) {
    ScratchDir dir;
    ASSERT_TRUE(WriteTextScript(dir.HostPath(CTextScript::kChinesePath), {"zh 0", "zh 1"}));
    CTextScript chinese;
    EXPECT_EQ(chinese.LoadForLanguageId(0x0C04), 1);
    EXPECT_EQ(chinese.GetLanguage(), CTextScript::kChinese);
    EXPECT_STREQ(chinese.GetLine(1), "zh 1");

    CTextScript korean;   // no Korean file: not loaded, but the language is set
    EXPECT_EQ(korean.LoadForLanguageId(0x0412), 0);
    EXPECT_EQ(korean.GetLanguage(), CTextScript::kKorean);

    CTextScript other;
    EXPECT_EQ(other.LoadForLanguageId(0x0409), 0);
    EXPECT_EQ(other.GetLanguage(), CTextScript::kNone);
}

TEST(TextScript, FormattersWriteTheirCodePageBytes) {
    ScratchDir dir;
    CTextScript korean, chinese, none;
    korean.LoadForLanguageId(0x0412);
    chinese.LoadForLanguageId(0x0C04);

    struct FormatCase { const char* name; std::function<void(char*, size_t)> format; std::string bytes; };
    // The view over the 17-character literal is 14 long, so XYZ has to stay out: the name is
    // bounded by its length, not by a zero byte. In the cut case the size is 6, which leaves 5
    // bytes and a terminator: 3 for Kim and 2 for one Korean character.
    const FormatCase cases[] = {
        {"Korean party member left",
         [&](char* o, size_t n) { korean.FormatPartyMemberLeft(o, n, "Kim"); },
         "Kim" + Hex("b4 d4 c0 cc 20 c1 b6 bf a1 bc ad 20 c5 bb c5 f0 c7 cf bf b4 bd c0 b4 cf b4 d9 2e")},
        {"Chinese party joined in GBK",
         [&](char* o, size_t n) { chinese.FormatPartyJoined(o, n, "Wang"); },
         Hex("b3 c9 c1 cb") + "Wang" + Hex("b5 c4 d7 e9 d4 b1 2e")},
        {"Chinese guild expulsion stays Korean",
         [&](char* o, size_t n) { chinese.FormatGuildYouExpelled(o, n, "Moon"); },
         Hex("b4 e7 bd c5 c0 ba 20") + "Moon" +
             Hex("bf a1 bc ad 20 c6 c4 b9 ae 20 b5 c7 be fa bd c0 b4 cf b4 d9 2e b8 ed bc ba bc f6 c4 a1 b0 a1 20 b0 a8 bc d2 b5 c7 be fa bd c0 b4 cf b4 d9 2e")},
        {"Korean chat ban with minutes",
         [&](char* o, size_t n) { korean.FormatChatBanned(o, n, "Lee", 30); },
         "Lee" + Hex("b0 a1 20") + "30" + Hex("ba d0 20 b5 bf be c8 20 c3 a4 c6 c3 c0 cc 20 b1 dd c1 f6 20 b5 c7 be fa bd c0 b4 cf b4 d9 2e")},
        {"Chinese chat ban with minutes",
         [&](char* o, size_t n) { chinese.FormatChatBanned(o, n, "Lee", 30); },
         Hex("bd fb d6 b9") + "Lee" + Hex("c1 c4 cc ec") + "30" + Hex("b7 d6 d6 d3 2e")},
        {"a name from a packet field is read to the field's width",
         [&](char* o, size_t n) { korean.FormatPartyMemberLeft(o, n, std::string_view("KimKimKimKimKi" "XYZ", 14)); },
         "KimKimKimKimKi" + Hex("b4 d4 c0 cc 20 c1 b6 bf a1 bc ad 20 c5 bb c5 f0 c7 cf bf b4 bd c0 b4 cf b4 d9 2e")},
        {"the text is cut to the buffer",
         [&](char* o, size_t) { korean.FormatPartyMemberLeft(o, 6, "Kim"); }, "Kim" + Hex("b4 d4")},
        {"language 0 leaves the buffer untouched",
         [&](char* o, size_t n) { none.FormatPartyMemberLeft(o, n, "Kim"); }, "untouched"},
    };
    for (const FormatCase& c : cases) {
        // The buffer starts with text of its own, so a formatter that writes nothing can be told
        // from one that writes an empty string.
        char out[256] = "untouched";
        c.format(out, sizeof out);
        EXPECT_EQ(std::string(out), c.bytes) << c.name;
    }
}

// Every formatter, in both languages, writes a sentence around its arguments.
TEST(TextScript, EveryFormatterTakesItsArguments) {
    ScratchDir dir;
    CTextScript scripts[2];
    scripts[0].LoadForLanguageId(0x0412);
    scripts[1].LoadForLanguageId(0x0804);
    using Call = std::function<void(const CTextScript&, char*, size_t)>;
    const std::string_view a = "Q1", b = "Q2";
    // Each row pairs a call with its arguments as they should appear, numbers in decimal. They
    // stand in the order expected in the text, which the search below relies on.
    const std::vector<std::pair<Call, std::vector<std::string>>> calls = {
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatChatBanLifted(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatChatBanned(o, n, a, 45); }, {"Q1", "45"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatWhisperRejectAdded(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatTradeRequestReceived(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatWhisperRejectRemoved(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildAdmissionAccepted(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildAdmitGranted(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildAdmitRefused(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildAdmissionRefused(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildMasterHandedToYou(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildBecameMaster(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildRankReceived(o, n, a, b); }, {"Q1", "Q2"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildYouDismissed(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildMemberDismissed(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildYouExpelled(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildMemberExpelled(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildApplicationReceived(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyJoined(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyMemberJoined(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyInviteReceived(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyInviteDeclined(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyYouLeftNewLeader(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyMemberLeftNewLeader(o, n, a, b); }, {"Q1", "Q2"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyMemberLeft(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyMemberKicked(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyInviteRefused(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildRankAppointed(o, n, a, b); }, {"Q1", "Q2"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildMemberExpelledByYou(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildRankRemoved(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildMasterHandedOver(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildMemberDismissedByYou(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatTitleChanged(o, n, a, b); }, {"Q1", "Q2"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatScreenshotSaved(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildDissolveWarning(o, n, 72); }, {"72"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildReorganiseWarning(o, n, 48); }, {"48"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildAutoReorganiseWarning(o, n, 24); }, {"24"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatTradeRequestSent(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatPartyInviteSent(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatGuildMemberWithdrew(o, n, a); }, {"Q1"}},
        {[&](const CTextScript& s, char* o, size_t n) { s.FormatChatBannedNotice(o, n, a); }, {"Q1"}},
    };
    // Adding or removing a row means changing this count. Each row runs in both languages, 80
    // calls in all.
    ASSERT_EQ(calls.size(), 40u);
    for (size_t i = 0; i < calls.size(); ++i) {
        for (const CTextScript& s : scripts) {
            char out[512] = "";
            calls[i].first(s, out, sizeof out);
            std::string text(out);
            // The arguments of one call add up to 4 characters at most, so a text longer than 6
            // has words around them.
            EXPECT_GT(text.size(), 6u) << "formatter " << i;
            size_t at = 0;
            for (const std::string& arg : calls[i].second) {
                // The search starts behind the previous argument: with Q1 found at 4, Q2 is looked
                // for from 6 on, so arguments in swapped order fail.
                size_t found = text.find(arg, at);
                EXPECT_NE(found, std::string::npos) << "formatter " << i << " argument " << arg;
                // After a miss the position stays where it was, since npos plus a length would
                // wrap round to a small number.
                if (found != std::string::npos) at = found + arg.size();
            }
        }
    }
}

}  // namespace
