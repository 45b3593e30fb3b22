#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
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
// rank, each header as the compiler finds it; rooms of one rank include neither each other, and a
// header of the tree in a room without a rank (the tests', for one) is refused. Only the platform
// includes the system's libraries.
namespace {

namespace fs = std::filesystem;

// One line a rank. A file of platform/ itself belongs to the module of its name; a file anywhere
// else to its folder.
const std::vector<std::vector<std::string>> kLayers = {
    {"platform/Surface"},
    // the raster room stands on surfaces alone
    {"platform/raster", "platform/System", "platform/ByteReader", "platform/Checksum", "platform/CodePage",
     "platform/Settings", "platform/ImageFile", "platform/InputMethod", "platform/ByteWriter"},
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
// with the sample's data, never from the sample's writers, nor they from it. The tools stand on the
// game's rooms, all of them but where a ceiling below says otherwise.
const std::vector<std::vector<std::string>> kToolLayers = {
    {"tools/formats", "tools/samplebase"},
    {"tools/loopback", "tools/sampledata"},
    {"tools/sample"},   // the sample folder's registered writers
    {"tools"},          // the programs
};

// The loopback server answers as a server would, from the game's records: it and the base it stands
// on reach the game's rooms below the windows alone, so that no window's own rule answers the client
// that runs it.
const std::map<std::string, std::string> kToolCeilings = {{"tools/loopback", "windows/base"},
                                                          {"tools/samplebase", "windows/base"}};
// Headers below a tools room's ceiling that it still may not include. The loopback server keeps its
// own packet numbers and works out the prices, the bag rules and the derived maxima itself, so that a
// client that gets a name or a rule wrong is answered otherwise instead of agreeing with itself.
const std::map<std::string, std::set<std::string>> kToolRefusals = {
    {"tools/loopback", {"net/PacketTypes.h", "data/ItemPrices.h", "world/ItemRules.h", "world/DerivedStats.h"}}};

// The top folders around the code: the tests, the benchmarks, the fuzz targets and the scripts may
// include anything, and no file of the game, the platform or the tools includes them (their rooms
// have no rank).
const std::set<std::string> kAroundTheCode = {"tests", "bench", "fuzz", "scripts"};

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

// Whether a top folder holds code of the game, the platform or the tools: not the folders around
// it, nor a build tree.
bool IsCodeTop(const std::string& top) {
    return !top.empty() && !kAroundTheCode.count(top) && top.rfind("build", 0) != 0 && top[0] != '.';
}

// The room of a file or header named by its path from the top of the tree.
std::string RoomOf(const std::string& path) {
    const fs::path p(path);
    const std::string folder = p.parent_path().string();
    if (folder != "platform") return folder;
    const std::string module = "platform/" + p.stem().string();
    auto part = kModuleOf.find(module);
    return part == kModuleOf.end() ? module : part->second;
}

// The rank of a room of the tree: a tools room among the tools', any other among the game's.
const int* RankOf(const std::string& room) {
    const RankMap& ranks = TopFolder(room) == "tools" ? ToolRanks() : Ranks();
    auto row = ranks.find(room);
    return row == ranks.end() ? nullptr : &row->second;
}

// Whether a file of the tree may include a header of the tree, both named from the top; "" is a
// header outside the tree (the system's, the libraries'), which is not the rule's. A file of the
// tests, the benchmarks or the fuzz targets may include anything.
bool Allowed(const std::string& file, const std::string& header) {
    if (header.empty() || !IsCodeTop(TopFolder(file))) return true;
    const std::string from = RoomOf(file), to = RoomOf(header);
    const int* toRank = RankOf(to);
    if (!toRank) return false;
    if (from == to) return true;
    const bool fromTools = TopFolder(file) == "tools", toTools = TopFolder(header) == "tools";
    if (toTools && !fromTools) return false;   // the game and the platform know no tool
    if (fromTools && !toTools) {                // the tools stand on the game, some on its lower rooms
        auto refused = kToolRefusals.find(from);
        if (refused != kToolRefusals.end() && refused->second.count(header)) return false;
        auto ceiling = kToolCeilings.find(from);
        return ceiling == kToolCeilings.end() || *toRank < *RankOf(ceiling->second);
    }
    const int* fromRank = RankOf(from);
    return fromRank && *toRank < *fromRank;
}

// The rooms without a rank among files of the tree.
std::set<std::string> RoomsWithoutRank(const std::vector<std::string>& files) {
    std::set<std::string> unranked;
    for (const std::string& file : files)
        if (IsCodeTop(TopFolder(file)) && !RankOf(RoomOf(file))) unranked.insert(RoomOf(file));
    return unranked;
}

// Every header and source of the game, the platform and the tools, by its path from the top.
std::vector<std::string> CodeFiles() {
    std::vector<std::string> files;
    const fs::path root = ORVEN_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it.depth() == 0 && it->is_directory() &&
            (!IsCodeTop(it->path().filename().string()) || fs::exists(it->path() / "CMakeCache.txt"))) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> CodeFilesIn(const std::function<bool(const std::string& top)>& wanted) {
    std::vector<std::string> files;
    for (const std::string& file : CodeFiles())
        if (wanted(TopFolder(file))) files.push_back(file);
    return files;
}

bool IsGameTop(const std::string& top) { return top != "platform" && top != "tools"; }

// Every line of the files given, with the file's path from the top.
using LineVisitor = std::function<void(const std::string& file, const std::string& line)>;
void ForEachLine(const std::vector<std::string>& files, const LineVisitor& f) {
    for (const std::string& file : files) {
        std::ifstream in(fs::path(ORVEN_SOURCE_DIR) / file);
        std::string line;
        while (std::getline(in, line)) f(file, line);
    }
}

// An include as written: the name between its quotes or brackets (or FreeType's macro), and
// whether it was quoted. An empty name for any other line.
struct Include {
    std::string name;
    bool quoted = false;
};

Include IncludeOf(const std::string& line) {
    static const std::regex include(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>|(FT_\w+)))re");
    std::smatch m;
    if (line.find('#') == std::string::npos || !std::regex_search(line, m, include)) return {};
    if (m[1].matched) return {m[1].str(), true};
    return {m[2].matched ? m[2].str() : m[3].str(), false};
}

// The header an include line names (FreeType's macros included), or "" for any other line.
std::string IncludedHeader(const std::string& line) { return IncludeOf(line).name; }

// SDL, X11, ibus (and its glib), FreeType, fontconfig, iconv and the POSIX headers; not the C and C++
// standard headers, which every folder may use.
bool IsSystemLibraryHeader(const std::string& header) {
    static const std::regex library(
        R"re((SDL2?/.+|SDL\w*\.h|X11/.+|ibus.*|glib.*|gio/.+|ft2build\.h|freetype2?/.+|FT_\w+|fontconfig/.+|iconv\.h|)re"
        R"re(unistd\.h|sys/.+|pthread\.h|poll\.h|netinet/.+|arpa/.+|dlfcn\.h|signal\.h))re");
    return std::regex_match(header, library);
}

// The header the compiler opens for an include of a file, named from the top of the tree: a quoted
// one is looked for in the file's own folder first, then every include is looked for along the
// include paths (tests/ then the top for the tests, the top for the rest), ".." taken away. "" for
// a header found nowhere in the tree.
using TreeHolds = std::function<bool(const std::string& path)>;
std::string Resolve(const std::string& file, const Include& include, const TreeHolds& holds) {
    if (include.name.empty()) return "";
    std::vector<fs::path> folders;
    if (include.quoted) folders.push_back(fs::path(file).parent_path());
    if (TopFolder(file) == "tests") folders.push_back("tests");
    folders.push_back("");
    for (const fs::path& folder : folders) {
        const fs::path path = (folder / include.name).lexically_normal();
        if (path.empty() || path.is_absolute() || *path.begin() == "..") continue;
        if (holds(path.generic_string())) return path.generic_string();
    }
    return "";
}

bool SourceTreeHolds(const std::string& path) { return fs::is_regular_file(fs::path(ORVEN_SOURCE_DIR) / path); }

struct ResolveCase {
    const char* name;
    const char* file;
    const char* line;
    std::set<std::string> tree;   // the files the tree holds
    const char* header;           // "" outside the tree
};

const ResolveCase kResolveCases[] = {
    {"a quoted include is looked for beside its file first", "windows/items/CNpcMenu.cpp",
     "#include \"CItemMenus.h\"", {"windows/items/CItemMenus.h", "CItemMenus.h"}, "windows/items/CItemMenus.h"},
    {"then from the top", "windows/items/CNpcMenu.cpp", "#include \"world/CWorldMap.h\"",
     {"world/CWorldMap.h"}, "world/CWorldMap.h"},
    {"angle brackets pass the file's folder by", "windows/items/CNpcMenu.cpp", "#include <CItemMenus.h>",
     {"windows/items/CItemMenus.h", "CItemMenus.h"}, "CItemMenus.h"},
    {"angle brackets find nothing only beside the file", "windows/items/CNpcMenu.cpp", "#include <CItemMenus.h>",
     {"windows/items/CItemMenus.h"}, ""},
    {"angle brackets search from the top", "windows/items/CNpcMenu.cpp", "#include <windows/CMenuManager.h>",
     {"windows/CMenuManager.h"}, "windows/CMenuManager.h"},
    {"a climb out of the file's folder is taken away", "windows/items/CNpcMenu.cpp",
     "#include \"../CMenuManager.h\"", {"windows/CMenuManager.h"}, "windows/CMenuManager.h"},
    {"a climb inside the path is taken away", "scenes/CGameScene.cpp", "#include \"windows/../world/CWorldMap.h\"",
     {"world/CWorldMap.h"}, "world/CWorldMap.h"},
    {"a climb above the top leaves the tree", "world/CWorldMap.cpp", "#include \"../../world/CWorldMap.h\"",
     {"world/CWorldMap.h", "../world/CWorldMap.h"}, ""},
    {"the tests search tests/ before the top", "tests/app/Layers_test.cpp", "#include <support/RowName.h>",
     {"tests/support/RowName.h", "support/RowName.h"}, "tests/support/RowName.h"},
    {"the game does not search tests/", "world/CWorldMap.cpp", "#include \"support/RowName.h\"",
     {"tests/support/RowName.h"}, ""},
    {"a header found nowhere is outside the tree", "platform/Net.cpp", "#include <sys/socket.h>", {}, ""},
    {"FreeType's macro is outside the tree", "platform/FontCache.cpp", "#include FT_FREETYPE_H", {}, ""},
    {"no space before the name", "scenes/CGameScene.cpp", "#include\"world/CWorldMap.h\"",
     {"world/CWorldMap.h"}, "world/CWorldMap.h"},
    {"spaces around the hash", "scenes/CGameScene.cpp", "  #  include <world/CWorldMap.h>",
     {"world/CWorldMap.h"}, "world/CWorldMap.h"},
    {"an include in a comment is none", "scenes/CGameScene.cpp", "// #include \"world/CWorldMap.h\"",
     {"world/CWorldMap.h"}, ""},
};

class Resolving : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolving, FindsTheHeaderTheCompilerOpens) {
    const ResolveCase& c = GetParam();
    const auto holds = [&](const std::string& path) { return c.tree.count(path) != 0; };
    EXPECT_EQ(Resolve(c.file, IncludeOf(c.line), holds), c.header) << c.file << ": " << c.line;
}

