/*
 * Keeps the sample writers by name and runs them in turn until one fails.
 */
#include "tools/sampledata/SampleData.h"

#include <cstdio>
#include <map>

namespace {

std::map<std::string, SampleWriter>& Writers() {
    // Built on first use, because other files register during static initialisation, in no fixed
    // order.
    static std::map<std::string, SampleWriter> writers;
    return writers;
}

}  // namespace

bool RegisterSampleWriter(const std::string& name, SampleWriter writer) {
    Writers()[name] = std::move(writer);
    return true;
}

bool WriteSampleData(const std::string& gameDir) {
    // The map sorts by name, so "models" runs before "system-window", which paints over its
    // frames.
    for (auto& [name, writer] : Writers()) {
        if (!writer(gameDir)) {
            std::fprintf(stderr, "sample data: %s failed\n", name.c_str());
            return false;
        }
    }
    return true;
}
