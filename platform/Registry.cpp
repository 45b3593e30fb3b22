/*
 * Keeps keys and typed values in one text file of tab-separated K and V records, read afresh on
 * every lookup or change. KeyExists and Query parse the whole text into a Store and search it by
 * lower-case name. Set loads the Store too, replaces one value, serialises everything and writes
 * the file anew. Only the override path lives on between calls, so SetFilePath takes effect from
 * the next one.
 */
#include "platform/Registry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "platform/Files.h"

namespace platform::registry {

namespace {

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 text pass through as they are.
std::string Lower(const std::string& s) {
    std::string r = s;
    for (char& c : r) if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

struct Value {
    std::string name;   // as first written
    uint32_t type = 0;
    std::vector<uint8_t> data;
};
struct Key {
    // The spelling of the first use, which KeyFor keeps; the map above it holds the lower-case
    // form.
    std::string path;
    std::map<std::string, Value> values;   // by lower-case name
};

}  // namespace

struct Store {
    // Being sorted, the map makes Serialise write equal stores as equal text.
    std::map<std::string, Key> keys;       // by lower-case path
};

bool ParseStore(const std::string& text, Store& out);

namespace {

// Constructed on first use, so it is ready even for a call made during static initialisation.
std::string& OverridePath() {
    static std::string path;
    return path;
}

// Tab, newline, CR and '%' are escaped as %XX so every record stays on one line.
std::string Escape(const std::string& s) {
    std::string r;
    for (unsigned char c : s) {
        // Escaping '%' itself keeps the mapping reversible: a tab becomes %09, while a name
        // holding the characters %09 becomes %2509 and does not come back as a tab.
        if (c == '\t' || c == '\n' || c == '\r' || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            r += buf;
        } else {
            r += char(c);
        }
    }
    return r;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') { out += s[i]; continue; }
        // Both digits must follow the '%': in "%0", i + 2 is 2 and the size is 2, so the text is
        // refused, while "%09" passes.
        if (i + 2 >= s.size()) return false;
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Two digits make a byte, high half first, so an odd length is refused; empty text gives empty
// data and succeeds.
bool ParseHex(const std::string& s, std::vector<uint8_t>& out) {
    if (s.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi * 16 + lo));
    }
    return true;
}

// Empty fields are kept, so a V record with no name or no data still has five parts. Even an empty
// line gives one part, which lets ParseStore read parts[0] unchecked.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t t = line.find('\t', start);
        parts.push_back(line.substr(start, t == std::string::npos ? std::string::npos : t - start));
        if (t == std::string::npos) break;
        start = t + 1;
    }
    return parts;
}

std::string Serialise(const Store& store) {
    std::string text = "# orven per-user settings\n";
    for (const auto& [lk, key] : store.keys) {
        // The K record is written even for a key without values; otherwise such a key would vanish
        // at the next save.
        text += "K\t" + Escape(key.path) + "\n";
        for (const auto& [ln, v] : key.values) {
            text += "V\t" + Escape(key.path) + "\t" + Escape(v.name) + "\t" + std::to_string(v.type) + "\t";
            static const char* digits = "0123456789abcdef";
            for (uint8_t b : v.data) { text += digits[b >> 4]; text += digits[b & 15]; }
            text += "\n";
        }
    }
    return text;
}

// Finds or creates the key. The reference stays good while other keys are added, since map nodes
// do not move.
Key& KeyFor(Store& store, const std::string& path) {
    Key& k = store.keys[Lower(path)];
    if (k.path.empty()) k.path = path;
    return k;
}

bool Load(Store& store) {
    std::vector<uint8_t> bytes;
    if (!files::ReadHostFile(FilePath(), bytes)) return true;   // no file yet: an empty store
    return ParseStore(std::string(bytes.begin(), bytes.end()), store);
}

// Creates each directory above the file but not the file: for "/a/b/c" it makes "/a" and "/a/b".
// Starting at 1 skips the root slash, and a directory that is already there counts as success.
bool MakeParents(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        std::string dir = path.substr(0, i);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

// One malformed line rejects the whole text. The records before it are then still in out, so a
// caller must not use the store after false.
bool ParseStore(const std::string& text, Store& out) {
    out.keys.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto parts = SplitTabs(line);
        std::string path, name;
        if (parts[0] == "K" && parts.size() == 2) {
            if (!Unescape(parts[1], path)) return false;
            KeyFor(out, path);
        } else if (parts[0] == "V" && parts.size() == 5) {
            Value v;
            if (!Unescape(parts[1], path) || !Unescape(parts[2], name) || !ParseHex(parts[4], v.data))
                return false;
            char* end = nullptr;
            unsigned long type = std::strtoul(parts[3].c_str(), &end, 10);
            // The end pointer catches trailing characters, as in "3x", and the range check keeps
            // the cast to 32 bits from dropping high bits.
            if (parts[3].empty() || *end || type > 0xFFFFFFFFul) return false;
            v.name = name;
            v.type = uint32_t(type);
            // A V record creates its key without needing a K record first; when names repeat, the
            // last one wins.
            KeyFor(out, path).values[Lower(name)] = std::move(v);
        } else {
            return false;
        }
    }
    return true;
}

bool IsWellFormedStore(const std::string& text) {
    Store store;
    return ParseStore(text, store);
}

void SetFilePath(const std::string& path) { OverridePath() = path; }

// An override wins; after that an environment variable set to nothing counts as unset, and the
// working directory is the last resort.
std::string FilePath() {
    if (!OverridePath().empty()) return OverridePath();
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.config";
    else base = ".";
    return base + "/orven/registry";
}

bool KeyExists(const std::string& subkey) {
    Store store;
    if (!Load(store)) return false;
    return store.keys.count(Lower(subkey)) != 0;
}

Status Query(const std::string& subkey, const std::string& name, uint32_t* type, void* buffer, uint32_t* size) {
    Store store;
    if (!Load(store)) return Status::kFailed;
    auto k = store.keys.find(Lower(subkey));
    if (k == store.keys.end()) return Status::kNoKey;
    auto v = k->second.values.find(Lower(name));
    if (v == k->second.values.end()) return Status::kNoValue;
    uint32_t stored = uint32_t(v->second.data.size());
    // A null size counts as no room, so only an empty value can then give kOk.
    uint32_t room = size ? *size : 0;
    if (type) *type = v->second.type;
    // Set before the room check, so a caller can learn the size and ask again: with 10 bytes
    // stored and *size 4, *size becomes 10 and the result is kMoreData.
    if (size) *size = stored;
    if (stored > room || (stored > 0 && !buffer)) return Status::kMoreData;
    if (stored) std::memcpy(buffer, v->second.data.data(), stored);
    return Status::kOk;
}

Status Set(const std::string& subkey, const std::string& name, uint32_t type, const void* data, uint32_t size) {
    Store store;
    if (!Load(store)) return Status::kFailed;   // never overwrite a store we could not read
    Value v;
    v.name = name;
    v.type = type;
    if (size) v.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    // The whole Value is replaced, type and name spelling included, while an existing key keeps
    // its own spelling.
    KeyFor(store, subkey).values[Lower(name)] = std::move(v);
    std::string text = Serialise(store);
    std::string path = FilePath();
    if (!MakeParents(path)) return Status::kFailed;
    return files::WriteHostFileAtomic(path, text.data(), text.size()) ? Status::kOk : Status::kFailed;
}

}  // namespace platform::registry
