/*
 * Writes values to a registry kept in a file, reads them back and looks at what is left on disk.
 * The fixture gives the store a fresh path before a test touches it and removes the folder
 * afterwards. Reads and writes return 1 on success and 0 otherwise; a read takes the buffer's
 * capacity through its size argument and puts the stored byte count there.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/RegistryAccess.h"

namespace {

using platform::registryaccess::RegReadUserValue;
using platform::registryaccess::RegWriteUserValue;

class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test runs in its own process, side by side with the others: one folder each.
        dir = std::filesystem::temp_directory_path() /
              ("orven-reg-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        std::filesystem::remove_all(dir);
        // The folder "sub" is not created here, so the first write has to make the missing
        // directories itself.
        platform::registry::SetFilePath((dir / "sub" / "registry").string());
    }
    void TearDown() override {
        platform::registry::SetFilePath("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

constexpr const char* kPlayer = "SOFTWARE\\QELSTAR\\Orven\\PlayerData";

TEST_F(RegistryStore, MissingKeyOrValueLeavesTheBufferUntouched) {
    char buffer[8] = "keep";
    uint32_t size = sizeof buffer;
    EXPECT_EQ(RegReadUserValue(kPlayer, "LastPlayerName", REG_SZ, buffer, &size), 0);
    // The read above ran with no store at all. This write creates the key, so the next read covers
    // a missing value under a key that exists.
    uint32_t pos = 2;
    ASSERT_EQ(RegWriteUserValue(kPlayer, "LastPlayerPos", REG_DWORD, &pos, 4), 1);
    EXPECT_EQ(RegReadUserValue(kPlayer, "LastPlayerName", REG_SZ, buffer, &size), 0);
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(RegistryStore, ValuesReadBackWithTheirSizeWhateverTypeIsAsked) {
    uint32_t pos = 2;
    ASSERT_EQ(RegWriteUserValue(kPlayer, "LastPlayerPos", REG_DWORD, &pos, 4), 1);
    uint32_t got = 0, size = 4;
    // Stored as REG_DWORD and asked for as REG_SZ: the type does not filter the lookup, and the
    // four bytes come back unchanged.
    ASSERT_EQ(RegReadUserValue(kPlayer, "LastPlayerPos", REG_SZ, &got, &size), 1);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(size, 4u);
    // Key paths and value names compare without regard to case, as they did on the original platform.
    got = 0;
    // size still holds 4 from the read before, which serves as the capacity again.
    ASSERT_EQ(RegReadUserValue("software\\qelstar\\orven\\playerdata", "lastplayerpos", REG_DWORD, &got, &size), 1);
    EXPECT_EQ(got, 2u);
}

TEST_F(RegistryStore, StringStoredWithoutTerminatorGivesItsBytes) {
    const char name[] = "fourteen_bytes";   // 14 bytes, written without its NUL
    ASSERT_EQ(RegWriteUserValue(kPlayer, "LastPlayerName", REG_SZ, name, 14), 1);
    // The zeroed buffer supplies the terminator: the value fills bytes 0 to 13 and byte 14 stays
    // zero, so the string comparison below ends there.
    char buffer[16] = {};
    uint32_t size = sizeof buffer;
    ASSERT_EQ(RegReadUserValue(kPlayer, "LastPlayerName", REG_SZ, buffer, &size), 1);
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(std::string(buffer), "fourteen_bytes");
}

TEST_F(RegistryStore, ValueLargerThanTheBufferIsRefused) {
    // With its NUL this is 20 bytes against a buffer of 8. The read fails as a whole; it does not
    // hand over the first 8.
    const char name[] = "a name that is long";
    ASSERT_EQ(RegWriteUserValue(kPlayer, "LastPlayerName", REG_SZ, name, sizeof name), 1);
    char buffer[8] = "keep";
    uint32_t size = sizeof buffer;
    EXPECT_EQ(RegReadUserValue(kPlayer, "LastPlayerName", REG_SZ, buffer, &size), 0);
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(RegistryStore, WritesAreAtomicAndSurviveOddNames) {
    uint32_t v = 7000;
    ASSERT_EQ(RegWriteUserValue("SOFTWARE\\QELSTAR\\Config", "Sound Volume", REG_DWORD, &v, 4), 1);
    // Records are lines with tabs between fields, so a tab or newline inside a name must be
    // encoded to survive. The data starts with a zero byte, and the explicit length keeps that
    // from ending it.
    ASSERT_EQ(RegWriteUserValue("Odd\tKey\n%", "Name\twith%tab", REG_BINARY, "\0\1\2", 3), 1);
    for (const auto& e : std::filesystem::directory_iterator(dir / "sub"))
        EXPECT_EQ(e.path().filename(), "registry") << "a temporary file was left behind";
    // Preset to 9, so the check below passes only if the read reached the last byte.
    uint8_t bytes[3] = {9, 9, 9};
    uint32_t size = 3;
    ASSERT_EQ(RegReadUserValue("Odd\tKey\n%", "Name\twith%tab", REG_BINARY, bytes, &size), 1);
    EXPECT_EQ(bytes[2], 2);
    uint32_t got = 0;
    size = 4;
    ASSERT_EQ(RegReadUserValue("SOFTWARE\\QELSTAR\\Config", "Sound Volume", REG_DWORD, &got, &size), 1);
    EXPECT_EQ(got, 7000u);
}

TEST_F(RegistryStore, ADamagedStoreIsNeverOverwritten) {
    // Opening a file for output does not create its folder, so the test makes it before planting
    // the record.
    std::filesystem::create_directories(dir / "sub");
    { std::ofstream(dir / "sub" / "registry") << "V\tkey\tname\t4\tzz\n"; }
    uint32_t v = 1;
    // A store that cannot be parsed makes the write fail, and the planted line must still be there
    // afterwards.
    EXPECT_EQ(RegWriteUserValue(kPlayer, "LastPlayerPos", REG_DWORD, &v, 4), 0);
    std::ifstream in(dir / "sub" / "registry");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "V\tkey\tname\t4\tzz");
}

}  // namespace
