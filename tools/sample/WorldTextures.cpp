// The sample folder's world textures: the non-player character, monster and item archives with
// every texture number the sample tables give, each a small check of its own colour.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/lib/GameFileWriter.h"
#include "tools/lib/ImageBlockWriter.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleTables.h"
#include "tools/lib/TexFileWriter.h"

namespace {

constexpr uint16_t kNumberMask = 0x7FFF;   // bit 15 of an item's number is a drawing flag
constexpr uint16_t kSide = 32;

TexBlock CheckTexture(int number) {
    const uint16_t colour = uint16_t(((number * 7) % 32) << 11 | ((number * 13) % 64) << 5 | ((number * 5) % 32));
    std::vector<uint16_t> pixels(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels[size_t(y) * kSide + size_t(x)] = (x / 8 + y / 8) % 2 ? colour : 0x8410;
    return {0, EncodeImageBlock(kSide, kSide, pixels, BlockEncoding::kRunLength)};
}

// Textures 1..the highest number named.
std::vector<uint8_t> Archive(const std::vector<uint16_t>& numbers) {
    int highest = 0;
    for (uint16_t n : numbers) highest = std::max(highest, int(n & kNumberMask));
    std::vector<TexBlock> blocks;
    for (int n = 1; n <= highest; ++n) blocks.push_back(CheckTexture(n));
    return WriteTexFile(blocks, uint16_t(blocks.size()));
}

bool WriteWorldTextures(const std::string& gameDir) {
    const SampleTables tables = MakeSampleTables();
    std::vector<uint16_t> npcs, mobs, items;
    for (const NpcRecord& r : tables.npc) npcs.push_back(r.textureNumber);
    for (const MobRecord& r : tables.mob) mobs.push_back(r.textureNumber);
    for (const ItemRecord& r : tables.items) items.push_back(r.textureNumber);
    return WriteGameFile(gameDir, "save\\npc\\npc.tex", Archive(npcs)) &&
           WriteGameFile(gameDir, "save\\mob\\mob.tex", Archive(mobs)) &&
           WriteGameFile(gameDir, "save\\item\\item.tex", Archive(items));
}

const bool kRegistered = RegisterSampleWriter("world textures", WriteWorldTextures);

}  // namespace
