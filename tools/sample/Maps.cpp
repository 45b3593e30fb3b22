// The sample folder's world: the four regions, the scenery they draw with, and the loading screen
// they load behind.
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMaps.h"

namespace {

const bool kRegistered = RegisterSampleWriter("maps", WriteSampleMaps);

}  // namespace
