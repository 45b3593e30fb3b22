/*
 * Writes decoded samples to a file or to standard output, either bare or after a 44-byte WAVE
 * header. Open splits the format prefix from the name and opens the target; the first Write fixes
 * the sample rate and channel count and puts out the header; Close seeks back and writes it again
 * once bytesWritten holds the final total. WAVE output needs Close before Destroy, because Destroy
 * closes a file that is still open without renewing the header.
 */
#include "mpeg/FileOutputModule.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mpeg/AudioDecoder.h"
#include "mpeg/NamedModule.h"

namespace {

enum : uint32_t { kRaw = 0, kWave = 1, kAiff = 2, kSun = 3 };

struct FileOutput : DecoderModuleInstance {
    std::string name;
    DecoderModuleNode* node = nullptr;
    AudioDecoder* decoder = nullptr;
    std::FILE* file = nullptr;
    bool standardOutput = false;
    uint32_t bytesWritten = 0, sampleRate = 44100, channels = 2, format = kRaw, headerWritten = 0, byteSwap = 0;
};

FileOutput* Self(DecoderModuleInstance* i) { return static_cast<FileOutput*>(i); }

int32_t Probe(const char*) { return kDecoderOk; }

int32_t Query(DecoderQueryInfo* info, int32_t flags) {
    if (!info) return kDecoderInvalidParameters;
    if (flags & kQueryModuleInfo) {
        CopyQueryText(info->name, "Output To File");
        CopyQueryText(info->description, "Version 1.2");
    }
    // The count goes into the field that selects a device below, so both queries in one call fail
    // with index 3.
    if (flags & kQueryDeviceCount) info->index = 3;
    if ((flags & kQueryDeviceInfo) && !(flags & kQueryModuleInfo)) {
        static const struct { const char* name; const char* description; int32_t flags; } kDevices[3] = {
            {"*, or raw:*", "file name (raw PCM format)", 1},
            {"wav:*", "file name (WAV format)", 1},
            {"-", "standard output", 0}};
        if (info->index < 0 || info->index > 2) return kDecoderInvalidParameters;
        CopyQueryText(info->name, kDevices[info->index].name);
        CopyQueryText(info->description, kDevices[info->index].description);
        info->flags = kDevices[info->index].flags;
    }
    return kDecoderOk;
}

int32_t Create(DecoderModuleInstance** out, const char* name, DecoderModuleNode* node, AudioDecoder* decoder) {
    return CreateNamedModule<FileOutput>(out, name, node, decoder, "null params or null/empty output name");
}

void Destroy(DecoderModuleInstance* i) {
    FileOutput* f = Self(i);
    if (f->file && !f->standardOutput) std::fclose(f->file);
    delete f;
}

// Low byte first, as RIFF needs: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }
void PutTag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// Writes the header at the current position from the current fields, so a rewrite needs a seek to
// 0 first. Its length is always 44 bytes, which lets Close overwrite it without touching samples.
// Formats other than kWave write nothing and report success.
bool WriteHeader(FileOutput* f) {
    if (f->format != kWave) return true;
    std::vector<uint8_t> h;
    PutTag(h, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: with 1000 data bytes it is 44 - 8 +
    // 1000 = 1036, while the header from the first Write says 36.
    Put32(h, f->bytesWritten + 36);
    PutTag(h, "WAVE");
    PutTag(h, "fmt ");
    Put32(h, 16);
    Put16(h, 1);
    Put16(h, f->channels);
    Put32(h, f->sampleRate);
    Put32(h, f->sampleRate * f->channels * 2);
    Put16(h, f->channels * 2);
    Put16(h, 16);
    PutTag(h, "data");
    Put32(h, f->bytesWritten);
    return std::fwrite(h.data(), 1, h.size(), f->file) == h.size();
}

int32_t Open(DecoderModuleInstance* i) {
    FileOutput* f = Self(i);
    f->bytesWritten = 0;
    f->headerWritten = 0;
    // A WAVE file closed without any Write still gets a header, and these defaults are what it
    // then states.
    f->sampleRate = 44100;
    f->channels = 2;
    // The prefix is cut from a copy, so f->name is parsed afresh at each Open; "wav:-" leaves "-"
    // and sends WAVE data to standard output.
    std::string target = f->name;
    static const struct { const char* prefix; uint32_t format; } kPrefixes[] = {
        {"raw:", kRaw}, {"wav:", kWave}, {"aiff:", kAiff}, {"sun:", kSun}};
    f->format = kRaw;
    for (const auto& p : kPrefixes)
        if (target.rfind(p.prefix, 0) == 0) {
            f->format = p.format;
            target.erase(0, std::strlen(p.prefix));
            break;
        }
    if (target == "-") {
        f->file = stdout;
        f->standardOutput = true;
        return kDecoderOk;
    }
    errno = 0;
    f->file = std::fopen(target.c_str(), "wb");
    if (!f->file) {
        int e = errno;
        int32_t id = f->node ? f->node->id : 0;
        if (e == EACCES) {
            DecoderNotifyError(f->decoder, id, "cannot open output file", "permission denied");
            return kDecoderPermissionDenied;
        }
        DecoderNotifyError(f->decoder, id, "cannot open output file", std::strerror(e));
        return kDecoderCannotOpen;
    }
    return kDecoderOk;
}

int32_t Close(DecoderModuleInstance* i) {
    FileOutput* f = Self(i);
    if (!f->file) return kDecoderOk;
    // The header at the start is rewritten with the final counts (a stream that cannot seek keeps its first).
    if (f->format == kWave && std::fseek(f->file, 0, SEEK_SET) == 0) WriteHeader(f);
    // stdout belongs to the process, so it is flushed, not closed.
    if (f->standardOutput) std::fflush(f->file);
    else std::fclose(f->file);
    f->file = nullptr;
    f->standardOutput = false;
    return kDecoderOk;
}

int32_t Write(DecoderModuleInstance* i, const uint8_t* data, uint32_t bytes, uint32_t, uint32_t channels,
              uint32_t sampleRate) {
    FileOutput* f = Self(i);
    if (!f->file || (!data && bytes)) return kDecoderFailure;
    // Rate and channels are taken from the first call only; later values are ignored until the
    // next Open.
    if (!f->headerWritten) {
        f->sampleRate = sampleRate;
        f->channels = channels;
        if (!WriteHeader(f)) return kDecoderFailure;
        f->headerWritten = 1;
    }
    if (f->format == kWave && f->byteSwap) {
        std::vector<uint8_t> swapped(data, data + bytes);
        for (size_t k = 0; k + 1 < swapped.size(); k += 2) std::swap(swapped[k], swapped[k + 1]);
        if (std::fwrite(swapped.data(), 1, bytes, f->file) != bytes) return kDecoderFailure;
    } else if (bytes && std::fwrite(data, 1, bytes, f->file) != bytes) {
        return kDecoderFailure;
    }
    // Counted only after a full write, so a failed call does not enter the size in the header.
    f->bytesWritten += bytes;
    return kDecoderOk;
}

} // namespace

int32_t GetFileOutputModule(DecoderModule* out) {
    if (!out) return kDecoderInvalidParameters;
    *out = DecoderModule();
    out->version = kDecoderModuleVersion;
    DecoderOutputEntries& e = out->output;
    e.probe = Probe;
    e.query = Query;
    e.create = Create;
    e.destroy = Destroy;
    e.open = Open;
    e.close = Close;
    e.write = Write;
    return kDecoderOk;
}
