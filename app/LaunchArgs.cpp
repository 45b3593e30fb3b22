/*
 * Packs launch fields into command-line text and unpacks them again. Encoding adds the offset,
 * permutes the bits and writes the digits; decoding undoes these steps in reverse.
 * ParseLaunchCommandLine checks the characters of the fields before decoding and the numbers after
 * it. The tables and the single output buffer are shared by the calls, so a result must be copied
 * before the next one, and two threads must not use the codec at once.
 */
#include "app/LaunchArgs.h"

#include <cstring>
#include <sstream>

#include "platform/Settings.h"

namespace {

char g_output[1024];
std::array<uint8_t, 32> g_forward;
std::array<uint8_t, 32> g_inverse;
bool g_tablesSet = false;

// The default permutation: bit i moves to (7 i + 3) mod 32; 7 is prime to 32, so this is one.
std::array<uint8_t, 32> DefaultForward() {
    std::array<uint8_t, 32> t{};
    for (int i = 0; i < 32; ++i) t[i] = uint8_t((7 * i + 3) % 32);
    return t;
}

void EnsureTables() {
    // Lets PermuteBits32 work before SetLaunchCodecTables was called; tables already set are kept.
    if (!g_tablesSet) SetLaunchCodecTables(DefaultForward());
}

bool IsPermutation(const std::array<uint8_t, 32>& t) {
    uint32_t seen = 0;
    for (uint8_t v : t) {
        if (v > 31 || (seen & (1u << v))) return false;
        seen |= 1u << v;
    }
    // Thirty-two values below 32 without a repeat must cover 0 to 31, so a gap needs no check of
    // its own.
    return true;
}

bool IsCodeDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// A field's encoded form must be whole groups of code digits, or the decoder would read past it.
bool IsEncodedField(const std::string& f) {
    // An empty field passes, 0 being a multiple of 7; for the port and the ticket ParseDecimal
    // then refuses the empty text.
    if (f.size() % 7) return false;
    for (char c : f) if (!IsCodeDigit(c)) return false;
    return true;
}

bool ParseDecimal(const std::string& text, uint64_t limit, uint64_t& out) {
    // Ten digits reach 9999999999 at most, so the 64-bit sum cannot overflow before it is compared
    // with the limit.
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > limit) return false;
    out = v;
    return true;
}

}  // namespace

void SetLaunchCodecTables(const std::array<uint8_t, 32>& forward) {
    g_forward = forward;
    // The default table sends bit 0 to 3, so entry 3 of the inverse becomes 0. The input must be a
    // permutation: a value above 31 would write outside the array, and a repeated one would leave
    // an entry unset.
    for (int i = 0; i < 32; ++i) g_inverse[forward[i]] = uint8_t(i);
    g_tablesSet = true;
}

LaunchCodecSettings DefaultLaunchCodecSettings() { return {DefaultForward(), 0x5A3C96E1u}; }

LaunchCodecSettings LoadLaunchCodecSettings() {
    LaunchCodecSettings s = DefaultLaunchCodecSettings();
    std::string perm = platform::settings::Get("launch.permutation", "");
    if (!perm.empty()) {
        std::array<uint8_t, 32> t{};
        std::istringstream in(perm);
        std::string item;
        int n = 0;
        bool ok = true;
        while (std::getline(in, item, ',')) {
            uint64_t v = 0;
            size_t b = item.find_first_not_of(' '), e = item.find_last_not_of(' ');
            // Spaces around a number are dropped. An empty item, a 33rd item or a value above 31
            // rejects the whole list, so the default is never mixed with part of a setting.
            if (n >= 32 || b == std::string::npos || !ParseDecimal(item.substr(b, e - b + 1), 31, v)) { ok = false; break; }
            t[n++] = uint8_t(v);
        }
        if (ok && n == 32 && IsPermutation(t)) s.forward = t;
    }
    long long offset = platform::settings::GetInt("launch.offset", -1);
    if (offset >= 0 && offset <= 0xFFFFFFFFll) s.offset = uint32_t(offset);
    return s;
}

