#pragma once
// The audio decoder's module descriptors, result codes, query records and the records that the
// decoder shares with its modules (status, frame description, codec options).
#include <cstdint>
#include <cstring>

struct AudioDecoder;
struct DecoderModuleNode;
class PropertyList;

// Result codes shared by the decoder and every module.
enum : int32_t {
    kDecoderOk = 0,
    kDecoderFailure = -1,
    kDecoderOutOfMemory = -100,
    kDecoderInvalidParameters = -102,
    kDecoderWrongState = -103,
    kDecoderWrongVersion = -106,
    kDecoderCannotOpen = -500,
    kDecoderPermissionDenied = -504,
    kDecoderNoSuchModule = -507,
    kDecoderNoInputModule = -508,
    kDecoderNoOutputModule = -509,
    kDecoderFileNotFound = -513,
    kDecoderEndOfInput = -514,
    kDecoderNoCodec = -600,
    kDecoderLostSync = -700,
    kDecoderNoSuchProperty = -900,
    kDecoderWrongPropertyType = -901,
};

constexpr uint32_t kDecoderModuleVersion = 0x040400;
inline bool DecoderVersionAccepted(uint32_t version) { return (version & 0xFFFF00u) == kDecoderModuleVersion; }

// Query flags and the record a query fills.
enum : int32_t {
    kQueryModuleInfo = 1,
    kQueryDeviceCount = 2,
    kQueryDeviceInfo = 4,
    kQueryBufferBytes = 8,
    kQueryCapabilities = 16,
};
struct DecoderQueryInfo {
    int32_t index = 0;            // device index, or the count / value answered
    int32_t flags = 0;            // device flags; bit 0: the device takes a name
    char name[256] = {};
    char description[256] = {};
};

// Copies a text into a query field, cut to the field.
inline void CopyQueryText(char (&out)[256], const char* text) {
    std::strncpy(out, text, sizeof out - 1);
    out[sizeof out - 1] = '\0';
}

// Base of every module and filter instance, so that the decoder owns them without knowing their type.
struct DecoderModuleInstance {
    virtual ~DecoderModuleInstance() = default;
};

// Status record: codecs write its middle fields.
struct DecoderStatus {
    float position = 0.0f;        // play position ratio 0..1
    uint32_t changeFlags = 0;     // bit 0 properties, bit 1 format/bitrate/duration, bit 2 stream type
    uint32_t duration = 0;        // ms, 0 when not estimated
    uint32_t sampleRate = 0;
    uint32_t bitrate = 0;         // kbit/s
    uint32_t channels = 0;
    const char* streamType = "";
    PropertyList* properties = nullptr;
    uint32_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};
enum : uint32_t { kStatusProperties = 1, kStatusFormat = 2, kStatusStreamType = 4 };

// Frame description: rewritten by each decode.
struct DecoderFrame {
    uint32_t changeFlags = 0;     // bit 0 bytes per sample, bit 1 channels (bit 2 then too), bit 2 rate
    uint8_t* samples = nullptr;   // interleaved 16-bit little-endian PCM
    uint32_t samplesPerChannel = 0;
    uint32_t bytesPerSample = 0;
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t outputValue = 0;
};

struct DecoderFormat {
    uint32_t bytesPerSample = 0;
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
};

// Codec options: channel mode (0 stereo, 1 left, 2 right, 3 mixed), quality (0 full, 1 half, 2 quarter
// rate) and the 64-byte equalizer (left bands then right bands), or none.
struct DecoderCodecOptions {
    int32_t channelMode = 0;
    int32_t quality = 0;
    bool hasEqualizer = false;
    int8_t equalizer[64] = {};
};
enum : int32_t { kOptionChannels = 1, kOptionQuality = 2, kOptionEqualizer = 4 };

// Output control block: the decoder's default fills the five fields after the first two.
struct DecoderControl {
    int32_t fields[7] = {};
};

