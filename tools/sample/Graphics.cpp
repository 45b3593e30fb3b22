// The graphics files of the sample folder: the palette image of the equipment colours.
#include <string>

#include "platform/Files.h"
#include "tools/formats/BmpWriter.h"
#include "tools/sampledata/SampleData.h"

namespace {

bool WritePalette(const std::string& gameDir) {
    auto bytes = WriteBmp24(64, 16, SamplePalettePixels(16));
    const std::string previous = platform::files::Root();
    platform::files::SetRoot(gameDir);
    platform::files::CreateDirectory("etc");
    bool ok = platform::files::WriteFileAtomic("etc/pal.kxb", bytes.data(), bytes.size());
    platform::files::SetRoot(previous);
    return ok;
}

const bool kRegistered = RegisterSampleWriter("graphics", WritePalette);

}  // namespace
