// The sample folder's world objects: the mesh of every monster and npc kind the sample tables
// name with every motion of theirs, and the ground model of every sample item. Each kind's figure
// has a size of its own, and its motions are keyed to that figure.
#include <set>
#include <string>

#include "data/ResourcePaths.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleModels.h"
#include "tools/lib/SampleTables.h"

namespace {

constexpr int kBones = kSampleBodyBones;

struct Figure {
    float half, step;
};
// Wolf, boar, bandit, golem, tiger; then the npcs a little over a man's height.
constexpr Figure kMobFigures[] = {{6, 12}, {9, 12}, {7, 28}, {14, 34}, {8, 16}};
constexpr Figure kNpcFigures[] = {{7, 30}, {8, 32}, {6, 28}, {9, 34}};

bool Put(const std::string& gameDir, const std::vector<std::string>& paths, uint16_t number,
         const std::vector<uint8_t>& bytes) {
    // A 1-based number past the paths names no file the client could ask for.
    if (number == 0 || number > paths.size()) return true;
    return WriteGameFile(gameDir, paths[number - 1], bytes);
}

bool WriteWorldObjects(const std::string& gameDir) {
    const SampleTables tables = MakeSampleTables();
    const ResourcePaths& paths = DefaultResourcePaths();
    const std::vector<std::string> bones = FigureBoneNames(kBones);
    bool ok = true;

    std::set<uint16_t> written;
    for (size_t i = 0; i < tables.mob.size(); ++i) {
        const MobRecord& m = tables.mob[i];
        const Figure f = kMobFigures[(m.meshNumber - 1) % std::size(kMobFigures)];
        if (!written.insert(m.meshNumber).second) continue;   // later kinds share the first ones' art
        ok &= Put(gameDir, paths.mobMeshes, m.meshNumber, WriteNxd(MakeFigureNxd(kBones, 1, f.half, f.step)));
        for (int slot = 2; slot <= 11; ++slot)
            ok &= Put(gameDir, paths.mobAnims, m.Motion(slot),
                      WriteNxa(MakeMotionNxa(bones, SampleMobSlotMotion(slot), f.step)));
    }
    for (const NpcRecord& n : tables.npc) {
        const Figure f = kNpcFigures[(n.meshNumber - 1) % std::size(kNpcFigures)];
        ok &= Put(gameDir, paths.npcMeshes, n.meshNumber, WriteNxd(MakeFigureNxd(kBones, 1, f.half, f.step)));
        for (int slot = 1; slot <= 4; ++slot)
            ok &= Put(gameDir, paths.npcAnims, n.motions[size_t(slot - 1)],
                      WriteNxa(MakeMotionNxa(bones, SampleNpcSlotMotion(slot), f.step)));
    }
    // Ground models: a block whose size tells the models apart, in the middle of the item's tile.
    std::set<uint16_t> models;
    for (const ItemRecord& item : tables.items) models.insert(item.groundModel);
    for (uint16_t model : models)
        ok &= Put(gameDir, paths.itemMeshes, model, WriteNxd(MakeGroundItemNxd(12.0f + 3.0f * float(model % 8))));
    return ok;
}

const bool kRegistered = RegisterSampleWriter("world-objects", WriteWorldObjects);

}  // namespace
