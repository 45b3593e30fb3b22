/*
 * Checks the chunk framing of a 16-bit id, a 32-bit size and a body, both low byte first, written
 * into a ByteWriter and read from a memory image. Chunks nest in one writer, so an inner chunk
 * closes before its outer one, whose size then covers it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/ews/CEwsChunk.h"
#include "effects/fx/CMemFile.h"

namespace {

TEST(EwsChunk, AWrittenChunkPatchesItsSizeOnClose) {
    ByteWriter out;
    out.U8(0xAA);
    CEwsChunk outer(out, 0x1000);
    const uint8_t body[3] = {1, 2, 3};
    outer.Write(body, 3);
    {
        CEwsChunk inner(out, 0x0005);
        inner.Out().U32(7);
        inner.Close();
        EXPECT_EQ(inner.Size(), 4u);
    }
    outer.Close();
    // The outer body is 3 bytes, then the inner chunk's header (2 for the id, 4 for the size) and
    // its 4 bytes: 13 in total.
    EXPECT_EQ(outer.Size(), 3u + 6 + 4);
    EXPECT_EQ(outer.Read(nullptr, 0), -1);   // a writing chunk reads nothing
    EXPECT_FALSE(outer.In().Ok());
    const std::vector<uint8_t> expect = {0xAA, 0x00, 0x10, 13, 0, 0, 0, 1, 2, 3, 0x05, 0x00, 4, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(out.Data(), expect);
}

TEST(EwsChunk, AReadChunkTakesItsHeaderAndReadsOnlyWhatTheImageHolds) {
    CMemFile image;
    ASSERT_TRUE(image.LoadFromMemory("x", {0x08, 0x02, 5, 0, 0, 0, 9, 8, 7}));
    CEwsChunk chunk(image);
    EXPECT_TRUE(chunk.IsReading());
    EXPECT_EQ(chunk.Id(), 0x0208);
    EXPECT_EQ(chunk.Size(), 5u);
    EXPECT_EQ(image.Position(), 6u);
    uint8_t two[2] = {};
    EXPECT_EQ(chunk.Read(two, 2), 2);
    EXPECT_EQ(two[1], 8);
    uint8_t more[4] = {1, 1, 1, 1};
    // One byte is left, although the header's size of 5 promises three more; the read fails
    // instead of returning a part.
    EXPECT_EQ(chunk.Read(more, 4), -1);
    EXPECT_FALSE(chunk.In().Ok());
    chunk.Write(two, 2);   // nothing in reading mode
    chunk.Out().U32(1);
    EXPECT_EQ(image.Size(), 9u);
    chunk.AddLink("a", "b");
    EXPECT_EQ(chunk.Links().size(), 1u);
    chunk.TakeLinks();
    EXPECT_TRUE(chunk.Links().empty());
}

TEST(EwsChunk, AMemoryImageRefusesNothingToHold) {
    CMemFile image;
    EXPECT_FALSE(image.LoadFromMemory("", {1}));
    EXPECT_FALSE(image.LoadFromMemory("x", {}));
    EXPECT_FALSE(image.LoadFromFile("no/such.ews"));
    ASSERT_TRUE(image.LoadFromMemory("x", {1, 2}));
    EXPECT_EQ(image.Name(), "x");
    image.Reset();
    EXPECT_EQ(image.Size(), 0u);
    EXPECT_EQ(image.Reader().U8(), 0);
    EXPECT_FALSE(image.Reader().Ok());
}

}  // namespace
