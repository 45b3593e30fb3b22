/*
 * Checks that game paths are looked up under a set root without regard to case, and that key=value
 * text becomes settings read with a default.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/Settings.h"

namespace {

TEST(GamePaths, ComponentsMatchWithoutRegardToCase) {
    auto root = std::filesystem::temp_directory_path() / ("orven-files-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Save" / "Table_Client");
    { std::ofstream(root / "Save" / "Table_Client" / "Item.TBL") << "abc"; }
    platform::files::SetRoot(root.string());
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(platform::files::ReadWholeFile("save\\table_client\\item.tbl", bytes));
    EXPECT_EQ(bytes.size(), 3u);
    EXPECT_TRUE(platform::files::ReadWholeFile("SAVE/TABLE_CLIENT/ITEM.TBL", bytes));
    // "save/../../etc/passwd" goes down one folder and up two, so it leaves the root although it
    // starts inside it.
    for (const char* p : {"..\\outside.txt", "save/../../etc/passwd", "/etc/passwd", "\\etc\\passwd", ""}) {
        EXPECT_TRUE(platform::files::Resolve(p).empty()) << p;
        EXPECT_FALSE(platform::files::ReadWholeFile(p, bytes)) << p;
    }
    EXPECT_FALSE(platform::files::ReadWholeFile("save", bytes));   // a folder is no file
    EXPECT_EQ(platform::files::DeleteFile("missing.exe"), platform::files::DeleteResult::kMissing);
    // The root outlives this test, so it is put back before its folder goes.
    platform::files::SetRoot(".");
    std::filesystem::remove_all(root);
}

TEST(ClientIni, KeysValuesAndComments) {
    platform::settings::Clear();
    // The bad lines must not stop windowed=1 after them; the spaces and \r around 0x20 are
    // dropped.
    platform::settings::LoadFromText("# comment\n launch.offset = 0x20 \r\nbroken line\n=novalue\nwindowed=1\n");
    EXPECT_EQ(platform::settings::GetInt("launch.offset", 0), 0x20);
    EXPECT_EQ(platform::settings::GetInt("windowed", 0), 1);
    EXPECT_EQ(platform::settings::Get("missing", "d"), "d");
    platform::settings::Set("n", "12x");
    // "12x" is no number as a whole, so the default 5 comes back, not 12.
    EXPECT_EQ(platform::settings::GetInt("n", 5), 5);
    platform::settings::Clear();
}

}  // namespace
