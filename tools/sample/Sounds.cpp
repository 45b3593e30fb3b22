// A handful of synthesised sounds under the names of the sound file table: the two select-scene
// tunes, the default weapon hit, the level-up, the three school heal hits and one monster sound
// from the wav3 folder.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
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

double Hit(double t, int) { return 0.8 * Noise(t) * std::exp(-t * 30.0); }
double LevelUp(double t, int) { return 0.5 * std::sin(2 * kPi * (440.0 + 880.0 * t) * t) * Envelope(t, 0.6); }
double Heal(double t, int) {
    return 0.4 * (std::sin(2 * kPi * 1046.5 * t) + std::sin(2 * kPi * 1318.5 * t)) * Envelope(t, 0.4);
}
double Growl(double t, int) { return 0.6 * std::sin(2 * kPi * (90.0 + 20.0 * Noise(t)) * t) * Envelope(t, 0.3); }

const Sound kSounds[] = {
    {70, 1, 22050, 16, 0.15, Hit},      // w013: sound 69, the default weapon hit
    {348, 1, 44100, 16, 0.6, LevelUp},  // in005: sound 347, level up
    {408, 1, 11025, 8, 0.4, Heal},      // the heal hits of skills 88, 89 and 90
    {409, 1, 11025, 8, 0.4, Heal},
    {410, 1, 11025, 8, 0.4, Heal},
    {163, 1, 22050, 8, 0.3, Growl},     // mb026_sd01, under wav3
};

// ---------------------------------------------------------------------------------------------
// The select scene's tunes, which its voices loop: pentatonic melodies on a plucked zither over a
// low string, a note's ring carried past the end over the start so that the loop has no seam.

// A note: its start and its length in beats, its pitch as a MIDI key number (69 = A 440 Hz).
struct Note {
    double beat, beats;
    int key;
};
struct Line {
    std::vector<Note> notes;
    double gain, pan;   // pan 0 left .. 1 right
    double ring;        // seconds in which the string falls to 1/e
};
struct Tune {
    size_t entry;
    double beatSeconds, beats;
    std::vector<Line> lines;
    double peak;        // of the written samples, of full scale
};

// Notes one after another from a beat on, as (beats, key) pairs.
std::vector<Note> Phrase(double from, std::initializer_list<std::pair<double, int>> notes) {
    std::vector<Note> out;
    for (const auto& [beats, key] : notes) {
        out.push_back({from, beats, key});
        from += beats;
    }
    return out;
}

// out001, the select screen: A minor pentatonic in 4/4, eight bars at 108 beats a minute.
Tune SelectTune() {
    enum : int { G4 = 67, A4 = 69, C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, G2 = 43, A2 = 45, C3 = 48, D3 = 50,
                 E3 = 52, G3 = 55, A3 = 57 };
    Line melody{Phrase(0, {{1.5, E5}, {0.5, D5}, {1, C5}, {1, D5},          // 1
                           {1, E5}, {1, G5}, {2, E5},                       // 2
                           {1, D5}, {0.5, C5}, {0.5, A4}, {1, C5}, {1, D5}, // 3
                           {1, E5}, {1, D5}, {2, A4},                       // 4
                           {1.5, A5}, {0.5, G5}, {1, E5}, {1, G5},          // 5
                           {1, A5}, {0.5, G5}, {0.5, E5}, {2, D5},          // 6
                           {1, E5}, {0.5, D5}, {0.5, C5}, {1, A4}, {1, G4}, // 7
                           {3, A4}}),                                       // 8
                0.8, 0.4, 0.9};
    // The low string on the first and the third beat of each bar, and the home note held under the
    // melody's last.
    const int roots[7][2] = {{A2, E3}, {C3, G3}, {D3, A3}, {A2, E3}, {C3, G3}, {G2, D3}, {C3, E3}};
    Line bass{{}, 0.45, 0.65, 1.2};
    for (int bar = 0; bar < 7; ++bar) {
        bass.notes.push_back({4.0 * bar, 2, roots[bar][0]});
        bass.notes.push_back({4.0 * bar + 2, 2, roots[bar][1]});
    }
    bass.notes.push_back({28, 3, A2});
    return {0, 60.0 / 108.0, 32, {melody, bass}, 0.43};
}

