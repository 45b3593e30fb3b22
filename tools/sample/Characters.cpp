// The sample folder's character art: the body textures of char.tbl's kinds ("character.tex"), the
// texture and mesh of every weapon.tbl model (each a piece one part of the body wears, the weapons
// with a glow at their tips) and every motion the kinds name or the client derives from them, so
// that every kind can wear every sample item and move.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/formats/GlwWriter.h"
#include "tools/formats/TexFileWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleFigures.h"
#include "tools/sampledata/SampleTables.h"

namespace {

bool WriteCharacterArt(const std::string& gameDir) {
    const SampleTables tables = MakeSampleTables();
    const ResourcePaths& paths = DefaultResourcePaths();

    int bodyTextures = 0;
    for (const CharRecord& c : tables.chars) bodyTextures = std::max(bodyTextures, int(c.bodyTexture));
    std::vector<TexBlock> bodies;
    for (int n = 1; n <= bodyTextures; ++n) bodies.push_back(FigurePaletteTexture(SampleBodyPalette(n), 64, 64));

    // Each model's texture as large as the part texture it is copied into.
    std::vector<TexBlock> weapons;
    for (size_t i = 0; i < tables.weapons.size(); ++i) {
        const int model = int(i) + 1, number = tables.weapons[i].textureNumber;
        if (number < 1) continue;
        if (weapons.size() < size_t(number)) weapons.resize(size_t(number));
        const WornModel worn = SampleWornModel(model);
        weapons[size_t(number - 1)] = FigurePaletteTexture(SampleWornFigure(model).palette, worn.width, worn.height);
    }
    bool ok = WriteGameFile(gameDir, "save\\character\\character.tex", WriteTexFile(bodies, uint16_t(bodies.size())));
    ok &= WriteGameFile(gameDir, "save\\weapon\\weapon.tex", WriteTexFile(weapons, uint16_t(weapons.size())));

    for (size_t i = 0; i < tables.weapons.size(); ++i) {
        const int model = int(i) + 1, slot = int(tables.weapons[i].meshNumber) - 1;
        if (slot < 0 || size_t(slot) >= paths.weaponMeshes.size()) continue;
        const std::string& path = paths.weaponMeshes[size_t(slot)];
        ok &= WriteGameFile(gameDir, path, WriteNxd(SampleWornFigure(model).Mesh()));
        if (SampleWornModel(model).weapon) ok &= WriteGameFile(gameDir, GlowPathOf(path), WriteGlw({{"Tip", 14, 14, 0, 0, 0}}));
    }

    // Every motion a kind names, and the two the client counts on from the rest start's (slot 31's
    // motion of each weapon style, plus 1 resting and plus 2 rest end), each showing what it is
    // (idle, walk, run, attack, hit, dying, kneeling down, resting, rising, gesture), as long as
    // char_ani.tbl says.
    constexpr int kRestStartSlot = 31, kSlotsPerStyle = 100;
    std::set<int> motions;
    for (const CharRecord& c : tables.chars) {
        motions.insert(c.motions.begin(), c.motions.end());
        for (size_t style = 0; style * kSlotsPerStyle < c.motions.size(); ++style)
            if (const int rest = c.motions[style * kSlotsPerStyle + kRestStartSlot]) motions.insert({rest + 1, rest + 2});
    }
    for (int m : motions) {
        if (m < 1 || size_t(m) > paths.charAnims.size() || size_t(m) > tables.charAni.size()) continue;
        ok &= WriteGameFile(gameDir, paths.charAnims[size_t(m - 1)],
                            WriteNxa(FigureMotionNxa(SamplePersonSkeleton(), SampleCharMotion(m - 1))));
    }
    return ok;
}

const bool kRegistered = RegisterSampleWriter("characters", WriteCharacterArt);

}  // namespace
