// The sample folder's effect scripts: the 37 scripts of the effect table from five small ones.
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/lib/SampleData.h"
#include "tools/lib/SampleEffects.h"

namespace {

bool WriteEffects(const std::string& gameDir) {
    bool ok = true;
    for (const auto& [path, bytes] : SampleEffectScripts()) {
        const std::filesystem::path host = std::filesystem::path(gameDir) / path;
        std::error_code ec;
        std::filesystem::create_directories(host.parent_path(), ec);
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ok &= bool(out);
    }
    return ok;
}

const bool kRegistered = RegisterSampleWriter("effects", WriteEffects);

}  // namespace
