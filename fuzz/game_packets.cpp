// The game scene's dispatcher over whatever a game server may send: the input is a list of payloads
// (u8 length, then the bytes), framed and received by the connection, then drained frame by frame by
// a placed scene over the sample tables and the sample effect scripts, with its windows, which also
// updates and draws each frame. The effect scripts are read once: each input's scene takes the engine
// back as they left it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "effects/CHSEffectEngine.h"
#include "effects/HSEffectMgr.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CFxCamera.h"
#include "fuzz/FuzzWindowsSetup.h"
#include "gfx/CGameGraphicsDevice.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "scenes/CGameScene.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/sampledata/SampleEffects.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CMyCharacter.h"

namespace {

// What the scenes' frames change in the engine's shared resources: the effect camera and each
// texture's play clock.
struct TextureClock {
    uint8_t playMode;
    CMatrix4 textureMatrix;
    float accumulated;
    uint32_t previousTick, currentTick;
    float step, scrollU, scrollV, frameTime;
    int32_t currentFrame;
};

TextureClock ClockOf(const CEwsTextureRes& t) {
    return {t.playMode, t.textureMatrix, t.accumulated, t.previousTick, t.currentTick,
            t.step, t.scrollU, t.scrollV, t.frameTime, t.currentFrame};
}

void SetClock(CEwsTextureRes& t, const TextureClock& c) {
    t.playMode = c.playMode;
    t.textureMatrix = c.textureMatrix;
    t.accumulated = c.accumulated;
    t.previousTick = c.previousTick;
    t.currentTick = c.currentTick;
    t.step = c.step;
    t.scrollU = c.scrollU;
    t.scrollV = c.scrollV;
    t.frameTime = c.frameTime;
    t.currentFrame = c.currentFrame;
}

struct Effects {
    std::unique_ptr<CHSEffectEngine> engine;
    std::optional<CFxCamera> camera;   // none before a script made one
    std::vector<TextureClock> clocks;

    bool Read() {
        HSEffectMgr reader;
        if (!reader.Init()) return false;
        engine = reader.TakeEngine();
        if (const CFxCamera* c = engine->Pool().GetCamera()) camera = *c;
        for (const auto& t : engine->Pool().Textures()) clocks.push_back(ClockOf(*t));
        return true;
    }

    // The engine as the scripts left it, for the next scene.
    std::unique_ptr<CHSEffectEngine> Take() {
        engine->Restart();
        if (CFxCamera* c = engine->Pool().GetCamera()) *c = *camera;
        const auto& textures = engine->Pool().Textures();
        for (size_t i = 0; i < textures.size(); ++i) SetClock(*textures[i], clocks[i]);
        return std::move(engine);
    }
};

Effects SharedEffects;

bool Setup() {
    if (!LoadFuzzTablesAndText()) return false;
    // The effect scripts are read from the game folder: a temporary one holds the samples.
    const std::string dir = (std::filesystem::temp_directory_path() / "orven-fuzz-game-packets").string();
    for (const auto& [path, bytes] : SampleEffectScripts())
        if (!WriteGameFile(dir, path, bytes)) return false;
    platform::files::SetRoot(dir);
    return MakeFuzzGraphicsDevice() && SharedEffects.Read();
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
    EffectFrameAccumulator = 0;
    CGameScene::ClockAccumulator = 0;
    {
        CGameScene scene;
        scene.effects.AdoptEngine(SharedEffects.Take());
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
        SharedEffects.engine = scene.effects.TakeEngine();
    }
    NetClient.Close();
    LocalPlayer.reset();
    return 0;
}
