/*
 * Builds small animation files in memory, spoils one value or count at a time, and checks that
 * CNxaAnim refuses the result. A refused file must leave no frames, nodes or tracks behind, even
 * when the object held a good animation before. The last test goes through Load and files on disk
 * to check the name taken from the path and the message boxes shown on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gfx/CNxaAnim.h"
#include "platform/System.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/formats/NxaWriter.h"
#include "tools/sampledata/SampleModels.h"

namespace {

struct BadNxaCase {
    const char* name;
    // Edits the file model before it is written to bytes, so the rest of the file stays well
    // formed and only the one fault can cause the refusal.
    std::function<void(NxaFile&)> spoil;
};

TEST(NxaLoad, RefusesTrackIndicesOutsideTheTracks) {
    const BadNxaCase kCases[] = {
        {"position track at the track count", [](NxaFile& a) { a.nodes[0].positionTrack = int32_t(a.tracks.size()); }},
        {"rotation track past the track count", [](NxaFile& a) { a.nodes[1].rotationTrack = 1000; }},
        {"position track below -1", [](NxaFile& a) { a.nodes[0].positionTrack = -2; }},
        {"node name fills its field", [](NxaFile& a) { a.nodes[0].name = std::string(64, 'n'); }},
        {"key not a number", [](NxaFile& a) { a.tracks[3].keys[2].x = std::nanf(""); }},
    };
    for (const BadNxaCase& c : kCases) {
        NxaFile a = MakeSwingNxa(FigureBoneNames(3), 4, 1.0f);
        c.spoil(a);
        CNxaAnim anim;
        EXPECT_FALSE(anim.Parse(WriteNxa(a))) << c.name;
        EXPECT_EQ(anim.FrameCount(), 0u) << c.name;
        EXPECT_TRUE(anim.Nodes().empty() && anim.Tracks().empty()) << c.name;
    }
}

TEST(NxaLoad, RefusesCountsTheFileCannotHold) {
    NxaFile a = MakeSwingNxa(FigureBoneNames(2), 3, 1.0f);
    std::vector<uint8_t> good = WriteNxa(a);
    CNxaAnim anim;
    // Proves that the untouched bytes load; otherwise the refusals below could come from a wrong
    // layout.
    ASSERT_TRUE(anim.Parse(good));
    EXPECT_EQ(anim.FrameCount(), 3u);
    // Takes the bytes by value, so each case patches its own copy of `good`. The number is written
    // low byte first.
    auto put32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
        return b;
    };
    const size_t trackCountAt = CNxaAnim::kHeaderSize + 2 * CNxaAnim::kNodeSize;
    // The good file has 3 frames and 2 nodes, so a frame count of 4 is just one too many.
    // 0x40000000 times any key size divisible by four is a multiple of 2^32; a 32-bit product
    // would wrap to 0 and seem to fit.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> kCases = {
        {"node count past the file", put32(good, 12, 1000)},
        {"frame count past the file", put32(good, 4, 4)},
        {"frames whose key bytes overflow 32 bits", put32(good, 4, 0x40000000)},
        {"track count past the file", put32(good, trackCountAt, 5)},
        {"cut inside the last key", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
    };
    for (const auto& [name, bytes] : kCases) EXPECT_FALSE(anim.Parse(bytes)) << name;
}

TEST(NxaLoad, MissingAndBrokenFilesAreReportedUnderTheLoadersCaption) {
    ScratchDir dir;
    MessageBoxes boxes;
    dir.Write("save2/npc/nxa/np001_an01.nxa", WriteNxa(MakeSwingNxa({"Hips"}, 2, 1.0f)));
    // The length is passed explicitly because the second byte is zero, which would end a plain C
    // string.
    dir.Write("bad.nxa", std::string("\x02\x00\x04\x04", 4));
    CNxaAnim anim;
    EXPECT_TRUE(anim.Load("save2\\npc\\nxa\\np001_an01.nxa"));
    EXPECT_EQ(anim.Name(), "np001_an01");
    EXPECT_FALSE(anim.Load("gone.nxa"));
    EXPECT_FALSE(anim.Load("bad.nxa"));
    // A null path fails without a message: three failed loads, but only two boxes.
    EXPECT_FALSE(anim.Load(nullptr));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0], "NXA Load Error: Couldn't open nxa sourcefile gone.nxa");
    EXPECT_EQ(boxes.Shown()[1].rfind("NXA Load Error: ", 0), 0u);
    EXPECT_EQ(anim.FrameCount(), 0u);
}

}  // namespace