uint32_t ParseBase36Group(const char* group) {
    uint32_t value = 0, weight = 1;
    for (int j = 0; j < 7; ++j) {
        char c = group[j];
        // 'A' is 65, so letters give 10 to 35. The first digit weighs least: "A100000" is 10 + 1 *
        // 36 = 46.
        uint32_t d = (c >= '0' && c <= '9') ? uint32_t(c - '0') : uint32_t(c - 55);
        value += d * weight;   // wraps like the original's 32-bit arithmetic
        weight *= 36;
    }
    return value;
}

void FormatBase36Group(uint32_t value, char* out) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Seven digits hold every 32-bit value, as 36 to the 7th power exceeds 2 to the 32nd; small
    // values are filled up with '0'.
    for (int j = 0; j < 7; ++j) {
        out[j] = kDigits[value % 36];
        value /= 36;
    }
    out[7] = '\0';
}

uint32_t PermuteBits32(uint32_t value, int direction) {
    EnsureTables();
    const auto& table = direction == 1 ? g_forward : g_inverse;
    uint32_t result = 0;
    // The loop ends when no set bit is left, and i is tested first because a shift by 32 is
    // undefined. Targets differ, so adding equals OR: with the default table 5 (bits 0 and 2)
    // becomes bits 3 and 17, 131080.
    for (int i = 0; i < 32 && (value >> i) != 0; ++i)
        if (value & (1u << i)) result += 1u << table[i];
    return result;
}

const char* DecodeLaunchArg(const char* encoded, uint32_t offset) {
    std::memset(g_output, 0, sizeof g_output);
    size_t n = std::strlen(encoded);
    size_t out = 0;
    // Whole groups only, and never past the buffer: callers check the field first.
    for (size_t start = 0; start + 7 <= n && out + 4 < sizeof g_output; start += 7) {
        // The subtraction wraps modulo 2 to the 32nd, as the encoder's addition does, so the pair
        // cancels out for any offset.
        uint32_t w = PermuteBits32(ParseBase36Group(encoded + start), 0) - offset;
        for (int b = 0; b < 4; ++b) g_output[out++] = char((w >> (8 * b)) & 0xFF);
    }
    return g_output;
}

const char* EncodeLaunchArg(const char* plain, uint32_t offset) {
    std::memset(g_output, 0, sizeof g_output);
    size_t n = std::strlen(plain);
    size_t out = 0;
    // A group needs 8 free bytes, 7 digits and a NUL that the next group overwrites.
    for (size_t at = 0; at < n && out + 8 <= sizeof g_output; at += 4) {
        // The bytes behind the text's end count as zeroes.
        uint32_t w = 0;
        for (int b = 0; b < 4; ++b)
            if (at + size_t(b) < n) w |= uint32_t(uint8_t(plain[at + size_t(b)])) << (8 * b);
        FormatBase36Group(PermuteBits32(w + offset, 1), g_output + out);
        out += 7;
    }
    return g_output;
}

bool ParseLaunchCommandLine(const std::string& commandLine, uint32_t offset, LaunchFields& out) {
    if (commandLine.size() <= 11 || commandLine.size() >= 100) return false;
    size_t first = commandLine.find('/');
    if (first == std::string::npos) return false;
    size_t second = commandLine.find('/', first + 1);
    if (second == std::string::npos) return false;
    // The last field takes the whole rest, so a third '/' ends up in it and fails the digit check.
    std::string fields[3] = {commandLine.substr(0, first), commandLine.substr(first + 1, second - first - 1),
                             commandLine.substr(second + 1)};
    for (const auto& f : fields)
        if (!IsEncodedField(f)) return false;

    std::string address = DecodeLaunchArg(fields[0].c_str(), offset);
    if (address.size() > 51) return false;
    uint64_t port = 0, ticket = 0;
    if (!ParseDecimal(DecodeLaunchArg(fields[1].c_str(), offset), 65535, port)) return false;
    if (!ParseDecimal(DecodeLaunchArg(fields[2].c_str(), offset), 0xFFFFFFFFull, ticket)) return false;
    // Written only after all three fields passed, so a refused command line leaves the caller's
    // fields as they were.
    out.address = address;
    out.port = int(port);
    out.ticket = uint32_t(ticket);
    return true;
}
