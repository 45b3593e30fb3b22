// The ".obj" reader: any bytes either load into groups whose lit corners all have vertices, or
// are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/CObjArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CObjArchive archive;
    if (!archive.Parse(std::span<const uint8_t>(data, size))) return 0;
    for (const ObjGroup& g : archive.Groups())
        for (const ObjMesh& o : g.objects)
            if (o.vertices.size() < 3ull * o.triangleCount) std::abort();
    return 0;
}
