// The sample folder's character art: the body textures of char.tbl's kinds ("character.tex"), the
// textures of every weapon.tbl model ("weapon.tex"), the meshes those models name and the motions
// the kinds name, so that every kind can wear every sample item and move.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/ImageBlockWriter.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleModels.h"
#include "tools/lib/SampleTables.h"
#include "tools/lib/TexFileWriter.h"

namespace {

// RGB565 grey of level 0..255 as the recolouring recognises it.
uint16_t Grey(int level) { return uint16_t((level >> 3) << 11 | (level >> 2) << 5 | (level >> 3)); }

// Checks of five grey levels, shifted by the texture's number so that neighbours differ.
TexBlock GreyTexture(uint16_t width, uint16_t height, int number) {
    std::vector<uint16_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[size_t(y) * width + size_t(x)] = Grey(40 + (x / 8 + y / 8 + number) % 5 * 40);
    return {0, EncodeImageBlock(width, height, pixels, BlockEncoding::kRunLength)};
}

// A worn part: the body's bone names, its faces split over the two materials the part textures fill.
NxdFile WornPartNxd() {
    NxdFile f = MakeFigureNxd(4, 2, 6.0f, 30.0f);
    NxdMaterial second = f.materials[0];
    second.textureName = "part2";
    second.faceCount = f.materials[0].faceCount / 2;
    f.materials[0].faceCount -= second.faceCount;
    second.firstFace = f.materials[0].faceCount;
    f.materials.push_back(second);
    return f;
}

bool WriteCharacterArt(const std::string& gameDir) {
    const SampleTables tables = MakeSampleTables();
    const ResourcePaths& paths = DefaultResourcePaths();

    // Which models a kind wears by default, and so how large their textures are.
    std::set<int> wide, narrow, worn;   // 128 x 128 (parts 1, 2), 32 x 64 (parts 3, 4), any default
    int bodyTextures = 0;
    for (const CharRecord& c : tables.chars) {
        bodyTextures = std::max(bodyTextures, int(c.bodyTexture));
        wide.insert({c.defaultParts[0], c.defaultParts[1]});
        narrow.insert({c.defaultParts[2], c.defaultParts[3]});
        worn.insert({c.defaultPart5, c.defaultParts[0], c.defaultParts[1], c.defaultParts[2], c.defaultParts[3]});
    }
    std::vector<TexBlock> bodies;
    for (int n = 1; n <= bodyTextures; ++n) bodies.push_back(GreyTexture(64, 64, n));

    // Each model's texture takes the size of the part the model is a default of.
    std::vector<TexBlock> weapons;
    for (size_t i = 0; i < tables.weapons.size(); ++i) {
        const int model = int(i) + 1, number = tables.weapons[i].textureNumber;
        if (number < 1) continue;
        if (weapons.size() < size_t(number)) weapons.resize(size_t(number));
        weapons[size_t(number - 1)] = wide.count(model)     ? GreyTexture(128, 128, number)
                                      : narrow.count(model) ? GreyTexture(32, 64, number)
                                                            : GreyTexture(64, 64, number);
    }
    bool ok = WriteGameFile(gameDir, "save\\character\\character.tex", WriteTexFile(bodies, uint16_t(bodies.size())));
    ok &= WriteGameFile(gameDir, "save\\weapon\\weapon.tex", WriteTexFile(weapons, uint16_t(weapons.size())));

    const std::vector<uint8_t> part = WriteNxd(WornPartNxd()), blade = WriteNxd(MakeBladeNxd());
    for (size_t i = 0; i < tables.weapons.size(); ++i) {
        const int slot = int(tables.weapons[i].meshNumber) - 1;
        // Slot 0 is the glowing blade of the models writer.
        if (slot <= 0 || size_t(slot) >= paths.weaponMeshes.size()) continue;
        ok &= WriteGameFile(gameDir, paths.weaponMeshes[size_t(slot)], worn.count(int(i) + 1) ? part : blade);
    }

    // Every motion a kind names, each showing its kind (idle, walk, run, attack, hit, dying, rest,
    // gesture), as long as char_ani.tbl says.
    std::set<int> motions;
    for (const CharRecord& c : tables.chars) motions.insert(c.motions.begin(), c.motions.end());
    const std::vector<std::string> bones = FigureBoneNames(kSampleBodyBones);
    for (int m : motions) {
        if (m < 1 || size_t(m) > paths.charAnims.size() || size_t(m) > tables.charAni.size()) continue;
        ok &= WriteGameFile(gameDir, paths.charAnims[size_t(m - 1)],
                            WriteNxa(MakeMotionNxa(bones, SampleCharMotion(m - 1), 30.0f)));
    }
    return ok;
}

const bool kRegistered = RegisterSampleWriter("characters", WriteCharacterArt);

}  // namespace
