// The sample folder's effect scripts: the 37 scripts of the effect table from five small ones.
#include <string>

#include "tools/formats/GameFileWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleEffects.h"

namespace {

bool WriteEffects(const std::string& gameDir) {
    bool ok = true;
    for (const auto& [path, bytes] : SampleEffectScripts()) ok &= WriteGameFile(gameDir, path, bytes);
    return ok;
}

const bool kRegistered = RegisterSampleWriter("effects", WriteEffects);

}  // namespace
