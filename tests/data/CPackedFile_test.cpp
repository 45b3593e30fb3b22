/*
 * Tests the reader of packed table files against files built byte by byte, and the matching writer
 * by round trips. A file has a header with a body size P and an output size N, and its bytes are
 * bit-scrambled. The body is either stored as it is, or a CRC followed by an LZSS stream when P is
 * below N. Hand-made streams aim at single rules of the format, such as window positions, lengths
 * and limits. The rest covers reading from the game folder, the bit order taken from the settings,
 * and plain whole-file reads.
 */
#include "data/CPackedFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ByteWriter.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "support/ScratchDir.h"
#include "tools/formats/PackedFileWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Not the identity, so a reader that forgets to unscramble a header or body byte fails.
const CPackedFile::BitOrder kOrder = {6, 3, 0, 7, 1, 4, 2, 5};

// Takes the characters alone, with no terminating zero, so sizes match the text length.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A fixed seed gives the same bytes on each run, so a failure can be repeated.
Bytes Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = uint8_t(rng());
    return b;
}

// A packed file from an LZSS stream; the CRC is that of `content` plus `crcError`.
Bytes PackedFile(const LzssBitWriter& stream, const Bytes& content, uint32_t crcError = 0, size_t cut = 0) {
    ByteWriter body;
    // The CRC covers the unpacked content, not the stream, so it can only be checked after
    // unpacking.
    body.U32(platform::checksum::Crc32(content.data(), content.size()) + crcError);
    Bytes s = stream.Bytes();
    body.Bytes(s.data(), s.size());
    // P counts the four CRC bytes and the stream together.
    uint32_t p = uint32_t(body.Size());
    Bytes file = ScramblePackedFile(p, uint32_t(content.size()), body.Data(), kOrder);
    // Bytes are cut only after P went into the header, so the header then promises more than the
    // file holds.
    file.resize(file.size() - cut);
    return file;
}

// A stream only counts as packed when its body is shorter than its output, so every hand-made
// stream starts with 69 bytes of 'p' from one literal and four self-overlapping copies; what
// follows it starts at window position 70.
constexpr unsigned kAfterPad = 70;

// The literal helpers extend both the stream and the expected output. Copies made directly on bits
// do not touch want, so a test has to add their bytes itself.
struct Stream {
    LzssBitWriter bits;
    Bytes want;
    Stream() {
        bits.Literal('p');
        // A length code stands for that many bytes plus two, so code 15 copies 17 and the pad is 1
        // + 4 * 17 = 69 bytes. The window is written from position 1, where the single 'p' lies.
        for (int i = 0; i < 4; ++i) bits.Copy(1, 15);
        want.assign(69, 'p');
    }
    void Literal(uint8_t b) { bits.Literal(b); want.push_back(b); }
    void Literals(const std::string& s) { for (char c : s) Literal(uint8_t(c)); }
};

struct ReadCase {
    const char* name;
    Bytes file;
    // No value means the file must be refused. An empty Bytes is a different answer: a valid file
    // with nothing in it.
    std::optional<Bytes> expected;
};

