/*
 * Parses key=value lines into one process-wide map, from which Get and GetInt answer. Load reads a
 * file whole and passes its text to LoadFromText, which adds to the map without emptying it, so
 * for equal keys the latest load or Set wins until Clear.
 */
#include "platform/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform::settings {
namespace {

std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> values;
    return values;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

void Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    LoadFromText(text.str());
}

void LoadFromText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        // Only the first '=' divides the line: "a=b=c" gives key "a" the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq));
        if (!key.empty()) Values()[key] = Trim(line.substr(eq + 1));
    }
}

void Clear() { Values().clear(); }

std::string Get(const std::string& key, const std::string& fallback) {
    auto it = Values().find(key);
    return it == Values().end() ? fallback : it->second;
}

long long GetInt(const std::string& key, long long fallback) {
    auto it = Values().find(key);
    if (it == Values().end() || it->second.empty()) return fallback;
    // strtoll sets errno on overflow but does not reset it, so an old error would otherwise look
    // like a bad number.
    errno = 0;
    char* end = nullptr;
    // Base 0 follows the prefix: "0x10" is 16 and "010" is 8.
    long long v = std::strtoll(it->second.c_str(), &end, 0);
    if (errno != 0 || *end != '\0') return fallback;
    return v;
}

void Set(const std::string& key, const std::string& value) { Values()[key] = value; }

}  // namespace platform::settings
