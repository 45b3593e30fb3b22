// The frame reader and the layer decoders over arbitrary bytes: every frame is decoded with the
// channel mode, quality and equalizer that the first byte picks, and a seek lands in the middle.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mpeg/AudioDecoder.h"
#include "mpeg/MpegCodecModule.h"
#include "tools/formats/MemoryInputModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t options = data[0];
    AudioDecoder* d = NewMemoryDecoder();
    if (!d) return 0;
    DecoderSetChannels(d, options & 3);
    DecoderSetQuality(d, (options >> 2) % 3);
    if (options & 0x10) {
        int8_t eq[64];
        for (int i = 0; i < 64; ++i) eq[i] = int8_t(i * 7 - 200);
        DecoderSetEqualizer(d, eq);
    }
    SetMemoryInput("fuzz", std::vector<uint8_t>(data + 1, data + size));
    if (DecoderInputNew(d, "fuzz", -1) == kDecoderOk && DecoderInputOpen(d) == kDecoderOk) {
        std::vector<uint8_t> buffer(4608);
        for (int frames = 0; frames < 2000; ++frames) {
            int32_t rc = DecoderDecodeFrame(d, buffer.data());
            if (rc == kDecoderOk) {
                const DecoderFrame& f = d->frame;
                if (f.samplesPerChannel * f.channels * 2 > buffer.size()) __builtin_trap();
            } else if (rc != kDecoderLostSync) {
                break;
            }
            if (frames == 3 && (options & 0x20)) DecoderInputSeekToRatio(d, 0.5f);
        }
    }
    DecoderDelete(d);
    return 0;
}
