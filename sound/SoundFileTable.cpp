/*
 * Builds the sound file paths in cache id order on the first call of SoundFileTable and hands out
 * the same array on later calls. A builder appends names singly or in numbered runs, and an
 * entry's index is simply its place in that sequence. The order of the calls is therefore data:
 * adding, dropping or moving one shifts the id of the files after it.
 */
#include "sound/SoundFileTable.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kWav2 = "sound\\wav2\\";
constexpr const char* kWav3 = "sound\\wav3\\";

class TableBuilder {
public:
    void One(const char* name, const char* folder = kWav2) { m_names.push_back(std::string(folder) + name + ".wav"); }
    // A run of names from one pattern with one number in it, first to last.
    void Run(const char* pattern, int first, int last, const char* folder = kWav2) {
        for (int i = first; i <= last; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, i);
            One(name, folder);
        }
    }
    // The monster sounds come in runs of five, mbNNN_sd01 to mbNNN_sd05.
    void Monsters(std::initializer_list<int> numbers, std::initializer_list<int> inWav3 = {}) {
        for (int n : numbers) {
            const char* folder = kWav2;
            for (int w : inWav3)
                if (w == n) folder = kWav3;
            char pattern[32];
            // The doubled percent sign comes out single, leaving a pattern for Run: 48 gives
            // mb048_sd%02d, which Run turns into mb048_sd01 to mb048_sd05.
            std::snprintf(pattern, sizeof pattern, "mb%03d_sd%%02d", n);
            Run(pattern, 1, 5, folder);
        }
    }
    std::vector<std::string>& Names() { return m_names; }

private:
    std::vector<std::string> m_names;
};

std::vector<std::string> BuildNames() {
    TableBuilder t;
    // Entry 0. The out%03d run below names this file again at entry 29; repeats stay, since each
    // position is an id of its own.
    t.One("out001");
    t.One("out002");
    t.Run("c%03d_1", 1, 6);
    t.Run("c%03d_2", 1, 6);
    t.Run("c%03d", 7, 9);
    t.One("ch001_1");
    t.One("ch001_2");
    t.Run("ch%03d", 2, 4);
    t.One("ch005_1");
    t.One("ch005_2");
    t.Run("ch%03d", 6, 10);
    t.Run("out%03d", 1, 3);
    t.Run("n%03d", 1, 17);
    t.Run("u%03d", 1, 9);
    t.Run("w%03d", 1, 27);
    // The weapon changes faster than the school: 0jn_at_sw_sd01 is entry 85, 0jn_at_bx_sd01 entry
    // 92.
    for (const char* school : {"0jn", "0sa", "0ma"})
        for (const char* weapon : {"sw", "bx", "rd"}) {
            std::string pattern = std::string(school) + "_at_" + weapon + "_sd%02d";
            t.Run(pattern.c_str(), 1, 7);
        }
    t.Monsters({48, 22, 49, 26, 50, 23, 32, 9, 10, 51, 13, 12, 24, 36, 15, 52, 18, 19, 20, 16, 21, 17, 53, 11,
                54, 25, 27, 29, 30, 31, 28, 14, 33, 34, 35, 55},
               {26, 17});
    t.Run("np%03d", 1, 6);
    t.Run("in%03d", 1, 4);
    t.Monsters({56, 57});
    t.Run("in%03d", 5, 14);
    for (const char* name : {"ch011_1", "ch011_2", "ch012", "ch013_1", "ch013_2", "ch014_1", "ch014_2", "ch015_1",
                             "ch015_2"})
        t.One(name);
    t.Run("ch%03d", 16, 20);
    for (const char* name : {"ch021_1", "ch021_2", "ch022_1", "ch022_2", "ch023_1", "ch023_2"}) t.One(name);
    for (const char* weapon : {"bx", "sw", "rd"}) {
        // Only bx has a fourth file, so these loops add 3 * (4 + 3 + 3) = 30 names.
        int last = weapon[0] == 'b' ? 4 : 3;
        for (const char* school : {"0jn", "0sa", "0ma"}) {
            std::string pattern = std::string(school) + "_at_" + weapon + "_sg%02d";
            t.Run(pattern.c_str(), 1, last);
        }
    }
    for (const char* school : {"0jn", "0sa", "0ma"}) t.One((std::string(school) + "_at_bx_sg04_heal").c_str());
    t.One("in024");
    t.One("in025");
    t.Run("ch%03d", 24, 28);
    for (const char* kind : {"pu", "re"})
        for (int n = 1; n <= 3; ++n)
            for (const char* school : {"0jn", "0sa", "0ma"}) {
                char name[32];
                std::snprintf(name, sizeof name, "%s_at_sg_%s%02d", school, kind, n);
                t.One(name);
            }
    // 23 numbers of five files fill entries 436 to 550, which brings the table to exactly
    // kSoundFileCount.
    t.Monsters({73, 75, 76, 77, 78, 79, 80, 81, 82, 84, 3, 4, 18, 20, 21, 23, 29, 33, 52, 60, 62, 63, 67});
    return std::move(t.Names());
}

}  // namespace

std::span<const char* const> SoundFileTable() {
    static const std::vector<std::string> names = BuildNames();
    // These point into the strings of names, so that vector has to stay alive and unchanged as
    // long as the table is used.
    static const std::vector<const char*> pointers = [] {
        std::vector<const char*> p;
        for (const std::string& n : names) p.push_back(n.c_str());
        // A shortfall would leave null entries at the end, and a surplus would be cut off.
        p.resize(kSoundFileCount, nullptr);       // never short, whatever the runs above add up to
        return p;
    }();
    return {pointers.data(), kSoundFileCount};
}
