// The sample folder's world objects: the mesh of every monster and npc kind the sample tables
// name with every motion of theirs, keyed to its own skeleton, and the ground model of every
// sample item.
#include <set>
#include <string>

#include "data/ResourcePaths.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleFigures.h"
#include "tools/sampledata/SampleTables.h"

namespace {

bool Put(const std::string& gameDir, const std::vector<std::string>& paths, uint16_t number,
         const std::vector<uint8_t>& bytes) {
    // A 1-based number past the paths names no file the client could ask for.
    if (number == 0 || number > paths.size()) return true;
    return WriteGameFile(gameDir, paths[number - 1], bytes);
}

bool WriteWorldObjects(const std::string& gameDir) {
    const SampleTables tables = MakeSampleTables();
    const ResourcePaths& paths = DefaultResourcePaths();
    bool ok = true;

    std::set<uint16_t> written;
    for (const MobRecord& m : tables.mob) {
        if (m.meshNumber == 0 || !written.insert(m.meshNumber).second) continue;   // later kinds share the first ones' art
        const Figure f = SampleMobFigure(m.meshNumber - 1);
        ok &= Put(gameDir, paths.mobMeshes, m.meshNumber, WriteNxd(f.Mesh()));
        for (int slot = 2; slot <= 11; ++slot)
            ok &= Put(gameDir, paths.mobAnims, m.Motion(slot), WriteNxa(FigureMotionNxa(f.skeleton, SampleMobSlotMotion(slot))));
    }
    for (const NpcRecord& n : tables.npc) {
        if (n.meshNumber == 0) continue;
        const Figure f = SampleNpcFigure(n.meshNumber - 1);
        ok &= Put(gameDir, paths.npcMeshes, n.meshNumber, WriteNxd(f.Mesh()));
        for (int slot = 1; slot <= 4; ++slot)
            ok &= Put(gameDir, paths.npcAnims, n.motions[size_t(slot - 1)],
                      WriteNxa(FigureMotionNxa(f.skeleton, SampleNpcSlotMotion(slot))));
    }
    std::set<uint16_t> models;
    for (const ItemRecord& item : tables.items) models.insert(item.groundModel);
    for (uint16_t model : models)
        if (model) ok &= Put(gameDir, paths.itemMeshes, model, WriteNxd(SampleGroundFigure(model).Mesh()));
    return ok;
}

const bool kRegistered = RegisterSampleWriter("world-objects", WriteWorldObjects);

}  // namespace