INSTANTIATE_TEST_SUITE_P(Layers, Resolving, ::testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return RowName(info.param.name); });

struct UnrankedCase {
    const char* name;
    std::vector<std::string> files;
    std::set<std::string> unranked;
};

const UnrankedCase kUnrankedCases[] = {
    {"a folder of headers alone needs a rank", {"world/CWorldMap.h", "world/pieces/Piece.h"}, {"world/pieces"}},
    {"a new platform module needs a rank", {"platform/Joystick.h", "platform/Net.h"}, {"platform/Joystick"}},
    {"the font half is the text module's", {"platform/FontCache.cpp"}, {}},
    {"a new tools room needs a rank", {"tools/replay/Replay.h", "tools/loopback/GameWorld.h"}, {"tools/replay"}},
    {"a file at the top needs a rank", {"Orven.h"}, {""}},
    {"the folders around the code need none", {"tests/world/Helpers.h", "bench/Scene.h", "fuzz/Harness.h"}, {}},
    {"a build tree needs none", {"build-test/CMakeFiles/Check.cpp"}, {}},
};

class Rooms : public ::testing::TestWithParam<UnrankedCase> {};

TEST_P(Rooms, WithoutARankAreFound) { EXPECT_EQ(RoomsWithoutRank(GetParam().files), GetParam().unranked); }

