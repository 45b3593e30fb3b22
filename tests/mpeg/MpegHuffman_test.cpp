// The quick pair and quadruple lookups against the plain code-by-code decoding of the same bits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mpeg/MpegBitReader.h"
#include "mpeg/MpegHuffman.h"

namespace {

// Runs the same pseudo-random bytes through a table twice, once with DecodePair or DecodeQuad and
// once with Decode followed by explicit linbits and sign reads. The values and the bit position
// must agree after each code, so a wrong length is reported at the code that caused it and not as
// garbage later on. Table numbers from 32 up take the quadruple path, lower ones the pair path.
struct QuickCase {
    const char* name;   // the fault the row would catch
    int table;
};
const QuickCase kQuickCases[] = {
    {"signs of a short pair read y before x", 1},
    {"a pair whose signs run past the quick bits", 3},
    {"4 x 4 table values taken from the wrong index halves", 6},
    {"6 x 6 table with codes longer than the quick look", 9},
    {"15 in a table without linbits is a plain value", 15},
    {"an escape 15 must take its linbits", 16},
    {"escapes with many linbits", 23},
    {"the second escape family", 24},
    {"count1 table A signs out of v, w, x, y order", 32},
    {"count1 table B lengths", 33},
};

class QuickLookup : public testing::TestWithParam<QuickCase> {};

TEST_P(QuickLookup, MatchesCodeByCodeDecoding) {
    const QuickCase& c = GetParam();
    const MpegHuffman& h = MpegHuffman::Table(c.table);
    const int linbits = c.table < 32 ? MpegHuffman::Linbits(c.table) : 0;
    std::mt19937 random(uint32_t(c.table));
    for (int round = 0; round < 200; ++round) {
        // Mostly zero bits favour the short codes; all ones reach the escapes and long codes.
        std::vector<uint8_t> bytes(64);
        const int density = round % 4;
        for (uint8_t& b : bytes) {
            // A bit is set with probability 1/8 at density 0, 3/4 at density 1 and 1/2 at
            // densities 2 and 3.
            uint32_t v = random() & 0xFF;
            b = density == 0 ? uint8_t(v & random() & random()) : density == 1 ? uint8_t(v | random()) : uint8_t(v);
        }
        MpegBitReader quick(bytes.data(), bytes.size()), plain(bytes.data(), bytes.size());
        for (int n = 0; n < 40 && plain.Position() < 8 * bytes.size(); ++n) {
            int got[4] = {}, want[4] = {};
            if (c.table >= 32) {
                h.DecodeQuad(quick, got);
                const int v = h.Decode(plain);
                for (int i = 0; i < 4; ++i) {
                    // The first value sits in the highest of the four bits: v = 10 gives 1, 0, 1,
                    // 0, and two sign bits follow in that order.
                    want[i] = (v >> (3 - i)) & 1;
                    if (want[i] && plain.Get(1)) want[i] = -1;
                }
            } else {
                h.DecodePair(quick, linbits, got[0], got[1]);
                const int v = h.Decode(plain);
                int x = v >> 4, y = v & 15;
                // The stream order is x linbits, x sign, y linbits, y sign. With v = 0xF3 and
                // linbits that read 5, x becomes 20 and y stays 3.
                if (linbits && x == 15) x += int(plain.Get(linbits));
                if (x && plain.Get(1)) x = -x;
                if (linbits && y == 15) y += int(plain.Get(linbits));
                if (y && plain.Get(1)) y = -y;
                want[0] = x;
                want[1] = y;
            }
            for (int i = 0; i < 4; ++i) ASSERT_EQ(got[i], want[i]) << c.name << ": round " << round << " code " << n;
            ASSERT_EQ(quick.Position(), plain.Position()) << c.name << ": round " << round << " code " << n;
        }
    }
}

// The table number is the test name, so two rows may not share a table: gtest refuses duplicate
// names.
INSTANTIATE_TEST_SUITE_P(Tables, QuickLookup, testing::ValuesIn(kQuickCases),
                         [](const testing::TestParamInfo<QuickCase>& info) { return "table" + std::to_string(info.param.table); });

} // namespace
