#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/RowName.h"

// The game folders from the ground up: a folder includes only folders of a lower rank and its own.
// Folders of one rank (sound and net, data and input) include neither each other. Only the platform
// layer includes the system's libraries.
namespace {

namespace fs = std::filesystem;

// A subfolder ranks with its folder and belongs to it: they may include each other.
const std::map<std::string, int> kRank = {
    {"platform", 0}, {"mpeg", 1},  {"sound", 2},   {"net", 2},           {"gfx", 3},
    {"data", 4},     {"input", 4}, {"ui", 5},      {"world", 6},         {"effects", 7},
    {"effects/ews", 7},            {"windows", 8}, {"windows/items", 8}, {"windows/social", 8},
    {"scenes", 9},   {"app", 10},
};

std::string TopFolder(const std::string& folder) { return folder.substr(0, folder.find('/')); }

// The row of a folder: its own, else its top folder's (the platform's own subfolders), else none.
const int* RankOf(const std::string& folder) {
    auto row = kRank.find(folder);
    if (row == kRank.end()) row = kRank.find(TopFolder(folder));
    return row == kRank.end() ? nullptr : &row->second;
}

// Every folder the build takes game sources from, as CMakeLists.txt reads them from the tree.
std::vector<std::string> GameFolders() {
    std::vector<std::string> folders;
    std::string list = ORVEN_GAME_DIRS;
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// Every line of every header and source under the ranked top folders, with the file's path from the
// top and its folder.
using LineVisitor = std::function<void(const std::string& file, const std::string& folder, const std::string& line)>;
void ForEachLine(const LineVisitor& f) {
    for (const auto& [top, rank] : kRank) {
        if (top.find('/') != std::string::npos) continue;   // walked with its top folder
        fs::path dir = fs::path(ORVEN_SOURCE_DIR) / top;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const fs::path relative = fs::relative(entry.path(), ORVEN_SOURCE_DIR);
            const std::string file = relative.string(), folder = relative.parent_path().string();
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) f(file, folder, line);
        }
    }
}

// The header an include line names (FreeType's macros included), or "" for any other line.
std::string IncludedHeader(const std::string& line) {
    static const std::regex include(R"re(^\s*#\s*include\s*(?:[<"]([^>"]+)[>"]|(FT_\w+)))re");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return "";
    return m[1].matched ? m[1].str() : m[2].str();
}

// SDL, X11, ibus (and its glib), FreeType, fontconfig, iconv and the POSIX headers; not the C and C++
// standard headers, which every folder may use.
bool IsSystemLibraryHeader(const std::string& header) {
    static const std::regex library(
        R"re((SDL2?/.+|SDL\w*\.h|X11/.+|ibus.*|glib.*|gio/.+|ft2build\.h|freetype2?/.+|FT_\w+|fontconfig/.+|iconv\.h|)re"
        R"re(unistd\.h|sys/.+|pthread\.h|poll\.h|netinet/.+|arpa/.+|dlfcn\.h|signal\.h))re");
    return std::regex_match(header, library);
}

TEST(Layers, EveryGameFolderHasARank) {
    std::vector<std::string> unranked;
    for (const std::string& folder : GameFolders())
        if (!kRank.count(folder)) unranked.push_back(folder);
    EXPECT_FALSE(GameFolders().empty()) << "the build named no game folder";
    EXPECT_TRUE(unranked.empty()) << ::testing::PrintToString(unranked);
}

TEST(Layers, NoFolderIncludesAFolderAtOrAboveIt) {
    const std::regex include(R"re(#include\s+"((?:[a-z]+/)+)[^/"]+")re");
    std::vector<std::string> upward;
    ForEachLine([&](const std::string& file, const std::string& folder, const std::string& line) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) return;
        std::string target = m[1].str();
        target.pop_back();   // the last slash
        const int* targetRank = RankOf(target);
        if (!targetRank || TopFolder(target) == TopFolder(folder)) return;
        if (*targetRank >= *RankOf(folder)) upward.push_back(file + " -> " + target);
    });
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

struct HeaderCase {
    const char* name;
    const char* line;
    bool library;
};

const HeaderCase kHeaderCases[] = {
    {"SDL through its folder", "#include <SDL2/SDL.h>", true},
    {"SDL by its bare name", "#include <SDL.h>", true},
    {"SDL_image by its bare name", "#include <SDL_image.h>", true},
    {"an X11 header", "#include <X11/Xlib.h>", true},
    {"ibus", "#include <ibus.h>", true},
    {"FreeType's entry header", "#include <ft2build.h>", true},
    {"FreeType by its macro", "#include FT_FREETYPE_H", true},
    {"fontconfig", "#include <fontconfig/fontconfig.h>", true},
    {"iconv", "#include <iconv.h>", true},
    {"POSIX unistd", "#include <unistd.h>", true},
    {"a sys/ header", "#include <sys/socket.h>", true},
    {"POSIX threads", "#include <pthread.h>", true},
    {"poll", "#include <poll.h>", true},
    {"a netinet/ header", "#include <netinet/in.h>", true},
    {"an arpa/ header", "#include <arpa/inet.h>", true},
    {"the loader", "#include <dlfcn.h>", true},
    {"C signals", "#include <signal.h>", true},
    {"a system header in quotes", "#include \"unistd.h\"", true},
    {"a spaced directive", "  #  include   <sys/stat.h>", true},
    {"C++ signals are standard", "#include <csignal>", false},
    {"C++ threads are standard", "#include <thread>", false},
    {"C's standard library through C++", "#include <cstdio>", false},
    {"our own platform header", "#include \"platform/Input.h\"", false},
    {"a header named in a comment", "// the layer wraps <unistd.h>", false},
};

class SystemHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SystemHeaders, AreTold) {
    const HeaderCase& c = GetParam();
    EXPECT_EQ(IsSystemLibraryHeader(IncludedHeader(c.line)), c.library) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Layers, SystemHeaders, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(Layers, NoGameFolderIncludesASystemLibrary) {
    std::vector<std::string> found;
    ForEachLine([&](const std::string& file, const std::string& folder, const std::string& line) {
        if (TopFolder(folder) == "platform") return;
        const std::string header = IncludedHeader(line);
        if (!header.empty() && IsSystemLibraryHeader(header)) found.push_back(file + " -> " + header);
    });
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
