// The loopback server's game side answers the client's hit report with the hit of the last skill
// used on that target, and its effects script is a script of valid commands.
#include "tools/lib/GameResponder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/LoginResponder.h"
#include "tools/lib/LoopbackServer.h"

namespace {

struct ReportCase {
    const char* name;
    std::vector<std::vector<uint8_t>> before;   // requests the client sent first
    std::vector<uint8_t> report;
    std::vector<uint8_t> answer;                 // empty: none
};
const ReportCase kReports[] = {
    {"no attack yet: the sample flying skill", {}, {0x60, 0x04, 2, 0x01, 0x02}, {0x60, 0x04, 4, 0, 2, 0x01, 0x02}},
    {"a character target keeps its kind", {}, {0x60, 0x04, 3, 0x64, 0x00}, {0x60, 0x04, 4, 0, 3, 0x64, 0x00}},
    {"a short report is not answered", {}, {0x60, 0x04, 2, 0x01}, {}},
};

TEST(GameResponder, AHitReportIsAnsweredWithTheHitOfTheLastSkillOnTheTarget) {
    LoginResponder account("game-responder-account.bin", 0);
    for (const ReportCase& c : kReports) {
        GameResponder game(account);
        for (const auto& r : c.before) game.Answer(r);
        const auto answers = game.Answer(c.report);
        if (c.answer.empty()) EXPECT_TRUE(answers.empty()) << c.name;
        else EXPECT_EQ(answers, std::vector<std::vector<uint8_t>>{c.answer}) << c.name;
    }
    EXPECT_EQ(GameResponder::Describe({0x60, 0x04, 2, 0x01, 0x02}), "hit report kind 2 id 513");
}

TEST(GameResponder, TheEffectsScriptHoldsOnlyValidCommands) {
    std::ifstream in(std::string(ORVEN_SOURCE_DIR) + "/tools/game-scripts/effects");
    ASSERT_TRUE(in);
    std::string line;
    int sends = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string cmd, rest;
        if (!(words >> cmd) || cmd[0] == '#') continue;
        std::getline(words, rest);
        if (cmd == "send") {
            bool ok = false;
            const auto bytes = LoopbackServer::ParseHex(rest, &ok);
            EXPECT_TRUE(ok) << line;
            EXPECT_GE(bytes.size(), 3u) << line;
            ++sends;
        } else {
            EXPECT_EQ(cmd, "wait") << line;
        }
    }
    EXPECT_EQ(sends, 7);
}

}  // namespace
