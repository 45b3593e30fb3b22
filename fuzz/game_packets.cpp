// The game scene's dispatcher over whatever a game server may send: the input is a list of payloads
// (u8 length, then the bytes), framed and received by the connection, then drained frame by frame by
// a placed scene over the sample tables and the sample effect scripts, with its windows, which also
// updates and draws each frame.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "fuzz/FuzzWindowsSetup.h"
#include "gfx/CGameGraphicsDevice.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "scenes/CGameScene.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleEffects.h"
#include "tools/lib/SampleTables.h"
#include "world/CMyCharacter.h"

namespace {

bool Setup() {
    if (!LoadFuzzTablesAndText()) return false;
    // The effect scripts are read from the game folder: a temporary one holds the samples.
    const std::string dir = (std::filesystem::temp_directory_path() / "orven-fuzz-game-packets").string();
    for (const auto& [path, bytes] : SampleEffectScripts())
        if (!WriteGameFile(dir, path, bytes)) return false;
    files::SetRoot(dir);
    return MakeFuzzGraphicsDevice();
}

// 0x7D2 with a value above 10000 ends the process on purpose; the fuzzer keeps those out.
bool EndsTheProcess(const std::vector<uint8_t>& p) {
    if (p.size() < 8 || p[0] != 0xD2 || p[1] != 0x07) return false;
    for (size_t at : {2u, 4u})
        if (uint16_t(p[at] | (p[at + 1] << 8)) > 10000) return true;
    return false;
}

void Receive(const std::vector<uint8_t>& payload) {
    ByteWriter f;
    f.U16(kFrameStart);
    f.U16(uint16_t(payload.size() + 6));
    f.Bytes(payload.data(), payload.size());
    f.U16(kFrameEnd);
    NetClient.ReceiveBytesForTests(f.Data().data(), f.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) __builtin_trap();
    NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
    LocalPlayer = std::make_unique<CMyCharacter>();
    LocalPlayer->record.level = 40;
    LocalPlayer->record.equipment[0].durability = 3;
    {
        CGameScene scene;
        if (!scene.effects.Init()) __builtin_trap();
        scene.menus.Init(&scene);   // the windows take their rows' packets
        scene.cursor.SetManager(&scene.menus);
        // Entered: id 1 on tile (5, 5), a valid date.
        Receive({0xE9, 0x03, 1, 1, 0, 5, 0, 5, 0, 0xEA, 0x07, 1, 1, 0, 0, 0, 0, 0, 0});
        ByteReader in(data, size);
        size_t frames = 0;
        while (in.Remaining() > 0 && frames < 200) {
            const uint8_t n = in.U8();
            std::span<const uint8_t> bytes = in.View(std::min<size_t>(n, in.Remaining()));
            std::vector<uint8_t> payload(bytes.begin(), bytes.end());
            if (payload.size() < 2 || EndsTheProcess(payload)) continue;
            Receive(payload);
            ++frames;
        }
        while (NetClient.PacketCount() > 0) {
            const size_t before = NetClient.PacketCount();
            scene.ProcessPackets();
            if (NetClient.PacketCount() >= before) __builtin_trap();   // every frame takes one at least
            scene.Update();
            scene.Draw();
        }
    }
    NetClient.Close();
    LocalPlayer.reset();
    return 0;
}
