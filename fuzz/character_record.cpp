// The character record and the look built from it over the sample tables: the first 1944 bytes are
// the record (written back byte for byte), each byte after it a part number handed to ChangePart.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "tools/lib/SampleData.h"
#include "world/CCharacter.h"

namespace {

// The sample folder in a folder of its own, written once and removed at exit.
struct SampleWorld {
    SampleWorld() {
        folder = std::filesystem::temp_directory_path() /
                 ("orven-character-record-" + std::to_string(std::random_device{}()));
        sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});
        device.Init(1, nullptr, 640, 480);
        if (!WriteSampleData(folder.string())) __builtin_trap();
        files::SetRoot(folder.string());
        if (!TableMgr.LoadAll()) __builtin_trap();
        BuildColorTables("etc\\pal.kxb");
        LoadCharacterTextureArchives();
    }
    ~SampleWorld() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    CGraphicsDevice device;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SampleWorld world;
    ByteReader in(data, size);
    CharacterRecord record = CharacterRecord::Parse(in);
    if (!in.Ok()) return 0;
    ByteWriter out;
    record.Serialize(out);
    if (out.Size() != CharacterRecord::kSize || std::memcmp(out.Data().data(), data, CharacterRecord::kSize) != 0)
        __builtin_trap();

    CCharacter character;
    character.LoadAppearance(&record);
    while (in.Remaining()) character.ChangePart(in.I8());
    character.GetMoogongType(0);
    character.GetMoogongType(1);
    character.GetStanceMoogongType();
    character.GetActiveMoogongRecord();
    character.IsWeaponSuited();
    character.MotionFor(record.gmFlag);
    return 0;
}
