/*
 * Serves named byte blocks through the decoder's input interface, so that a decoder opens and
 * reads them as it would files. SetMemoryInput fills a table shared by the whole process, and
 * NewMemoryDecoder plugs the module into a new decoder. Create keeps the name, Open looks it up,
 * and Read and Seek move a position within the block. A block has to be registered before Open and
 * left unchanged while it is open, because the instance reads the table's own bytes.
 */
#include "tools/formats/MemoryInputModule.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "mpeg/AudioDecoder.h"
#include "mpeg/MpegCodecModule.h"

namespace {

// The static is built on first use, so blocks can be registered during static initialisation too.
std::map<std::string, std::vector<uint8_t>>& Inputs() {
    static std::map<std::string, std::vector<uint8_t>> inputs;
    return inputs;
}

struct MemoryInput : DecoderModuleInstance {
    std::string name;
    // Not owned; null until Open succeeds and again after Close.
    const std::vector<uint8_t>* bytes = nullptr;
    size_t position = 0;
};
MemoryInput* Self(DecoderModuleInstance* i) { return static_cast<MemoryInput*>(i); }

int32_t Create(DecoderModuleInstance** out, const char* name, DecoderModuleNode*, AudioDecoder*) {
    if (!out || !name) return kDecoderInvalidParameters;
    auto* m = new MemoryInput;
    m->name = name;
    *out = m;
    return kDecoderOk;
}
void Destroy(DecoderModuleInstance* i) { delete i; }
int32_t Open(DecoderModuleInstance* i) {
    auto it = Inputs().find(Self(i)->name);
    if (it == Inputs().end()) return kDecoderFileNotFound;
    // Map elements stay in place, so this pointer survives the registering of other names.
    Self(i)->bytes = &it->second;
    Self(i)->position = 0;
    return kDecoderOk;
}
int32_t Close(DecoderModuleInstance* i) {
    Self(i)->bytes = nullptr;
    return kDecoderOk;
}
// Like a file: a read answers all the bytes asked for, or nothing.
int32_t Read(DecoderModuleInstance* i, uint8_t* buffer, uint32_t bytes) {
    MemoryInput* m = Self(i);
    // The position stays within the size, so the subtraction cannot wrap. With 10 bytes and the
    // position at 8, a read of 4 returns 0 and moves to 10, giving up the last 2 bytes.
    if (!m->bytes || bytes > m->bytes->size() - m->position) {
        if (m->bytes) m->position = m->bytes->size();
        return 0;
    }
    std::memcpy(buffer, m->bytes->data() + m->position, bytes);
    m->position += bytes;
    return int32_t(bytes);
}
int32_t Seek(DecoderModuleInstance* i, uint32_t offset) {
    MemoryInput* m = Self(i);
    // An offset equal to the size is accepted and leaves nothing to read.
    if (!m->bytes || offset > m->bytes->size()) return kDecoderFailure;
    m->position = offset;
    return kDecoderOk;
}
uint32_t Flags(DecoderModuleInstance*) { return 1; }
uint32_t Size(DecoderModuleInstance* i) { return Self(i)->bytes ? uint32_t(Self(i)->bytes->size()) : 0; }

} // namespace

int32_t GetMemoryInputModule(DecoderModule* out) {
    *out = DecoderModule();
    out->version = kDecoderModuleVersion;
    // Every name is accepted here; an unknown one is found out in Open.
    out->input.probe = [](const char*) { return int32_t(kDecoderOk); };
    out->input.create = Create;
    out->input.destroy = Destroy;
    out->input.open = Open;
    out->input.close = Close;
    out->input.read = Read;
    out->input.seek = Seek;
    out->input.getFlags = Flags;
    out->input.getSize = Size;
    return kDecoderOk;
}

void SetMemoryInput(const std::string& name, std::vector<uint8_t> bytes) { Inputs()[name] = std::move(bytes); }

AudioDecoder* NewMemoryDecoder() {
    AudioDecoder* d = nullptr;
    if (DecoderNew(&d) != kDecoderOk) return nullptr;
    DecoderModule codec, input;
    GetMpegCodecModule(&codec);
    GetMemoryInputModule(&input);
    DecoderAddCodecModule(d, &codec);
    DecoderAddInputModule(d, &input);
    return d;
}