std::vector<ReadCase> ReadCases() {
    std::vector<ReadCase> cases;
    Bytes table = Text("stored table bytes");
    cases.push_back({"P equal to N is stored, with no checksum",
                     ScramblePackedFile(uint32_t(table.size()), uint32_t(table.size()), table, kOrder), table});
    // P is 18 and N is 6, so the rest of the body is ignored.
    cases.push_back({"P above N yields the first N body bytes",
                     ScramblePackedFile(uint32_t(table.size()), 6, table, kOrder), Text("stored")});
    cases.push_back({"empty stored table", ScramblePackedFile(0, 0, {}, kOrder), Bytes{}});
    {
        Stream s;   // only literals and copies from position 1
        s.bits.End();
        cases.push_back({"a literal and copies of length code 15", PackedFile(s.bits, s.want), s.want});
    }
    {   // "ab", then a copy of the two from the absolute position where 'a' went.
        Stream s;
        s.Literals("ab");
        // Code 0 copies two bytes, the shortest copy there is. 'a' and 'b' lie at positions 70 and
        // 71.
        s.bits.Copy(kAfterPad, 0);
        s.bits.End();
        Bytes want = s.want;
        want.insert(want.end(), {'a', 'b'});
        cases.push_back({"a copy of length code 0 from an absolute position", PackedFile(s.bits, want), want});
    }
    {   // A copy from just behind the write position repeats the last byte.
        Stream s;
        s.Literals("xy");
        // Position 71 holds the 'y' just written. The copy must go byte by byte, since 16 of its
        // 17 source bytes do not exist when it starts.
        s.bits.Copy(kAfterPad + 1, 15);
        s.bits.End();
        Bytes want = s.want;
        want.insert(want.end(), 17, 'y');
        cases.push_back({"a copy reading its own output", PackedFile(s.bits, want), want});
    }
    {   // Pad up to window position 4082, then 20 literals wrap it: 4094 and 4095 hold literals 12
        // and 13, positions 0 and 1 literals 14 and 15.
        Stream s;
        // The pad ends before position 70, and 236 * 17 = 4012 more bytes lead to 4082.
        for (int i = 0; i < 236; ++i) s.bits.Copy(1, 15);
        s.want.resize(69 + 236 * 17, 'p');
        Bytes lits = Noise(20, 7);
        for (uint8_t b : lits) s.Literal(b);
        // Code 2 copies four bytes, from 4094, 4095, 0 and 1, so the source position has to wrap
        // at 4096.
        s.bits.Copy(4094, 2);
        s.bits.End();
        Bytes want = s.want;
        want.insert(want.end(), {lits[12], lits[13], lits[14], lits[15]});
        cases.push_back({"a copy across the window's end", PackedFile(s.bits, want), want});
    }
    Stream good;
    good.Literals("ok");
    good.bits.End();
    cases.push_back({"a CRC off by one", PackedFile(good.bits, good.want, 1), std::nullopt});
    // The last argument cuts one byte off the end of the file.
    cases.push_back({"a body shorter than P", PackedFile(good.bits, good.want, 0, 1), std::nullopt});
    {
        Stream s = good;
        Bytes want = s.want;
        // N asks for one byte more than the stream yields before its end mark.
        want.push_back('!');
        cases.push_back({"a stream that ends before N bytes", PackedFile(s.bits, want), std::nullopt});
    }
    {
        Stream s;
        s.Literals("ok");
        s.bits.Copy(kAfterPad, 1);   // three bytes where two fit
        s.bits.End();
        Bytes want = s.want;
        want.insert(want.end(), {'o', 'k'});
        cases.push_back({"a copy that would write past N", PackedFile(s.bits, want), std::nullopt});
    }
    {
        Stream s;
        s.Literals("ok");
        s.bits.End();
        Bytes want = s.want;
        // N is now one less than the stream yields, so the last literal has no room.
        want.pop_back();
        cases.push_back({"a literal that would write past N", PackedFile(s.bits, want), std::nullopt});
    }
    {
        Stream s;
        s.Literals("ok");   // no end mark: the stream runs out
        cases.push_back({"a stream that reads past the body", PackedFile(s.bits, s.want), std::nullopt});
    }
    cases.push_back({"a header shorter than nine bytes", Bytes{0x4B, 1, 2, 3, 4, 5, 6, 7}, std::nullopt});
    // Four stream bytes are left after the CRC, far too few for an output of nearly 4 GB.
    cases.push_back({"a size the body cannot reach",
                     ScramblePackedFile(8, 0xFFFFFFF0u, Bytes(8, 0xAA), kOrder), std::nullopt});
    // P is below N, so the body counts as packed, but three bytes cannot hold the four of a CRC.
    cases.push_back({"a packed body too short for its CRC", ScramblePackedFile(3, 10, Bytes(3, 0), kOrder),
                     std::nullopt});
    return cases;
}

TEST(PackedFile, UnpacksEveryBodyKindAndRefusesBadOnes) {
    for (const ReadCase& c : ReadCases()) {
        // A new reader for each case keeps one stream's window from helping the next.
        CPackedFile reader(kOrder);
        EXPECT_EQ(reader.Unpack(c.file), c.expected) << c.name;
    }
}

TEST(PackedFile, WindowIsClearedForEveryFile) {
    // The same reader takes all three files, since this test is about what it carries over from
    // one to the next.
    CPackedFile reader(kOrder);
    ASSERT_TRUE(reader.Unpack(PackTable(Noise(5000, 3), PackMode::kStored, kOrder)));
    Stream first;
    // 300 * 17 = 5100 bytes is more than the window's 4096, so no position is left without a 'p'.
    for (int i = 0; i < 300; ++i) first.bits.Copy(1, 15);   // fills the window with 'p'
    first.want.resize(69 + 300 * 17, 'p');
    first.bits.End();
    ASSERT_TRUE(reader.Unpack(PackedFile(first.bits, first.want)));
    // Position 3000 was written by no byte of this file: it reads as zero, not as the last file's.
    Stream second;
    // The pad reaches only positions 1 to 69, so 3000 is untouched and the two copied bytes must
    // be zero.
    second.bits.Copy(3000, 0);
    second.bits.End();
    second.want.insert(second.want.end(), 2, 0);
    EXPECT_EQ(reader.Unpack(PackedFile(second.bits, second.want)), second.want);
}

