/*
 * Checks the codec that carries the address, port and ticket on the launch command line, and the
 * settings that can replace its permutation and offset. Encoding takes a text four bytes to a
 * word, combines each word with the offset, permutes its bits and writes seven base-36 digits;
 * decoding undoes this in reverse order. Both directions take the offset as an argument but use
 * permutation tables installed beforehand, so the fixture installs the defaults before each test.
 * The command-line parser builds on the decoder and adds its own checks of lengths, digits and
 * number ranges.
 */
#include "app/LaunchArgs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Settings.h"

namespace {

constexpr uint32_t kOffset = 0x5A3C96E1u;

class LaunchCodec : public ::testing::Test {
protected:
    void SetUp() override { SetLaunchCodecTables(DefaultLaunchCodecSettings().forward); }
    static std::string Enc(const std::string& s) { return EncodeLaunchArg(s.c_str(), kOffset); }
    static std::string Line(const std::string& a, const std::string& p, const std::string& t) {
        return Enc(a) + "/" + Enc(p) + "/" + Enc(t);
    }
};

TEST_F(LaunchCodec, RoundTripsTextsOfEveryLength) {
    const char* texts[] = {"", "1", "1234", "12345", "127.0.0.1", "255.255.255.255", "login.example.test"};
    for (const char* t : texts) {
        std::string encoded = Enc(t);
        EXPECT_EQ(encoded.size(), (std::string(t).size() + 3) / 4 * 7) << t;
        EXPECT_STREQ(DecodeLaunchArg(encoded.c_str(), kOffset), t) << t;
    }
}

TEST_F(LaunchCodec, PermutationAndItsInverseUndoEachOther) {
    // No reordering of bits can change 0 or 0xFFFFFFFF, so those two catch lost bits; the others
    // catch bits put back in the wrong place.
    const uint32_t values[] = {0, 1, 0x80000000u, 0xFFFFFFFFu, 0x12345678u};
    for (uint32_t v : values) EXPECT_EQ(PermuteBits32(PermuteBits32(v, 1), 0), v) << v;
    // A permutation that moved nothing would pass the round trip above, so bit 0 must be seen to
    // move.
    EXPECT_NE(PermuteBits32(1, 1), 1u);
}

TEST_F(LaunchCodec, DigitsAreLeastSignificantFirstAndLowerCaseIsNoDigit) {
    EXPECT_EQ(ParseBase36Group("1000000"), 1u);
    EXPECT_EQ(ParseBase36Group("01"
                               "00000"),
              36u);
    EXPECT_EQ(ParseBase36Group("Z000000"), 35u);
    // The group parser does not reject the letter but counts on from 'A' as 10, giving 'a' the
    // value 42. Refusing such a digit is left to the command-line parser, tested below.
    EXPECT_EQ(ParseBase36Group("a000000"), 42u);
    char out[8];
    // 36 x 36 + 35 has the digits 35, 0 and 1 from the lowest up, hence Z, 0, 1 and four zeros of
    // padding.
    FormatBase36Group(36u * 36u + 35u, out);
    EXPECT_STREQ(out, "Z010000");
}

TEST_F(LaunchCodec, AWordEqualToTheOffsetEndsTheText) {
    char group[8];
    FormatBase36Group(PermuteBits32(kOffset, 1), group);   // decodes to the word 0
    // "ABCD" fills its word without a zero byte, so only the group in the middle can end the text
    // before "EFGH".
    std::string encoded = Enc("ABCD") + group + Enc("EFGH");
    EXPECT_STREQ(DecodeLaunchArg(encoded.c_str(), kOffset), "ABCD");
}

TEST_F(LaunchCodec, CommandLineGivesTheThreeFields) {
    LaunchFields f;
    ASSERT_TRUE(ParseLaunchCommandLine(Line("127.0.0.1", "5000", "4294967295"), kOffset, f));
    EXPECT_EQ(f.address, "127.0.0.1");
    EXPECT_EQ(f.port, 5000);
    EXPECT_EQ(f.ticket, 4294967295u);
    // A port of 0 is let through: the connection refuses it with its own message.
    ASSERT_TRUE(ParseLaunchCommandLine(Line("127.0.0.1", "0", "7"), kOffset, f));
    EXPECT_EQ(f.port, 0);
}

TEST_F(LaunchCodec, MalformedCommandLinesAreRefused) {
    struct Case { const char* name; std::string line; };
    const std::string good = Line("127.0.0.1", "5000", "1");
    // Each line is built to break the rule its name gives. The 48-character address takes 12
    // groups or 84 digits; with two slashes and two 7-digit fields the line is exactly 100
    // characters long.
    const Case cases[] = {
        {"11 characters", "ABCDEFG/A/B"},
        {"100 characters or more", Line(std::string(48, '1'), "5000", "1")},
        {"field not whole groups", good.substr(0, good.size() - 1)},
        {"lower-case digit", Line("127.0.0.1", "5000", "1").replace(0, 1, "a")},
        {"missing second slash", Enc("127.0.0.1") + "/" + Enc("5000") + Enc("1")},
        {"third field holds a slash", good + "/" + Enc("1")},
        {"address over 51 bytes", Line(std::string(52, 'h'), "1", "1")},
        {"port above 65535", Line("127.0.0.1", "65536", "1")},
        {"port not a number", Line("127.0.0.1", "50x", "1")},
        {"ticket not a u32", Line("127.0.0.1", "5000", "4294967296")},
        {"ticket empty", Enc("127.0.0.1") + "/" + Enc("5000") + "/"},
    };
    for (const auto& c : cases) {
        LaunchFields f;
        EXPECT_FALSE(ParseLaunchCommandLine(c.line, kOffset, f)) << c.name;
    }
    // The unaltered line still parses, so the refusals of the rows cut from it come from the
    // change made to it.
    LaunchFields f;
    EXPECT_TRUE(ParseLaunchCommandLine(good, kOffset, f));
}

TEST_F(LaunchCodec, SettingsGiveTheTablesAndOffset) {
    platform::settings::Clear();
    std::string perm;
    // Builds "31,30,...,0", the reversal of all 32 bits, so the first entry read back must be 31.
    for (int i = 0; i < 32; ++i) perm += (i ? "," : "") + std::to_string(31 - i);
    platform::settings::Set("launch.permutation", perm);
    platform::settings::Set("launch.offset", "0x10");
    LaunchCodecSettings s = LoadLaunchCodecSettings();
    EXPECT_EQ(s.forward[0], 31);
    EXPECT_EQ(s.offset, 0x10u);
    platform::settings::Set("launch.permutation", "1,1,2");   // no permutation: the default stays
    platform::settings::Set("launch.offset", "-5");
    s = LoadLaunchCodecSettings();
    EXPECT_EQ(s.forward, DefaultLaunchCodecSettings().forward);
    EXPECT_EQ(s.offset, DefaultLaunchCodecSettings().offset);
    // The settings outlive the test, so they are emptied to keep these values from later ones.
    platform::settings::Clear();
}

}  // namespace
