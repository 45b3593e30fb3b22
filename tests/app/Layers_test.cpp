#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/RowName.h"

// The rooms of the code from the ground up: the platform's modules, then the game's folders, each
// subfolder a room of its own. A file includes only headers of its own room and of rooms of a lower
// rank; rooms of one rank include neither each other. Only the platform includes the system's
// libraries.
namespace {

namespace fs = std::filesystem;

// One line a rank. A file of platform/ itself belongs to the module of its name; a file anywhere
// else to its folder.
const std::vector<std::vector<std::string>> kLayers = {
    {"platform/Surface"},
    // the raster room stands on surfaces alone
    {"platform/raster", "platform/System", "platform/ByteReader", "platform/Checksum", "platform/CodePage",
     "platform/Settings", "platform/ImageFile", "platform/InputMethod"},
    {"platform/Text", "platform/Files", "platform/FrameTime", "platform/Audio", "platform/MessageQueue"},
    // the window, the keys and the sockets post into the queue
    {"platform/Registry", "platform/Window", "platform/Input", "platform/Net"},
    // the pump drives them
    {"platform/RegistryAccess", "platform/MessagePump"},
    {"mpeg"},
    {"sound", "net"},
    {"gfx"},
    {"data", "input"},
    {"ui"},
    {"world"},
    {"effects/fx"},    // what the effect scripts draw with
    {"effects/ews"},   // the effect scripts
    {"effects"},       // their front end and the scene effects
    {"windows/base"},  // the boxes, the cursor and what the windows share
    {"windows/items"},
    {"windows/social"},
    {"windows"},       // the menu manager and the menu bar, which reach into every window
    {"scenes"},
    {"app"},
};

// The font cache is the text module's other half: it makes the fonts Text.h hands out, and Text.cpp
// lays text out with them.
const std::map<std::string, std::string> kModuleOf = {{"platform/FontCache", "platform/Text"}};

// The tools' rooms, ranked as the game's are: the loopback server answers from the base it shares
// with the sample's data, never from the sample's writers, nor they from it. Game headers stand
// outside these rooms.
const std::vector<std::vector<std::string>> kToolLayers = {
    {"tools/formats", "tools/samplebase"},
    {"tools/loopback", "tools/sampledata"},
    {"tools/sample"},   // the sample folder's registered writers
    {"tools"},          // the programs
};

using RankMap = std::map<std::string, int>;

RankMap RanksOf(const std::vector<std::vector<std::string>>& layers) {
    RankMap r;
    for (size_t i = 0; i < layers.size(); ++i)
        for (const std::string& room : layers[i]) r[room] = int(i);
    return r;
}

const RankMap& Ranks() {
    static const RankMap ranks = RanksOf(kLayers);
    return ranks;
}

const RankMap& ToolRanks() {
    static const RankMap ranks = RanksOf(kToolLayers);
    return ranks;
}

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// The room of a file or header named by its path from the top of the tree.
std::string RoomOf(const std::string& path) {
    const fs::path p(path);
    const std::string folder = p.parent_path().string();
    if (folder != "platform") return folder;
    const std::string module = "platform/" + p.stem().string();
    auto part = kModuleOf.find(module);
    return part == kModuleOf.end() ? module : part->second;
}

const int* RankOf(const std::string& room, const RankMap& ranks = Ranks()) {
    auto row = ranks.find(room);
    return row == ranks.end() ? nullptr : &row->second;
}

// Whether a file of the tree may include a header of the tree. A header outside every room (the
// standard library's, the tests') is not the rule's.
bool Allowed(const std::string& file, const std::string& header, const RankMap& ranks = Ranks()) {
    const std::string from = RoomOf(file), to = RoomOf(header);
    const int* toRank = RankOf(to, ranks);
    if (!toRank || from == to) return true;
    const int* fromRank = RankOf(from, ranks);
    return fromRank && *toRank < *fromRank;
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

// Every header and source under the top folders of the rooms, by its path from the top.
std::vector<std::string> TreeFiles(const RankMap& ranks = Ranks()) {
    std::set<std::string> tops;
    for (const auto& [room, rank] : ranks) tops.insert(TopFolder(room));
    std::vector<std::string> files;
    for (const std::string& top : tops) {
        const fs::path dir = fs::path(ORVEN_SOURCE_DIR) / top;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".h" || ext == ".cpp") files.push_back(fs::relative(entry.path(), ORVEN_SOURCE_DIR).string());
        }
    }
    return files;
}

