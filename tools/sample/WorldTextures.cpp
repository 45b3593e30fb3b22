// The sample folder's world textures: the non-player character, monster and item archives with
// every texture number the sample tables give, each the palette its figure's blocks take their
// colours from.
#include <map>
#include <string>
#include <vector>

#include "tools/formats/GameFileWriter.h"
#include "tools/formats/TexFileWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleFigures.h"
#include "tools/sampledata/SampleTables.h"

namespace {

constexpr uint16_t kNumberMask = 0x7FFF;   // bit 15 of an item's number is a drawing flag
constexpr int kSide = 64;

// Textures 1..the highest number given, each the palette given for its number (the first one
// given wins; a number none names gets the first palette).
std::vector<uint8_t> Archive(const std::map<int, FigurePalette>& palettes) {
    const int highest = palettes.empty() ? 0 : palettes.rbegin()->first;
    std::vector<TexBlock> blocks;
    for (int n = 1; n <= highest; ++n) {
        const auto it = palettes.find(n);
        const FigurePalette& p = it != palettes.end() ? it->second : palettes.begin()->second;
        blocks.push_back(FigurePaletteTexture(p, kSide, kSide));
    }
    return WriteTexFile(blocks, uint16_t(blocks.size()));
}

bool WriteWorldTextures(const std::string& gameDir) {
    const SampleTables tables = MakeSampleTables();
    std::map<int, FigurePalette> npcs, mobs, items;
    for (const NpcRecord& r : tables.npc)
        if (r.meshNumber) npcs.try_emplace(r.textureNumber, SampleNpcFigure(r.meshNumber - 1).palette);
    for (const MobRecord& r : tables.mob)
        if (r.meshNumber) mobs.try_emplace(r.textureNumber, SampleMobFigure(r.meshNumber - 1).palette);
    for (const ItemRecord& r : tables.items) {
        const int n = r.textureNumber & kNumberMask;
        items.try_emplace(n, SampleItemPalette(n));
    }
    npcs.erase(0), mobs.erase(0), items.erase(0);
    return WriteGameFile(gameDir, "save\\npc\\npc.tex", Archive(npcs)) &&
           WriteGameFile(gameDir, "save\\mob\\mob.tex", Archive(mobs)) &&
           WriteGameFile(gameDir, "save\\item\\item.tex", Archive(items));
}

const bool kRegistered = RegisterSampleWriter("world textures", WriteWorldTextures);

}  // namespace
