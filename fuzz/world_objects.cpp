// The world objects' appear packets as the dispatcher hands them on (the body after type and id):
// byte 0 chooses the reader (other player, monster, npc, ground item), the rest is the body. Each
// object is made, refreshed with the same body, updated a few frames and deleted; afterwards no
// tile of the walk grid may still be held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/CTableMgr.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "platform/System.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CDropItem.h"
#include "world/CMonster.h"
#include "world/CNpc.h"
#include "world/COtherCharacter.h"
#include "world/CPathGrid.h"

namespace {

constexpr uint32_t kSize = 64;

bool LoadSampleTables() {
    platform::sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});   // the models are absent
    return TableMgr.LoadAll(SampleTableSource(MakeSampleTables()));
}

template <typename T>
void Exercise(const uint8_t* body, size_t size) {
    ByteReader in(body, size);
    std::unique_ptr<T> object = T::CreateFromPacket(in);
    if (!object) return;
    ByteReader again(body, size);
    if (!object->Refresh(again)) __builtin_trap();   // what was accepted once is accepted again
    for (int i = 0; i < 4; ++i) object->Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = LoadSampleTables();
    if (!loaded || size < 1) return 0;
    static const std::vector<uint8_t> walk(kSize * kSize, 1);
    CPathGrid grid;
    grid.Build(walk.data(), kSize, kSize);
    SetActiveGrid(&grid);
    FrameSeconds = 0.05f;
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 4) {
    case 0: Exercise<COtherCharacter>(body, n); break;
    case 1: Exercise<CMonster>(body, n); break;
    case 2: Exercise<CNpc>(body, n); break;
    default: {
        ByteReader in(body, n);
        std::unique_ptr<CDropItem> item = CDropItem::CreateFromPacket(in);
        if (item) {
            std::string label;
            platform::text::Colour colour;
            item->LabelText(&label, &colour);
        }
        break;
    }
    }
    static const std::vector<uint16_t> unheld(kSize * kSize, 0);
    const std::span<const uint16_t> held = grid.Occupants();
    if (!std::equal(held.begin(), held.end(), unheld.begin(), unheld.end())) __builtin_trap();
    SetActiveGrid(nullptr);
    return 0;
}
