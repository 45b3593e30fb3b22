// The WAVE reader over arbitrary file bytes, then what the cache and a voice make of what it read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Audio.h"
#include "sound/CWavSound.h"
#include "sound/CWaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWaveFile wave;
    if (wave.OpenImage(std::vector<uint8_t>(data, data + size)) < 0) return 0;
    const WaveFormat* format = wave.Format();
    if (!format || format->extra.size() != format->extraSize) __builtin_trap();
    if (wave.GetSize() > size) __builtin_trap();   // the data size is cut to the bytes present

    std::vector<uint8_t> samples;
    uint8_t piece[257];
    uint32_t got = 0;
    while (wave.Read(piece, sizeof piece, &got) == hr::S_OK && got > 0) samples.insert(samples.end(), piece, piece + got);
    if (samples.size() != wave.GetSize()) __builtin_trap();

    CWavSound sound;
    if (!sound.CreateBuffer(samples, *format)) return 0;
    platform::audio::VoiceState voice;
    voice.buffer = sound.Buffer();
    voice.playing = true;
    voice.looping = (size & 1) != 0;
    voice.spatial = voice.buffer->allows3D;
    voice.position = {1.0f, 0.0f, 2.0f};
    platform::audio::VoiceState* voices[] = {&voice};
    int16_t out[2 * 300];
    platform::audio::MixVoices(voices, platform::audio::Listener{}, out, 300);
    return 0;
}
