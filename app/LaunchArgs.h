#pragma once
// The launch-argument codec: every 4 plain bytes are a little-endian word, offset, bit-permuted and
// written as 7 base-36 digits, least significant first. The launcher encodes, the client decodes;
// both read the permutation and the offset from client.ini ("launch.permutation", "launch.offset").
#include <array>
#include <cstdint>
#include <string>

const char* DecodeLaunchArg(const char* encoded, uint32_t offset);   // valid until the next call
const char* EncodeLaunchArg(const char* plain, uint32_t offset);     // valid until the next call
uint32_t PermuteBits32(uint32_t value, int direction);               // 1 forward, 0 inverse
uint32_t ParseBase36Group(const char* group);                        // 7 characters
void FormatBase36Group(uint32_t value, char* out);                   // 7 digits and a NUL

// The shared settings: a permutation of 0..31 (forward table) and the offset.
struct LaunchCodecSettings {
    std::array<uint8_t, 32> forward;
    uint32_t offset;
};
LaunchCodecSettings DefaultLaunchCodecSettings();
// Reads client.ini's values; a missing or malformed value keeps its default.
LaunchCodecSettings LoadLaunchCodecSettings();
void SetLaunchCodecTables(const std::array<uint8_t, 32>& forward);

// The client's command line, checked before it is decoded: three '/'-separated fields of 7-digit
// groups ('0'-'9', 'A'-'Z'), an address of at most 51 bytes, a port of 0..65535 and a u32 ticket.
struct LaunchFields {
    std::string address;
    int port = 0;
    uint32_t ticket = 0;
};
bool ParseLaunchCommandLine(const std::string& commandLine, uint32_t offset, LaunchFields& out);