// Entry points by module kind; a descriptor fills the set of its kind.
struct DecoderInputEntries {
    int32_t (*probe)(const char* name) = nullptr;
    int32_t (*query)(DecoderQueryInfo* info, int32_t flags) = nullptr;
    int32_t (*create)(DecoderModuleInstance** out, const char* name, DecoderModuleNode* node, AudioDecoder* decoder) = nullptr;
    void (*destroy)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*open)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*close)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*read)(DecoderModuleInstance* instance, uint8_t* buffer, uint32_t bytes) = nullptr;
    int32_t (*seek)(DecoderModuleInstance* instance, uint32_t offset) = nullptr;
    uint32_t (*getFlags)(DecoderModuleInstance* instance) = nullptr;
    uint32_t (*getSize)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*sendMessage)(DecoderModuleInstance* instance, int32_t a, int32_t b, int32_t c) = nullptr;
};
struct DecoderOutputEntries {
    int32_t (*probe)(const char* name) = nullptr;
    int32_t (*query)(DecoderQueryInfo* info, int32_t flags) = nullptr;
    int32_t (*create)(DecoderModuleInstance** out, const char* name, DecoderModuleNode* node, AudioDecoder* decoder) = nullptr;
    void (*destroy)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*open)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*close)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*write)(DecoderModuleInstance* instance, const uint8_t* data, uint32_t bytes, uint32_t bytesPerSample,
                     uint32_t channels, uint32_t sampleRate) = nullptr;
    uint8_t* (*getBuffer)(DecoderModuleInstance* instance, uint32_t bytes) = nullptr;
    int32_t (*setFormat)(DecoderModuleInstance* instance, const DecoderFormat* format, uint32_t changeFlags) = nullptr;
    int32_t (*getControl)(DecoderModuleInstance* instance, DecoderControl* control, int32_t flags) = nullptr;
    int32_t (*queryValue)(DecoderModuleInstance* instance, uint32_t* value) = nullptr;
    uint32_t (*getCapabilities)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*sendMessage)(DecoderModuleInstance* instance, int32_t a, int32_t b, int32_t c) = nullptr;
};
struct DecoderCodecEntries {
    int32_t (*probe)(const char* streamType) = nullptr;
    int32_t (*query)(DecoderQueryInfo* info, int32_t flags) = nullptr;
    int32_t (*create)(DecoderModuleInstance** out, const char* type, const char* name, DecoderModuleNode* node,
                      AudioDecoder* decoder) = nullptr;
    void (*destroy)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*decode)(DecoderModuleInstance* instance, DecoderFrame* frame, DecoderStatus* status) = nullptr;
    int32_t (*scanInput)(DecoderModuleInstance* instance, DecoderStatus* status) = nullptr;
    float (*offsetToRatio)(DecoderModuleInstance* instance, uint32_t offset) = nullptr;
    float (*ratioToOffsetRatio)(DecoderModuleInstance* instance, float ratio) = nullptr;
    int32_t (*inputOpened)(DecoderModuleInstance* instance, const char* streamType, const char* name) = nullptr;
    int32_t (*inputClosed)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*seekDone)(DecoderModuleInstance* instance, uint32_t offset) = nullptr;
    int32_t (*reset)(DecoderModuleInstance* instance) = nullptr;
    int32_t (*setOptions)(DecoderModuleInstance* instance, const DecoderCodecOptions* options, int32_t flags) = nullptr;
    int32_t (*getOptions)(DecoderModuleInstance* instance, DecoderCodecOptions* options, int32_t flags) = nullptr;
};

// A module descriptor: the version word, then the entry points of its kind.
struct DecoderModule {
    uint32_t version = 0;
    DecoderInputEntries input;
    DecoderOutputEntries output;
    DecoderCodecEntries codec;
};

// A registered module, owned by the decoder.
struct DecoderModuleNode {
    int32_t id = 0;
    DecoderModule module;
    DecoderModuleNode* next = nullptr;
};
