// A handful of short synthesised sounds under the names of the sound file table: the two select
// music voices, the default weapon hit, the level-up, the three school heal hits and one monster
// sound from the wav3 folder.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound/SoundFileTable.h"
#include "tools/formats/WaveWriter.h"
#include "tools/sampledata/SampleData.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Sound {
    size_t entry;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    double seconds;
    double (*wave)(double t, int channel);        // -1..1
};

double Envelope(double t, double length) { return std::min(1.0, t * 200.0) * std::max(0.0, 1.0 - t / length); }

// A fixed noise sequence, so the files are the same on every run.
double Noise(double t) {
    uint32_t x = uint32_t(t * 44100.0) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return double(x & 0xFFFF) / 32768.0 - 1.0;
}

double MusicA(double t, int ch) {
    static const double kNotes[] = {220.0, 261.63, 329.63, 261.63};
    double f = kNotes[int(t * 4) % 4];
    return 0.3 * std::sin(2 * kPi * f * t) + 0.15 * std::sin(2 * kPi * (ch ? 1.5 : 2.0) * f * t);
}
double MusicB(double t, int ch) {
    static const double kNotes[] = {196.0, 246.94, 293.66, 392.0};
    double f = kNotes[int(t * 2) % 4];
    return 0.3 * std::sin(2 * kPi * f * t + (ch ? 0.5 : 0.0));
}
double Hit(double t, int) { return 0.8 * Noise(t) * std::exp(-t * 30.0); }
double LevelUp(double t, int) { return 0.5 * std::sin(2 * kPi * (440.0 + 880.0 * t) * t) * Envelope(t, 0.6); }
double Heal(double t, int) {
    return 0.4 * (std::sin(2 * kPi * 1046.5 * t) + std::sin(2 * kPi * 1318.5 * t)) * Envelope(t, 0.4);
}
double Growl(double t, int) { return 0.6 * std::sin(2 * kPi * (90.0 + 20.0 * Noise(t)) * t) * Envelope(t, 0.3); }

const Sound kSounds[] = {
    {0, 2, 22050, 16, 2.0, MusicA},     // out001: first select music, looped
    {1, 2, 22050, 16, 2.0, MusicB},     // out002: second select music
    {70, 1, 22050, 16, 0.15, Hit},      // w013: sound 69, the default weapon hit
    {348, 1, 44100, 16, 0.6, LevelUp},  // in005: sound 347, level up
    {408, 1, 11025, 8, 0.4, Heal},      // the heal hits of skills 88, 89 and 90
    {409, 1, 11025, 8, 0.4, Heal},
    {410, 1, 11025, 8, 0.4, Heal},
    {163, 1, 22050, 8, 0.3, Growl},     // mb026_sd01, under wav3
};

WaveSpec Synthesise(const Sound& s) {
    WaveSpec spec;
    spec.channels = s.channels;
    spec.sampleRate = s.rate;
    spec.bitsPerSample = s.bits;
    size_t frames = size_t(s.seconds * s.rate);
    std::vector<int16_t> pcm16;
    for (size_t i = 0; i < frames; ++i)
        for (int ch = 0; ch < s.channels; ++ch) {
            double v = std::clamp(s.wave(double(i) / s.rate, ch), -1.0, 1.0);
            if (s.bits == 8)
                spec.samples.push_back(uint8_t(std::lround(128.0 + 127.0 * v)));
            else
                pcm16.push_back(int16_t(std::lround(32767.0 * v)));
        }
    if (s.bits == 16) spec.samples = Pcm16Bytes(pcm16);
    return spec;
}

bool WriteSounds(const std::string& gameDir) {
    for (const Sound& s : kSounds) {
        std::string name = SoundFileTable()[s.entry];
        for (char& c : name)
            if (c == '\\') c = '/';
        if (!WriteWaveFile(gameDir + "/" + name, Synthesise(s))) return false;
    }
    return true;
}

const bool kRegistered = RegisterSampleWriter("sounds", WriteSounds);

}  // namespace
