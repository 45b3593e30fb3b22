// The sample folder's scene-effect art: billboard frames, stance animations, shadow, pick marker,
// snow and the effect meshes.
#include <string>

#include "tools/formats/GameFileWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSceneEffects.h"

namespace {

bool WriteSceneEffects(const std::string& gameDir) {
    bool ok = true;
    for (const auto& [path, bytes] : SampleSceneEffectImages()) ok &= WriteGameFile(gameDir, path, bytes);
    for (const auto& [path, bytes] : SampleEffectMeshes()) ok &= WriteGameFile(gameDir, path, bytes);
    return ok;
}

const bool kRegistered = RegisterSampleWriter("scene effects", WriteSceneEffects);

}  // namespace
