#include "tools/lib/SampleData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

std::map<std::string, SampleWriter>& Writers() {
    static std::map<std::string, SampleWriter> writers;
    return writers;
}

}  // namespace

bool RegisterSampleWriter(const std::string& name, SampleWriter writer) {
    Writers()[name] = std::move(writer);
    return true;
}

bool WriteSampleData(const std::string& gameDir) {
    for (auto& [name, writer] : Writers()) {
        if (!writer(gameDir)) {
            std::fprintf(stderr, "sample data: %s failed\n", name.c_str());
            return false;
        }
    }
    return true;
}

bool WriteSampleFile(const std::string& gameDir, const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    std::string path = gamePath;
    for (char& c : path)
        if (c == '\\') c = '/';
    const std::filesystem::path host = std::filesystem::path(gameDir) / path;
    std::error_code ec;
    std::filesystem::create_directories(host.parent_path(), ec);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}
