/*
 * Rewrites the separators, makes the folders and replaces the whole file in one call.
 */
#include "tools/formats/GameFileWriter.h"

#include <filesystem>
#include <fstream>

bool WriteGameFile(const std::string& gameDir, std::string gamePath, const std::vector<uint8_t>& bytes) {
    for (char& c : gamePath)
        if (c == '\\') c = '/';
    const std::filesystem::path host = std::filesystem::path(gameDir) / gamePath;
    std::error_code ec;
    // The error code is not read: if a folder is still missing, the open below fails and the
    // result is false.
    std::filesystem::create_directories(host.parent_path(), ec);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}
