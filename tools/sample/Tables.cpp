// The sample folder's tables: every packed table and the forbidden-word list.
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleTables.h"

namespace {

const bool kRegistered = RegisterSampleWriter("tables", [](const std::string& gameDir) {
    return WriteSampleTables(gameDir, MakeSampleTables());
});

}  // namespace