INSTANTIATE_TEST_SUITE_P(Layers, Rooms, ::testing::ValuesIn(kUnrankedCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(Layers, EveryGameFolderHasARank) {
    const std::vector<std::string> files = CodeFilesIn(IsGameTop);
    EXPECT_FALSE(files.empty()) << "no game file found";
    EXPECT_TRUE(RoomsWithoutRank(files).empty()) << ::testing::PrintToString(RoomsWithoutRank(files));
}

TEST(Layers, EveryPlatformFileHasARank) {
    const std::vector<std::string> files = CodeFilesIn([](const std::string& top) { return top == "platform"; });
    EXPECT_TRUE(RoomsWithoutRank(files).empty()) << ::testing::PrintToString(RoomsWithoutRank(files));
}

TEST(Layers, EveryToolsFolderHasARank) {
    const std::vector<std::string> files = CodeFilesIn([](const std::string& top) { return top == "tools"; });
    EXPECT_TRUE(RoomsWithoutRank(files).empty()) << ::testing::PrintToString(RoomsWithoutRank(files));
}

// A row's header as its file includes it: a path alone is a quoted include from the top, anything
// else the whole line.
std::string IncludeLine(const char* header) {
    return std::strchr(header, '#') ? header : "#include \"" + std::string(header) + "\"";
}

// The tree a row is judged in: the source tree, and a header of a folder that does not exist, so
// that a room without a rank can be named.
bool RowTreeHolds(const std::string& path) { return path == "world/pieces/Piece.h" || SourceTreeHolds(path); }

struct IncludeCase {
    const char* name;
    const char* file;
    const char* header;
    bool allowed;
};

bool RowAllowed(const IncludeCase& c) {
    return Allowed(c.file, Resolve(c.file, IncludeOf(IncludeLine(c.header)), RowTreeHolds));
}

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
    {"the platform includes no game header", "platform/MessagePump.cpp", "mpeg/AudioDecoder.h", false},
    {"the game stands on the platform", "gfx/CGraphicsDevice.cpp", "platform/raster/Raster.h", true},
    {"sound and the connection share a rank", "sound/CSoundManager.cpp", "net/CNetClient.h", false},
    {"a folder includes its own", "world/CWorldMap.cpp", "world/CWorldMap.h", true},
    {"the shop prices know no character", "data/ItemPrices.cpp", "world/CharacterRecord.h", false},
    {"the world starts no effect by include", "world/CCharacter.cpp", "effects/fx/CFxBatch.h", false},
    {"the bag rules reach no window", "world/ItemRules.cpp", "windows/base/CGameSceneLink.h", false},
    {"a window applies the bag rules", "windows/items/CInventoryMenu.h", "world/ItemRules.h", true},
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
    {"a climb out of the folder reaches no manager", "windows/items/CNpcMenu.cpp", "#include \"../CMenuManager.h\"", false},
    {"a climb over to the boxes is the boxes' room", "windows/items/CInventoryMenu.cpp",
     "#include \"../base/MSGBoxOkCencelText.h\"", true},
    {"angle brackets reach no manager", "windows/social/CChatWindow.cpp", "#include <windows/CMenuManager.h>", false},
    {"no space before the name reaches no manager", "windows/social/CChatWindow.cpp",
     "#include\"windows/CMenuManager.h\"", false},
    {"spaces after the hash reach no manager", "windows/social/CChatWindow.cpp",
     "#  include \"windows/CMenuManager.h\"", false},
    {"the game includes no tool", "world/CWorldMap.cpp", "tools/formats/MapFileWriter.h", false},
    {"the start-up includes no tool", "app/WinMain.cpp", "tools/loopback/LoopbackServer.h", false},
    {"the platform includes no tool", "platform/Files.cpp", "tools/samplebase/SampleCodePage.h", false},
    {"the game includes no test", "scenes/CGameScene.cpp", "tests/support/RowName.h", false},
    {"the platform includes no test", "platform/Net.cpp", "tests/support/RowName.h", false},
    {"the game includes no benchmark", "gfx/CGraphicsDevice.cpp", "bench/RasterScene.h", false},
    {"the game includes no fuzz target", "windows/CMenuManager.cpp", "fuzz/FuzzWindowsSetup.h", false},
    {"a room without a rank is refused", "world/CWorldMap.cpp", "world/pieces/Piece.h", false},
    {"a room without a rank is refused to itself", "world/pieces/Piece.cpp", "world/pieces/Piece.h", false},
    {"a system header is outside the tree", "platform/Net.cpp", "#include <sys/socket.h>", true},
    {"a test includes what it tests", "tests/windows/CMenuBar_test.cpp", "windows/CMenuManager.h", true},
};

class Includes : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(Includes, AreAllowedOnlyDownward) {
    const IncludeCase& c = GetParam();
    EXPECT_EQ(RowAllowed(c), c.allowed) << c.file << " -> " << c.header;
}

INSTANTIATE_TEST_SUITE_P(Layers, Includes, ::testing::ValuesIn(kIncludeCases),
                         [](const auto& info) { return RowName(info.param.name); });

// The includes of the files given that the rule refuses, each with the header the compiler opens.
std::vector<std::string> RefusedIncludes(const std::vector<std::string>& files) {
    std::vector<std::string> refused;
    ForEachLine(files, [&](const std::string& file, const std::string& line) {
        const std::string header = Resolve(file, IncludeOf(line), SourceTreeHolds);
        if (!Allowed(file, header)) refused.push_back(file + " -> " + header);
    });
    return refused;
}

TEST(Layers, NoFileIncludesARoomAtOrAboveItsOwn) {
    const std::vector<std::string> upward =
        RefusedIncludes(CodeFilesIn([](const std::string& top) { return top != "tools"; }));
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
    {"the loopback server stands on the game's records", "tools/loopback/GameWorld.cpp", "world/CharacterRecord.h", true},
    {"the loopback server keeps its own packet numbers", "tools/loopback/GameResponder.cpp", "net/PacketTypes.h", false},
    {"the loopback server is refused the packet names, not their room", "tools/loopback/GameResponder.cpp",
     "net/CNetClient.h", true},
    {"the loopback server prices without the shop window", "tools/loopback/NpcShopAnswers.cpp",
     "windows/items/CNpcMenu.h", false},
    {"the loopback server names guilds without their window", "tools/loopback/GuildAnswers.cpp",
     "windows/social/CGuildNameMenu.h", false},
    {"the loopback server stands on nothing of the windows", "tools/loopback/GameWorld.cpp",
     "windows/base/CMenuBase.h", false},
    {"the loopback server reaches a window by angle brackets neither", "tools/loopback/NpcShopAnswers.cpp",
     "#include <windows/items/CNpcMenu.h>", false},
    {"the loopback server prices without the client's prices", "tools/loopback/NpcShopAnswers.cpp",
     "data/ItemPrices.h", false},
    {"the loopback server keeps the bag without the client's bag rules", "tools/loopback/ItemAnswers.cpp",
     "world/ItemRules.h", false},
    {"the loopback server derives the maxima without the client's rule", "tools/loopback/LoginResponder.cpp",
     "world/DerivedStats.h", false},
    {"the base the loopback server shares stands on nothing of the windows", "tools/samplebase/SampleNpcPages.cpp",
     "windows/items/CNpcMenu.h", false},
    {"the sample's data is laid out for the windows", "tools/sampledata/SampleTables.cpp",
     "windows/items/CNpcMenu.h", true},
    {"the sample's writers lay out the windows", "tools/sample/InventoryMenu.cpp", "windows/items/CInventoryMenu.h", true},
    {"the programs start the client", "tools/launch-encode.cpp", "app/LaunchArgs.h", true},
    {"a climb over to the base is the base's room", "tools/loopback/GameWorld.cpp",
     "#include \"../samplebase/SampleCatalogue.h\"", true},
    {"a climb over to the sample's data is refused", "tools/loopback/GameWorld.cpp",
     "#include \"../sampledata/SampleTables.h\"", false},
    {"the tools include no test", "tools/loopback/GameWorld.cpp", "tests/support/RowName.h", false},
    {"the tools include no benchmark", "tools/sampledata/SampleMaps.cpp", "bench/RasterScene.h", false},
    {"the tools include no fuzz target", "tools/formats/BmpWriter.cpp", "fuzz/FuzzWindowsSetup.h", false},
    {"the tools include no room without a rank", "tools/sample/Maps.cpp", "world/pieces/Piece.h", false},
};

INSTANTIATE_TEST_SUITE_P(ToolLayers, Includes, ::testing::ValuesIn(kToolIncludeCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(Layers, NoToolIncludesARoomAtOrAboveItsOwn) {
    const std::vector<std::string> upward = RefusedIncludes(CodeFilesIn([](const std::string& top) { return top == "tools"; }));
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
    for (const std::string& file : CodeFilesIn([](const std::string& top) { return top == "platform"; })) {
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
    ForEachLine(CodeFilesIn(IsGameTop), [&](const std::string& file, const std::string& line) {
        const std::string header = IncludedHeader(line);
        if (!header.empty() && IsSystemLibraryHeader(header)) found.push_back(file + " -> " + header);
    });
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
