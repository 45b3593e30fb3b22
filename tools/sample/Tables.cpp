// The sample folder's tables: every packed table and the forbidden-word list.
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleTables.h"

namespace {

const bool kRegistered = RegisterSampleWriter("tables", [](const std::string& gameDir) {
    return WriteSampleTables(gameDir, MakeSampleTables());
});

}  // namespace
