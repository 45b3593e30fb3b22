// The names the loopback server gives the sample's people and guilds, as it sends them: Korean in the
// sample's code page, six syllables at most, so that each fits a 14-byte name field with its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/CodePage.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/GuildAnswers.h"
#include "tools/loopback/LoginResponder.h"

namespace {

constexpr size_t kNameField = 14;

// Every name the sample world shows: the account's characters and their guild, the other player, the
// sample guild's members and applicants (in its officers' lists), and the directory's guilds and masters.
std::vector<std::string> SampleNames() {
    std::vector<std::string> names{platform::codepage::FromUtf8(GameWorld::kOtherPlayerName, platform::codepage::kCp949)};
    std::vector<LoginResponder::Entry> account = LoginResponder::SampleCharacters();
    for (const LoginResponder::Entry& e : account) {
        names.push_back(e.record.Name());
        if (!e.record.GuildName().empty()) names.push_back(e.record.GuildName());
    }
    GuildAnswers guilds;
    guilds.Seat(account[0].record);
    const auto lists = guilds.Place(account[0].record);
    EXPECT_EQ(lists.size(), 1u) << "the first character's guild";
    for (const auto& p : lists) {
        ByteReader in(p.data(), p.size());
        in.Skip(2);
        for (int list = 0; list < 2; ++list)
            for (uint8_t n = in.U8(); in.Ok() && n > 0; --n) {
                names.push_back(in.FixedString(kNameField));
                in.Skip(6);
            }
        EXPECT_TRUE(in.Ok());
    }
    for (const auto& chunk : guilds.Directory()) {
        ByteReader in(chunk.data(), chunk.size());
        in.Skip(4);
        for (uint16_t n = in.U16(); in.Ok() && n > 0; --n) {
            names.push_back(in.FixedString(kNameField));   // the guild
            names.push_back(in.FixedString(kNameField));   // its master
            in.Skip(8);
        }
        EXPECT_TRUE(in.Ok());
    }
    return names;
}

TEST(SampleNames, AreKoreanOfSixSyllablesAtMost) {
    const std::vector<std::string> names = SampleNames();
    EXPECT_GT(names.size(), 80u);
    for (const std::string& bytes : names) {
        std::string utf8;
        ASSERT_TRUE(platform::codepage::ToUtf8(bytes, platform::codepage::kCp949, utf8)) << "not CP949";
        ASSERT_FALSE(bytes.empty());
        size_t syllables = 0;
        for (size_t i = 0; i < bytes.size(); i += 2) {
            // A Hangul syllable of the code page: two bytes, the first in B0..C8.
            const uint8_t lead = uint8_t(bytes[i]);
            EXPECT_TRUE(lead >= 0xB0 && lead <= 0xC8 && i + 1 < bytes.size()) << utf8 << " is not all Hangul";
            ++syllables;
        }
        EXPECT_LE(syllables, 6u) << utf8;
        EXPECT_LT(bytes.size(), kNameField) << utf8 << " leaves no room for its end";
    }
}

}  // namespace
