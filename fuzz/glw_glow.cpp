// The ".glw" reader: any bytes either hang glow billboards on bones that exist, or are refused.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/CBillboard.h"
#include "gfx/CNxdMesh.h"
#include "tools/sampledata/SampleModels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CNxdMesh blade;
    static bool ready = blade.Parse(WriteNxd(MakeBladeNxd()));
    if (!ready) return 0;
    std::span<const uint8_t> bytes(data, size);
    CNxdMesh boneless;
    boneless.ParseGlow(bytes);
    if (blade.ParseGlow(bytes)) {
        blade.Skin();
        for (const GlowRecord& g : blade.Glows()) (void)blade.Bones().at(size_t(g.bone));
    }
    return 0;
}
