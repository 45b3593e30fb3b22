// The ".nxa" reader: any bytes either load into an animation that poses a figure in bounds, at any
// frame, or are refused.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "tools/sampledata/SampleModels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CNxdMesh figure;
    static bool ready = figure.Parse(WriteNxd(MakeFigureNxd(6, 1)));
    if (!ready) return 0;
    CNxaAnim anim;
    if (!anim.Parse(std::span<const uint8_t>(data, size))) return 0;
    for (int frame : {0, 1, 255, -1}) figure.ApplyFrame(anim, frame);
    return 0;
}
