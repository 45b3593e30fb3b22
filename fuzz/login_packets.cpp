// The select scene's handling of everything a login server may send: the input is the received byte
// stream, cut into frames by the connection and drained by CSelectScene::ProcessPackets, over the
// sample tables (so listed characters get their models and equipment bonuses).
#include <cstddef>
#include <cstdint>

#include "data/CTableMgr.h"
#include "net/CNetClient.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "scenes/CSelectScene.h"
#include "tools/sampledata/SampleTables.h"

namespace {

bool LoadSampleTables() {
    platform::registry::SetFilePath("/nonexistent/orven-fuzz-registry");   // the stored last character is not read
    platform::sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});   // the models are absent
    return TableMgr.LoadAll(SampleTableSource(MakeSampleTables()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = LoadSampleTables();
    if (!loaded) __builtin_trap();
    NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
    NetClient.ReceiveBytesForTests(data, size);
    SelectedSlot = 0;
    CSelectScene scene;
    scene.ProcessPackets();
    if (NetClient.PacketCount() != 0) __builtin_trap();   // every packet is drained in one frame
    for (const CharacterSlot& slot : scene.slots)
        if (slot.serverAddress[sizeof slot.serverAddress - 1] != 0 || (slot.slotNumber && (slot.map < 1 || slot.map > 4)))
            __builtin_trap();
    if (SelectedSlot < 0 || SelectedSlot > 2) __builtin_trap();
    NetClient.Close();
    return 0;
}