TEST(PackedFile, WriterRoundTripsAndPacksSmaller) {
    struct Content { const char* name; Bytes bytes; bool compressible; };
    // Each record takes 2 + 1 + 21 + 4 = 28 bytes. Padded names and repeating fields give the
    // packer much to copy.
    Bytes records;
    for (int i = 0; i < 3000; ++i) {
        ByteWriter w;
        w.U16(uint16_t(i + 1)); w.U8(uint8_t(2 + i % 8)); w.FixedString("item " + std::to_string(i), 21);
        w.U32(uint32_t(100 * (i % 50)));
        records.insert(records.end(), w.Data().begin(), w.Data().end());
    }
    const Content contents[] = {
        {"random bytes do not pack", Noise(5000, 11), false},
        {"records pack", records, true},
        {"a long run wraps the window many times", Bytes(70000, 0x5A), true},
        {"a single byte", Bytes{42}, false},
        {"nothing", Bytes{}, false},
    };
    for (const Content& c : contents) {
        for (PackMode mode : {PackMode::kStored, PackMode::kPacked}) {
            Bytes file = PackTable(c.bytes, mode, kOrder);
            CPackedFile reader(kOrder);
            EXPECT_EQ(reader.Unpack(file), c.bytes) << c.name;
            // Only content that can shrink is checked for size. Random or tiny content must still
            // come back unchanged, whatever mode was asked for.
            if (mode == PackMode::kPacked && c.compressible) {
                EXPECT_LT(file.size(), c.bytes.size()) << c.name;
            }
        }
    }
}

TEST(PackedFile, ReadsFromTheGameFolderAndReportsTheSize) {
    ScratchDir dir;
    Bytes content = Text("some table, some table, some table");
    dir.Write("save/table_client/x.tbl", PackTable(content, PackMode::kPacked, kOrder));
    CPackedFile reader(kOrder);
    uint32_t size = 0;
    // The file was written as x.tbl with forward slashes, so this also checks that the lookup
    // accepts backslashes and ignores case.
    EXPECT_EQ(reader.Read("save\\table_client\\X.TBL", &size), content);
    // The size reported is that of the unpacked content, not of the file on disk.
    EXPECT_EQ(size, content.size());
    EXPECT_FALSE(reader.Read("save\\table_client\\missing.tbl", &size));
}

// An order is taken whole or not at all: a repeat, a wrong count or a position out of range brings
// back the default, never a partly used list.
TEST(PackedFile, BitOrderSettingFallsBackToTheDefault) {
    struct OrderCase { const char* name; const char* value; CPackedFile::BitOrder expected; };
    const OrderCase cases[] = {
        {"a valid order is taken", "7,6,5,4,3,2,1,0", {7, 6, 5, 4, 3, 2, 1, 0}},
        {"spaces around entries", " 1, 0 ,2,3,4,5,6,7", {1, 0, 2, 3, 4, 5, 6, 7}},
        {"a repeated position", "0,0,2,3,4,5,6,7", CPackedFile::DefaultBitOrder()},
        {"too few entries", "0,1,2,3,4,5,6", CPackedFile::DefaultBitOrder()},
        {"too many entries", "0,1,2,3,4,5,6,7,0", CPackedFile::DefaultBitOrder()},
        {"a position above 7", "8,1,2,3,4,5,6,7", CPackedFile::DefaultBitOrder()},
    };
    for (const OrderCase& c : cases) {
        platform::settings::Clear();
        platform::settings::Set(CPackedFile::kBitOrderKey, c.value);
        EXPECT_EQ(CPackedFile::BitOrderFromSettings(), c.expected) << c.name;
    }
    platform::settings::Clear();
    EXPECT_EQ(CPackedFile::BitOrderFromSettings(), CPackedFile::DefaultBitOrder());
    // A repeated position would send two bits to one place and lose one, so the fallback itself
    // must pass the check.
    EXPECT_TRUE(CPackedFile::IsPermutation(CPackedFile::DefaultBitOrder()));
}

TEST(ReadWholeFile, ReportsAMissingFileOnceAndReadsAnEmptyOne) {
    ScratchDir dir;
    std::vector<std::string> boxes;
    platform::sys::SetMessageBoxHook([&](WindowHandle, const std::string& text, const std::string& caption) {
        boxes.push_back(caption + "|" + text);
    });
    EXPECT_FALSE(platform::files::ReadWholeFile("save\\nope.nxd"));
    dir.Write("empty.bin", std::string());
    auto empty = platform::files::ReadWholeFile("empty.bin");
    // Removed before the first ASSERT, which can leave the test early: the hook refers to the
    // local boxes and must not outlive it.
    platform::sys::SetMessageBoxHook(nullptr);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // Comparing the whole list proves that the missing file gave one box and the empty file none.
    EXPECT_EQ(boxes, std::vector<std::string>{"File open failed|Couldn't open save\\nope.nxd."});
}

}  // namespace
