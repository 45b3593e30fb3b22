#pragma once
// Helpers of the decoder tests: decoding byte blocks through the decoder, running the Debian
// reference tools, and comparing PCM.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mpeg/AudioDecoder.h"
#include "mpeg/FileInputModule.h"
#include "mpeg/MpegCodecModule.h"
#include "tools/formats/MemoryInputModule.h"
#include "tools/formats/MpegBitWriter.h"

namespace mpegtest {

struct Decoded {
    std::vector<int16_t> pcm;
    uint32_t rate = 0, channels = 0, samplesPerChannel = 0;
    int frames = 0;
    int badFrames = 0;
    int32_t endCode = 0;
};

// A decoder with the codec and the memory input registered; deleted with the object.
struct TestDecoder {
    AudioDecoder* d = nullptr;
    TestDecoder() : d(NewMemoryDecoder()) {}
    ~TestDecoder() { DecoderDelete(d); }
    int32_t Open(const std::vector<uint8_t>& bytes, const char* name = "stream") {
        SetMemoryInput(name, bytes);
        int32_t rc = DecoderInputNew(d, name, -1);
        return rc ? rc : DecoderInputOpen(d);
    }
};

inline Decoded DecodeAll(AudioDecoder* d, int maxFrames = 1 << 20) {
    Decoded out;
    std::vector<uint8_t> buffer(4608);
    for (int i = 0; i < maxFrames; ++i) {
        int32_t rc = DecoderDecodeFrame(d, buffer.data());
        if (rc == kDecoderLostSync) {
            ++out.badFrames;
            continue;
        }
        if (rc) {
            out.endCode = rc;
            break;
        }
        ++out.frames;
        const DecoderFrame& f = d->frame;
        out.rate = f.sampleRate;
        out.channels = f.channels;
        out.samplesPerChannel = f.samplesPerChannel;
        const int16_t* s = reinterpret_cast<const int16_t*>(f.samples);
        out.pcm.insert(out.pcm.end(), s, s + f.samplesPerChannel * f.channels);
    }
    return out;
}

inline Decoded DecodeBytes(const std::vector<uint8_t>& bytes, int channelMode = 0, int quality = 0,
                           const int8_t* equalizer = nullptr) {
    TestDecoder t;
    DecoderSetChannels(t.d, channelMode);
    DecoderSetQuality(t.d, quality);
    DecoderSetEqualizer(t.d, equalizer);
    Decoded out;
    out.endCode = t.Open(bytes);
    if (out.endCode) return out;
    return DecodeAll(t.d);
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline std::vector<int16_t> ReadPcm(const std::string& path) {
    std::vector<uint8_t> b = ReadFile(path);
    std::vector<int16_t> s(b.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(b[2 * i] | (b[2 * i + 1] << 8));
    return s;
}

// True when the program is on PATH; the install script provides every one the tests use.
inline bool HaveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}
inline bool Shell(const std::string& command) {
    return std::system((command + " </dev/null >/dev/null 2>&1").c_str()) == 0;
}
// Runs the command with its standard output going to the file.
inline bool Capture(const std::string& command, const std::string& file) {
    return std::system((command + " </dev/null >" + file + " 2>/dev/null").c_str()) == 0;
}

struct Difference {
    int maxDiff = 0;
    double rms = 0.0;
};
inline Difference Compare(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    Difference d;
    size_t n = std::min(a.size(), b.size());
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int e = std::abs(int(a[i]) - int(b[i]));
        d.maxDiff = std::max(d.maxDiff, e);
        sum += double(e) * e;
    }
    d.rms = n ? std::sqrt(sum / double(n)) : 0.0;
    return d;
}

// Header words used by the crafted streams.
constexpr uint32_t kStereo128 = 0xFFFB9000;   // MPEG-1 layer III 128 kbit/s 44.1 kHz stereo, no CRC
constexpr uint32_t kMono320 = 0xFFFBE0C0;     // MPEG-1 layer III 320 kbit/s 44.1 kHz single channel

// One MPEG-1 layer III granule's side information.
struct GranuleBits {
    uint32_t part23 = 0, bigValues = 0, globalGain = 0, tableSelect[3] = {}, region0 = 0, region1 = 0;
    uint32_t count1Table = 0;
    // Window switching: block type (1 start, 2 short, 3 stop), mixed, and the short windows' gains.
    uint32_t windowSwitching = 0, blockType = 0, mixed = 0, subblockGain[3] = {};
};

// An MPEG-1 layer III frame: header, side information (the same granule for every granule and
// channel), then the main data bits given, padded with zeros to the frame length.
inline std::vector<uint8_t> Layer3Frame(uint32_t header, const GranuleBits& g, MpegBitWriter main = {},
                                        uint32_t mainDataBegin = 0) {
    const bool mono = ((header >> 6) & 3) == 3;
    const int channels = mono ? 1 : 2;
    static const uint32_t kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    uint32_t length = 144000 * kKbps[(header >> 12) & 15] / 44100 + ((header >> 9) & 1);
    MpegBitWriter w;
    w.Put(header, 32);
    if (!(header & 0x10000)) w.Put(0, 16);
    w.Put(mainDataBegin, 9);
    w.Put(0, mono ? 5 : 3);
    w.Put(0, 4 * channels);
    for (int gr = 0; gr < 2; ++gr)
        for (int ch = 0; ch < channels; ++ch) {
            w.Put(g.part23, 12);
            w.Put(g.bigValues, 9);
            w.Put(g.globalGain, 8);
            w.Put(0, 4);
            w.Put(g.windowSwitching, 1);
            if (g.windowSwitching) {
                w.Put(g.blockType, 2);
                w.Put(g.mixed, 1);
                w.Put(g.tableSelect[0], 5);
                w.Put(g.tableSelect[1], 5);
                for (uint32_t gain : g.subblockGain) w.Put(gain, 3);
            } else {
                for (uint32_t t : g.tableSelect) w.Put(t, 5);
                w.Put(g.region0, 4);
                w.Put(g.region1, 3);
            }
            w.Put(0, 2);
            w.Put(g.count1Table, 1);
        }
    for (uint8_t b : main.Bytes()) w.Put(b, 8);
    w.PadTo(length);
    w.Bytes().resize(length);
    return w.Bytes();
}

inline std::vector<uint8_t> SilentFrames(int count, uint32_t header = kStereo128) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> f = Layer3Frame(header, {});
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

} // namespace mpegtest
