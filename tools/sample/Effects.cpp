// The sample folder's effect scripts: the 37 scripts of the effect table from five small ones.
#include <string>

#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleEffects.h"

namespace {

bool WriteEffects(const std::string& gameDir) {
    bool ok = true;
    for (const auto& [path, bytes] : SampleEffectScripts()) ok &= WriteGameFile(gameDir, path, bytes);
    return ok;
}

const bool kRegistered = RegisterSampleWriter("effects", WriteEffects);

}  // namespace
