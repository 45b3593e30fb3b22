// The ".nxd" reader: any bytes either load into a mesh that poses and skins in bounds, or are refused.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNxdMesh mesh;
    if (!mesh.Parse(std::span<const uint8_t>(data, size))) return 0;
    mesh.BuildDrawBuffers();
    CNxaAnim none;
    mesh.ApplyFrame(none, 0);
    mesh.Skin();
    CNxdMesh copy;
    copy.CopyFrom(mesh);
    copy.BuildDrawBuffers();
    copy.Skin();
    return 0;
}