// out002, the creation window: D major pentatonic in 3/4, twelve bars at 132 beats a minute.
Tune CreationTune() {
    enum : int { D4 = 62, Fs4 = 66, A4 = 69, B4 = 71, D5 = 74, E5 = 76, Fs5 = 78, A5 = 81, Fs2 = 42, A2 = 45,
                 B2 = 47, D3 = 50, E3 = 52 };
    Line melody{Phrase(0, {{1, D5}, {1, E5}, {1, Fs5},               // 1
                           {2, A5}, {1, Fs5},                        // 2
                           {1, E5}, {0.5, D5}, {0.5, B4}, {1, A4},   // 3
                           {2, B4}, {1, D5},                         // 4
                           {1, E5}, {0.5, Fs5}, {0.5, E5}, {1, D5},  // 5
                           {1, B4}, {2, A4},                         // 6
                           {1, Fs4}, {1, A4}, {1, B4},               // 7
                           {2, D5}, {1, E5},                         // 8
                           {1, Fs5}, {1, A5}, {1, Fs5},              // 9
                           {1, E5}, {1, D5}, {1, B4},                // 10
                           {1, A4}, {0.5, B4}, {0.5, A4}, {1, Fs4},  // 11
                           {3, D4}}),                                // 12
                0.8, 0.35, 0.7};
    const int roots[12] = {D3, A2, B2, E3, A2, D3, Fs2, B2, D3, E3, A2, D3};
    Line bass{{}, 0.45, 0.7, 1.0};
    for (int bar = 0; bar < 12; ++bar) bass.notes.push_back({3.0 * bar, 3, roots[bar]});
    return {1, 60.0 / 132.0, 36, {melody, bass}, 0.30};   // a little softer than the select screen's
}

constexpr double kAttack = 0.004, kRelease = 0.08;   // seconds

// A plucked string: a few harmonics over the key's pitch, each dying away faster than the one
// below, a few milliseconds of attack and a short release at the note's end.
double Pluck(double t, double length, double hz, double ring) {
    if (t < 0 || t >= length + kRelease) return 0;
    double v = 0;
    for (int k = 1; k <= 5; ++k)
        v += std::pow(double(k), -1.4) * std::exp(-t * double(k) / ring) * std::sin(2 * kPi * hz * double(k) * t);
    const double release = t < length ? 1.0 : 1.0 - (t - length) / kRelease;
    return v * std::min(1.0, t / kAttack) * release;
}

WaveSpec Render(const Tune& tune) {
    constexpr uint32_t kRate = 22050;
    const size_t frames = size_t(std::lround(tune.beats * tune.beatSeconds * kRate));
    std::vector<double> mix(2 * frames, 0.0);
    for (const Line& line : tune.lines)
        for (const Note& n : line.notes) {
            const double hz = 440.0 * std::pow(2.0, (n.key - 69) / 12.0), length = n.beats * tune.beatSeconds;
            const size_t first = size_t(std::lround(n.beat * tune.beatSeconds * kRate));
            const size_t count = size_t(std::ceil((length + kRelease) * kRate));
            const double gains[2] = {line.gain * (1.0 - line.pan), line.gain * line.pan};
            for (size_t i = 0; i < count; ++i) {
                const double v = Pluck(double(i) / kRate, length, hz, line.ring);
                const size_t at = (first + i) % frames;   // past the end: over the start, as the loop plays it
                mix[2 * at] += gains[0] * v;
                mix[2 * at + 1] += gains[1] * v;
            }
        }
    double loudest = 0;
    for (double v : mix) loudest = std::max(loudest, std::fabs(v));
    std::vector<int16_t> pcm;
    for (double v : mix) pcm.push_back(int16_t(std::lround(32767.0 * v * tune.peak / loudest)));
    WaveSpec spec;
    spec.channels = 2;
    spec.sampleRate = kRate;
    spec.bitsPerSample = 16;
    spec.samples = Pcm16Bytes(pcm);
    return spec;
}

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

std::string HostName(size_t entry) {
    std::string name = SoundFileTable()[entry];
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

bool WriteSounds(const std::string& gameDir) {
    for (const Tune& t : {SelectTune(), CreationTune()})
        if (!WriteWaveFile(gameDir + "/" + HostName(t.entry), Render(t))) return false;
    for (const Sound& s : kSounds)
        if (!WriteWaveFile(gameDir + "/" + HostName(s.entry), Synthesise(s))) return false;
    return true;
}

const bool kRegistered = RegisterSampleWriter("sounds", WriteSounds);

}  // namespace
