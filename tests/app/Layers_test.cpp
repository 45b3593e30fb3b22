#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

// The game folders from the ground up: a folder includes only folders of a lower rank and its own.
// Folders of one rank (sound and net, data and input) include neither each other.
namespace {

const std::map<std::string, int> kRank = {
    {"platform", 0}, {"mpeg", 1}, {"sound", 2}, {"net", 2},   {"gfx", 3},     {"data", 4},   {"input", 4},
    {"ui", 5},       {"world", 6}, {"effects", 7}, {"windows", 8}, {"scenes", 9}, {"app", 10},
};

TEST(Layers, NoFolderIncludesAFolderAtOrAboveIt) {
    namespace fs = std::filesystem;
    const std::regex include(R"re(#include\s+"([a-z]+)/)re");
    std::vector<std::string> upward;
    for (const auto& [folder, rank] : kRank) {
        fs::path dir = fs::path(ORVEN_SOURCE_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                auto target = kRank.find(m[1].str());
                if (target == kRank.end() || target->first == folder) continue;
                if (target->second >= rank)
                    upward.push_back(fs::relative(entry.path(), ORVEN_SOURCE_DIR).string() + " -> " + target->first);
            }
        }
    }
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

}  // namespace
