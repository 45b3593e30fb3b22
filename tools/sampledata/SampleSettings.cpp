/*
 * Rewrites one setting of client.ini by reading the whole file into memory, swapping the matching
 * lines and writing it all back.
 */
#include "tools/sampledata/SampleSettings.h"

#include <fstream>
#include <sstream>

bool SetSampleSetting(const std::string& gameDir, const std::string& key, const std::string& value) {
    const std::string path = gameDir + "/client.ini";
    std::string out;
    bool replaced = false;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        size_t eq = line.find('=');
        std::string name = eq == std::string::npos ? std::string() : line.substr(0, eq);
        // For an all-blank name npos + 1 wraps to 0, so this erase empties it.
        name.erase(name.find_last_not_of(" \t") + 1);
        name.erase(0, name.find_first_not_of(" \t"));
        if (name == key) {
            line = key + " = " + value;
            replaced = true;
        }
        out += line + "\n";
    }
    // A missing file reads as no lines, so it ends up holding just this key.
    if (!replaced) out += key + " = " + value + "\n";
    std::ofstream file(path, std::ios::trunc);
    file << out;
    return bool(file);
}
