// The sample folder's select-scene tunes as the sound cache reads them: music a player hears as
// such (many notes, struck one after another, on several pitches, for several seconds), at the
// level the four-note loops they replace had, and all of the sample's sounds within the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "sound/CWaveFile.h"
#include "support/RowName.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Heard {
    bool ok = false;
    uint32_t rate = 0;
    std::vector<double> mono;   // the channels' mean, of full scale
    double peak = 0;            // the loudest sample of any channel, of full scale
};

// A sample file read through the client's own reader, 16-bit PCM.
Heard Read(const std::string& path) {
    std::ifstream in(std::string(ORVEN_SAMPLE_GAME) + "/" + path, std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CWaveFile wave;
    Heard h;
    if (wave.OpenImage(std::move(image)) != hr::S_OK) return h;
    const WaveFormat& f = *wave.Format();
    if (f.formatTag != kWaveFormatPcm || f.bitsPerSample != 16 || f.channels == 0) return h;
    std::vector<uint8_t> bytes(wave.GetSize());
    uint32_t got = 0;
    if (wave.Read(bytes.data(), uint32_t(bytes.size()), &got) != hr::S_OK) return h;
    const size_t frames = got / 2 / f.channels;
    for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (size_t c = 0; c < f.channels; ++c) {
            int16_t s;
            std::memcpy(&s, &bytes[2 * (i * f.channels + c)], 2);
            sum += s / 32768.0;
            h.peak = std::max(h.peak, std::fabs(s / 32768.0));
        }
        h.mono.push_back(sum / f.channels);
    }
    h.rate = f.samplesPerSec;
    h.ok = true;
    return h;
}

// Where notes are struck: the 10 ms steps whose 20 ms of sound carry half as much energy again as
// each of the two stretches of 20 ms that end before it and 10 ms before it, and a fiftieth of the
// loudest step's at least; a new note no sooner than 60 ms after the last. (In the tunes a note
// comes in at 1.9 times or more, and no stretch elsewhere rises 1.05 times.) A note that only
// changes pitch, without being struck, is no onset.
std::vector<size_t> Onsets(const Heard& h) {
    const size_t hop = h.rate / 100, window = 2 * hop;
    std::vector<double> energy;
    for (size_t at = 0; at + window <= h.mono.size(); at += hop) {
        double e = 0;
        for (size_t i = at; i < at + window; ++i) e += h.mono[i] * h.mono[i];
        energy.push_back(e);
    }
    const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    std::vector<size_t> onsets;
    for (size_t k = 0; k < energy.size(); ++k) {
        const double before = std::max(k >= 2 ? energy[k - 2] : 0.0, k >= 3 ? energy[k - 3] : 0.0);
        const bool quietBefore = onsets.empty() || k - onsets.back() / hop >= 6;
        if (energy[k] > 1.5 * before && energy[k] > loudest / 50 && quietBefore) onsets.push_back(k * hop);
    }
    return onsets;
}

// The pitch that leads from 20 ms after an onset for 100 ms (less when the next note comes
// sooner), as the nearest MIDI key (69 = A 440 Hz) of 36..96, by the strength of each key's
// frequency in that stretch.
int LeadingKey(const Heard& h, size_t from, size_t to) {
    from += h.rate / 50;
    to = std::min({to, from + h.rate / 10, h.mono.size()});
    int best = -1;
    double strongest = 0;
    for (int key = 36; key <= 96; ++key) {
        const double w = 2 * kPi * 440.0 * std::pow(2.0, (key - 69) / 12.0) / h.rate;
        double re = 0, im = 0;
        for (size_t i = from; i < to; ++i) {
            re += h.mono[i] * std::cos(w * double(i));
            im += h.mono[i] * std::sin(w * double(i));
        }
        if (re * re + im * im > strongest) {
            strongest = re * re + im * im;
            best = key;
        }
    }
    return best;
}

struct TuneCase {
    const char* name;
    const char* path;
    double leastSeconds;
    size_t onsets, keys;   // the tune's notes struck, and the pitches its melody leads with
    double peak;           // of full scale, before
};
// Before, each file was two seconds of four notes that changed pitch without being struck again,
// 22050 Hz stereo at these peaks, worked out from the writer's sums:
// - out001: 0.3 sin x + 0.15 sin 2x on the left peaks at 0.3 x 1.299 (x = pi / 3), and
//   0.3 sin x + 0.15 sin 1.5x on the right at 0.3 x 1.428 (where cos x + 0.75 cos 1.5x = 0,
//   x = 1.295): 0.4284 of full scale;
// - out002: 0.3 sin of one note at a time: 0.30.
// The tunes now: the first a melody of 29 notes on 7 keys over a low string struck on the melody's
// beats, the second one of 33 notes on 8 keys.
const TuneCase kTunes[] = {
    {"out001, the select screen's", "sound/wav2/out001.wav", 8.0, 29, 7, 0.4284},
    {"out002, the creation window's", "sound/wav2/out002.wav", 8.0, 33, 8, 0.30},
};

class SampleTunes : public ::testing::TestWithParam<TuneCase> {};

TEST_P(SampleTunes, AreMusicAtTheirOldLevel) {
    const TuneCase& c = GetParam();
    const Heard h = Read(c.path);
    ASSERT_TRUE(h.ok) << c.path;
    EXPECT_GE(double(h.mono.size()) / h.rate, c.leastSeconds) << "seconds";
    const std::vector<size_t> onsets = Onsets(h);
    EXPECT_EQ(onsets.size(), c.onsets) << "notes struck";
    std::set<int> keys;
    for (size_t k = 0; k < onsets.size(); ++k)
        keys.insert(LeadingKey(h, onsets[k], k + 1 < onsets.size() ? onsets[k + 1] : h.mono.size()));
    EXPECT_EQ(keys.size(), c.keys) << "pitches";
    EXPECT_LE(std::fabs(20 * std::log10(h.peak / c.peak)), 1.0) << "peak " << h.peak << " against " << c.peak;
}

INSTANTIATE_TEST_SUITE_P(Rows, SampleTunes, ::testing::ValuesIn(kTunes),
                         [](const auto& info) { return RowName(info.param.name); });

// The select scene creates both of its voices at once, and the world's sounds follow them into the
// cache (10000000 bytes): all of the sample's sounds fit it together, so none has to be read again.
TEST(SampleSounds, AllFitTheSoundCacheTogether) {
    uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(ORVEN_SAMPLE_GAME) + "/sound"))
        if (e.is_regular_file()) bytes += e.file_size();
    EXPECT_GT(bytes, 0u);
    EXPECT_LE(bytes, 10000000u);
}

}  // namespace