// Every line of every file of the tree, with the file's path from the top.
using LineVisitor = std::function<void(const std::string& file, const std::string& line)>;
void ForEachLine(const LineVisitor& f, const RankMap& ranks = Ranks()) {
    for (const std::string& file : TreeFiles(ranks)) {
        std::ifstream in(fs::path(ORVEN_SOURCE_DIR) / file);
        std::string line;
        while (std::getline(in, line)) f(file, line);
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
        if (!RankOf(folder)) unranked.push_back(folder);
    EXPECT_FALSE(GameFolders().empty()) << "the build named no game folder";
    EXPECT_TRUE(unranked.empty()) << ::testing::PrintToString(unranked);
}

TEST(Layers, EveryPlatformFileHasARank) {
    std::vector<std::string> unranked;
    for (const std::string& file : TreeFiles())
        if (TopFolder(file) == "platform" && !RankOf(RoomOf(file))) unranked.push_back(file);
    EXPECT_TRUE(unranked.empty()) << ::testing::PrintToString(unranked);
}

struct IncludeCase {
    const char* name;
    const char* file;
    const char* header;
    bool allowed;
};

const IncludeCase kIncludeCases[] = {
    {"a surface knows no rasterizer", "platform/Surface.cpp", "platform/raster/RasterTypes.h", false},
    {"the rasterizer draws into surfaces", "platform/raster/Raster.h", "platform/Surface.h", true},
    {"the rasterizer stands on surfaces alone", "platform/raster/RasterPipeline.cpp", "platform/System.h", false},
    {"the rasterizer includes its own room", "platform/raster/RasterSpan.h", "platform/raster/RasterPipeline.h", true},
    {"the system services know no queue", "platform/System.cpp", "platform/MessageQueue.h", false},
    {"text includes its font half", "platform/Text.cpp", "platform/FontCache.h", true},
    {"the font half includes text", "platform/FontCache.h", "platform/Text.h", true},
    {"the queue posts for no window", "platform/MessageQueue.cpp", "platform/Window.h", false},
    {"the window posts into the queue", "platform/Window.h", "platform/MessageQueue.h", true},
    {"the keys and the sockets share a rank", "platform/Input.cpp", "platform/Net.h", false},
    {"the sockets know no pump", "platform/Net.cpp", "platform/MessagePump.h", false},
    {"the pump drives the sockets", "platform/MessagePump.cpp", "platform/Net.h", true},
    {"the platform includes no game header", "platform/MessagePump.cpp", "mpeg/MpegDecoder.h", false},
    {"the game stands on the platform", "gfx/CGraphicsDevice.cpp", "platform/raster/Raster.h", true},
    {"sound and the connection share a rank", "sound/CSoundManager.cpp", "net/CNetClient.h", false},
    {"a folder includes its own", "world/CWorldMap.cpp", "world/CWorldMap.h", true},
    {"the world starts no effect by include", "world/CCharacter.cpp", "effects/fx/CFxBatch.h", false},
    {"the effect pieces take no script class", "effects/fx/CFxBatch.cpp", "effects/ews/CEwsTextureRes.h", false},
    {"the scripts draw with the effect pieces", "effects/ews/CEwsModelRes.cpp", "effects/fx/CFxBatch.h", true},
    {"the scripts know no front end", "effects/ews/CEwsEffect.cpp", "effects/CHSEffectInstance.h", false},
    {"the front end runs the scripts", "effects/CHSEffectInstance.h", "effects/ews/CEwsEffect.h", true},
    {"the effects know no window", "effects/HSEffectMgr.cpp", "windows/base/CMenuBase.h", false},
    {"the boxes reach no item window", "windows/base/MSGBoxOkCencelText.cpp", "windows/items/CInventoryMenu.h", false},
    {"an item window opens a box", "windows/items/CInventoryMenu.cpp", "windows/base/MSGBoxOkCencelText.h", true},
    {"an item window reaches no social window", "windows/items/CNpcMenu.cpp", "windows/social/CGuildNameMenu.h", false},
    {"a social window reaches the item windows", "windows/social/CTradeMenu.cpp", "windows/items/CItemMenus.h", true},
    {"no window includes the menu manager", "windows/social/CChatWindow.cpp", "windows/CMenuManager.h", false},
    {"the menu manager owns every window", "windows/CMenuManager.h", "windows/social/CSocialMenus.h", true},
    {"the windows reach no scene", "windows/CMenuManager.cpp", "scenes/CGameScene.h", false},
    {"nothing includes the start-up", "scenes/CGameScene.cpp", "app/WinMain.h", false},
    {"a header outside the rooms is not the rule's", "scenes/CGameScene.cpp", "vector", true},
};

class Includes : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(Includes, AreAllowedOnlyDownward) {
    const IncludeCase& c = GetParam();
    EXPECT_EQ(Allowed(c.file, c.header), c.allowed) << c.file << " -> " << c.header;
}

INSTANTIATE_TEST_SUITE_P(Layers, Includes, ::testing::ValuesIn(kIncludeCases),
                         [](const auto& info) { return RowName(info.param.name); });

// The includes of the tree that climb, by the ranks given.
std::vector<std::string> UpwardIncludes(const RankMap& ranks) {
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<std::string> upward;
    ForEachLine([&](const std::string& file, const std::string& line) {
        std::smatch m;
        if (std::regex_search(line, m, include) && !Allowed(file, m[1].str(), ranks))
            upward.push_back(file + " -> " + m[1].str());
    }, ranks);
    return upward;
}

TEST(Layers, NoFileIncludesARoomAtOrAboveItsOwn) {
    const std::vector<std::string> upward = UpwardIncludes(Ranks());
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

const IncludeCase kToolIncludeCases[] = {
    {"the loopback server takes no sample writer", "tools/loopback/GameWorld.cpp", "tools/sampledata/SampleTables.h", false},
    {"the sample's data asks no loopback answer", "tools/sampledata/SampleTables.cpp", "tools/loopback/NpcShopAnswers.h", false},
    {"the loopback server answers from the base", "tools/loopback/GameWorld.h", "tools/samplebase/SampleCatalogue.h", true},
    {"the sample's data is made from the base", "tools/sampledata/SampleTables.cpp", "tools/samplebase/SampleNpcPages.h", true},
    {"the loopback server writes with the formats", "tools/loopback/ItemAnswers.cpp", "tools/formats/TableRecordWriter.h", true},
    {"the format writers know no sample", "tools/formats/CurseListWriter.h", "tools/samplebase/SampleCodePage.h", false},
    {"a registered writer uses the sample's data", "tools/sample/Maps.cpp", "tools/sampledata/SampleMaps.h", true},
    {"the programs run the loopback server", "tools/loopback-server.cpp", "tools/loopback/LoopbackServer.h", true},
    {"a game header is not the tools' rule", "tools/loopback/GameWorld.cpp", "world/CharacterRecord.h", true},
};

class ToolIncludes : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(ToolIncludes, AreAllowedOnlyDownward) {
    const IncludeCase& c = GetParam();
    EXPECT_EQ(Allowed(c.file, c.header, ToolRanks()), c.allowed) << c.file << " -> " << c.header;
}

INSTANTIATE_TEST_SUITE_P(Layers, ToolIncludes, ::testing::ValuesIn(kToolIncludeCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(Layers, NoToolIncludesARoomAtOrAboveItsOwn) {
    const std::vector<std::string> upward = UpwardIncludes(ToolRanks());
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

// The named namespaces a source opens at file level (comments and literals passed over), in order.
std::vector<std::string> FileLevelNamespaces(const std::string& text) {
    std::vector<std::string> names;
    static const std::regex opening(R"re(^namespace\s+([\w:]+)\s*\{)re");
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '"' || c == '\'') {
            while (++i < text.size() && text[i] != c)
                if (text[i] == '\\') ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (depth == 0 && c == 'n' && (i == 0 || !(std::isalnum(uint8_t(text[i - 1])) || text[i - 1] == '_'))) {
            std::smatch m;
            const std::string rest = text.substr(i, text.find('{', i) - i + 1);
            if (std::regex_search(rest, m, opening)) names.push_back(m[1].str());
        }
    }
    return names;
}

struct NamespaceCase {
    const char* name;
    const char* text;
    std::vector<std::string> opened;
};

const NamespaceCase kNamespaceCases[] = {
    {"a nested namespace is not the file's", "namespace platform::raster {\nnamespace span {\n}\n}", {"platform::raster"}},
    {"one opened after another closed", "namespace a {\n}\nnamespace b {\n}", {"a", "b"}},
    {"an anonymous namespace has no name", "namespace {\n}", {}},
    {"a brace in a comment or a literal", "// {\nchar c = '{'; const char* s = \"}\";\nnamespace net {\n}", {"net"}},
    {"an alias opens nothing", "namespace fs = std::filesystem;", {}},
};

class PlatformNamespaces : public ::testing::TestWithParam<NamespaceCase> {};

TEST_P(PlatformNamespaces, AreFoundAtFileLevel) {
    EXPECT_EQ(FileLevelNamespaces(GetParam().text), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Layers, PlatformNamespaces, ::testing::ValuesIn(kNamespaceCases),
                         [](const auto& info) { return RowName(info.param.name); });

// The platform's namespaces are named from platform:: (platform::net in platform/Net.h), so that
// none reads as a game folder's: net::Send would send the reader to net/.
TEST(Layers, EveryPlatformNamespaceIsPlatforms) {
    std::vector<std::string> outside;
    for (const std::string& file : TreeFiles()) {
        if (TopFolder(file) != "platform") continue;
        std::ifstream in(fs::path(ORVEN_SOURCE_DIR) / file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& name : FileLevelNamespaces(text))
            if (name != "platform" && name.rfind("platform::", 0) != 0) outside.push_back(file + ": " + name);
    }
    EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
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
    ForEachLine([&](const std::string& file, const std::string& line) {
        if (TopFolder(file) == "platform") return;
        const std::string header = IncludedHeader(line);
        if (!header.empty() && IsSystemLibraryHeader(header)) found.push_back(file + " -> " + header);
    });
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
