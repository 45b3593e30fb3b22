// The stream-header parsing over arbitrary bytes: the ID3v2 skip and the first-frame examination
// with its Xing, "Lame" and VBRI tags and seek table, then the ratio mappings that use them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mpeg/AudioDecoder.h"
#include "mpeg/MpegCodecModule.h"
#include "tools/formats/MemoryInputModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MpegStreamInfo info = MpegCodec::Examine(data, size, uint32_t(size) * 977u);
    (void)info;
    AudioDecoder* d = NewMemoryDecoder();
    if (!d) return 0;
    SetMemoryInput("headers", std::vector<uint8_t>(data, data + size));
    if (DecoderInputNew(d, "headers", -1) == kDecoderOk && DecoderInputOpen(d) == kDecoderOk) {
        if (d->input.position > d->input.size) __builtin_trap();
        auto* c = static_cast<MpegCodec*>(d->codec.instance.get());
        for (float r : {0.0f, 0.25f, 0.995f, 1.0f}) {
            float mapped = c->RatioToOffsetRatio(r);
            if (!std::isfinite(mapped)) __builtin_trap();
        }
        DecoderInputSeekToRatio(d, 1.0f);
        DecoderInputSeekToTime(d, 3.5f);
        if (d->input.position > d->input.size) __builtin_trap();
    }
    DecoderDelete(d);
    return 0;
}
