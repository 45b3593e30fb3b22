#include "app/LaunchArgs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kOffset = 0x5A3C96E1u;

TEST(LaunchArgs, RoundTripsTextsOfEveryLength) {
    SetLaunchCodecTables(DefaultLaunchCodecSettings().forward);
    const char* texts[] = {"", "1", "1234", "12345", "127.0.0.1", "255.255.255.255", "login.example.test"};
    for (const char* t : texts) {
        std::string encoded = EncodeLaunchArg(t, kOffset);
        EXPECT_EQ(encoded.size(), (std::string(t).size() + 3) / 4 * 7) << t;
        EXPECT_STREQ(DecodeLaunchArg(encoded.c_str(), kOffset), t) << t;
    }
}

}  // namespace
