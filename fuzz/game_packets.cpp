// The game scene's dispatcher over whatever a game server may send: the input is a list of payloads
// (u8 length, then the bytes), framed and received by the connection, then drained frame by frame by
// a placed scene over the sample tables, with its windows, which also updates and draws each frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/CGameGraphicsDevice.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/System.h"
#include "scenes/CGameScene.h"
#include "tools/lib/SampleTables.h"
#include "world/CMyCharacter.h"

namespace {

bool Setup() {
    sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});
    static const auto contents = SampleTableContents(MakeSampleTables());
    if (!TableMgr.LoadAll([](const std::string& path) -> std::optional<std::vector<uint8_t>> {
            auto it = contents.find(path);
            if (it == contents.end()) return std::nullopt;
            return it->second;
        }))
        return false;
    TextScript = std::make_unique<CTextScript>();
    TextScript->LoadForLanguageId(0x412);
    for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
    GraphicsDevice = std::make_unique<CGameGraphicsDevice>();
    return GraphicsDevice->Init(1, nullptr, 640, 480) == 1;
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
