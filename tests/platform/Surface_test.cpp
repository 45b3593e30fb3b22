/*
 * Fills small surfaces with known numbers, blits between them and reads single pixels back. Put
 * and Get lock and unlock the surface for each pixel, so neither may be used while a test holds a
 * lock on it. Numbered puts a known value at each position, so a copy that lands in the wrong
 * place shows as a wrong number, and AllZero shows that a refused blit wrote nothing at all. The
 * last tests cover the mip chain and the expansion of 16-bit pixels to 32-bit texels.
 */
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t Get(Surface& s, int x, int y) {
    int pitch = 0;
    const uint8_t* p = s.Lock(&pitch);
    uint32_t v = 0;
    // Rows are found by the pitch, not the width, since a row may be padded. Copying bytes avoids
    // assuming that the pointer is aligned for the pixel type.
    if (s.BytesPerPixel() == 4) std::memcpy(&v, p + y * pitch + x * 4, 4);
    else {
        uint16_t h;
        std::memcpy(&h, p + y * pitch + x * 2, 2);
        v = h;
    }
    s.Unlock();
    return v;
}

// Writes two bytes whatever the format, so it suits 16-bit surfaces only; Get also handles
// four-byte pixels. The position is not checked.
void Put(Surface& s, int x, int y, uint16_t v) {
    int pitch = 0;
    uint8_t* p = s.Lock(&pitch);
    std::memcpy(p + y * pitch + x * 2, &v, 2);
    s.Unlock();
}

// A surface whose pixel (x, y) holds 1 + x + 16 y.
std::unique_ptr<Surface> Numbered(int w, int h, PixelFormat f = PixelFormat::RGB565) {
    // Values are unique up to sixteen columns; beyond that they repeat, as (16, 0) and (0, 1) both
    // hold 17. The smallest is 1, so no pixel is zero.
    auto s = Surface::Create(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Put(*s, x, y, static_cast<uint16_t>(1 + x + 16 * y));
    return s;
}

// Works as a check for stray writes because a new surface starts out zeroed.
bool AllZero(Surface& s) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (Get(s, x, y) != 0) return false;
    return true;
}

TEST(Surface, LockGivesPaddedPitchAndRefusesASecondLock) {
    auto s = Surface::Create(3, 2, PixelFormat::RGB565);
    int pitch = 0;
    ASSERT_NE(s->Lock(&pitch), nullptr);
    // Three pixels of two bytes need 6 bytes, and the pitch must be a multiple of four, so it is
    // at least 8.
    EXPECT_GE(pitch, 6);
    EXPECT_EQ(pitch % 4, 0);
    // The refused call leaves the first lock in place, and a single Unlock is enough to make the
    // surface lockable again.
    EXPECT_EQ(s->Lock(&pitch), nullptr);
    s->Unlock();
    EXPECT_NE(s->Lock(&pitch), nullptr);
    s->Unlock();
    // A size out of range gives null, not a surface, so a caller has to check the result.
    EXPECT_EQ(Surface::Create(0, 4, PixelFormat::RGB565), nullptr);
    EXPECT_EQ(Surface::Create(4, 9000, PixelFormat::RGB565), nullptr);
}

// x and y are the destination corner. The source edges are left, top, right and bottom, the last
// two exclusive, against a 4x4 source and a 6x6 target: a 2-wide blit at x = 5 would end at 7.
struct RefusalCase {
    const char* name;
    int x, y;
    Rect src;
};
const RefusalCase kRefusals[] = {
    {"source left of its surface", 0, 0, {-1, 0, 2, 2}},
    {"source above its surface", 0, 0, {0, -1, 2, 2}},
    {"source past the right edge", 0, 0, {2, 0, 5, 2}},
    {"source past the bottom edge", 0, 0, {0, 2, 2, 5}},
    {"source of no width", 0, 0, {1, 1, 1, 3}},
    {"source of negative height", 0, 0, {0, 3, 2, 1}},
    {"destination left of the target", -1, 0, {0, 0, 2, 2}},
    {"destination above the target", 0, -1, {0, 0, 2, 2}},
    {"destination past the right edge", 5, 0, {0, 0, 2, 2}},
    {"destination past the bottom edge", 0, 5, {0, 0, 2, 2}},
};

TEST(Surface, BlitsThatOverhangAnyEdgeWriteNothing) {
    auto src = Numbered(4, 4);
    // No source pixel is zero, so this key skips nothing, and any pixel written by a keyed blit
    // would be noticed.
    src->SetColorKey(0);
    for (const RefusalCase& c : kRefusals) {
        // A new target for each case, so that a stray write is reported under the case that made
        // it.
        auto dst = Surface::Create(6, 6, PixelFormat::RGB565);
        EXPECT_FALSE(dst->BltFast(c.x, c.y, *src, &c.src, kBltFastWait)) << c.name;
        EXPECT_FALSE(dst->BltFast(c.x, c.y, *src, &c.src, kBltFastSrcColorKey | kBltFastWait)) << c.name;
        const Rect d{c.x, c.y, c.x + 2, c.y + 2};
        EXPECT_FALSE(dst->Blt(&d, src.get(), &c.src, kBltKeySrc | kBltWait, nullptr)) << c.name;
        EXPECT_TRUE(AllZero(*dst)) << c.name;
    }
    // Blt refuses destinations that overhang even when the source is fine, fills included.
    auto dst = Surface::Create(6, 6, PixelFormat::RGB565);
    const Rect inside{0, 0, 2, 2};
    BltFx fx;
    fx.fillColor = 0xFFFF;
    // The last rectangle lies inside the target but has no width, which is refused like an
    // overhang.
    for (const Rect& d : {Rect{-1, 0, 2, 2}, Rect{0, -1, 2, 2}, Rect{5, 0, 7, 2}, Rect{0, 5, 2, 7}, Rect{2, 2, 2, 4}}) {
        EXPECT_FALSE(dst->Blt(&d, src.get(), &inside, kBltWait, nullptr));
        EXPECT_FALSE(dst->Blt(&d, nullptr, nullptr, kBltColorFill, &fx));
    }
    EXPECT_TRUE(AllZero(*dst));
}

TEST(Surface, BlitsRefusedForMismatchedOrBusySurfaces) {
    auto src = Numbered(2, 2);
    auto dst = Surface::Create(4, 4, PixelFormat::RGB565);
    EXPECT_FALSE(dst->BltFast(0, 0, *src, nullptr, kBltFastSrcColorKey)) << "key asked, none set";
    // Both surfaces have 16-bit pixels, yet the blit is refused: formats must match, as nothing is
    // converted.
    auto other = Surface::Create(2, 2, PixelFormat::RGB555);
    EXPECT_FALSE(dst->BltFast(0, 0, *other, nullptr, 0)) << "formats differ";
    int pitch;
    src->Lock(&pitch);
    EXPECT_FALSE(dst->BltFast(0, 0, *src, nullptr, 0)) << "source locked";
    src->Unlock();
    dst->Lock(&pitch);
    EXPECT_FALSE(dst->BltFast(0, 0, *src, nullptr, 0)) << "destination locked";
    dst->Unlock();
    // AllZero locks the target itself, so it has to come after the Unlock above.
    EXPECT_TRUE(AllZero(*dst));
    EXPECT_FALSE(dst->Blt(nullptr, nullptr, nullptr, kBltColorFill, nullptr)) << "fill without a colour";
}

TEST(Surface, BltFastCopiesOpaqueOrKeyed) {
    auto src = Numbered(3, 2);
    Put(*src, 1, 0, 0x0000);
    src->SetColorKey(0x0000);
    auto dst = Surface::Create(5, 4, PixelFormat::RGB565);
    BltFx fx;
    fx.fillColor = 0x1234;
    ASSERT_TRUE(dst->Blt(nullptr, nullptr, nullptr, kBltColorFill, &fx));
    const Rect part{0, 0, 3, 2};
    // The 3x2 part ends exactly at the target's corner, column 5 and row 4, which is allowed.
    // Source pixel (2, 1), holding 1 + 2 + 16 = 19, lands on (4, 3).
    ASSERT_TRUE(dst->BltFast(2, 2, *src, &part, kBltFastSrcColorKey | kBltFastWait));
    EXPECT_EQ(Get(*dst, 2, 2), 1u);
    EXPECT_EQ(Get(*dst, 3, 2), 0x1234u) << "key pixel skipped";
    EXPECT_EQ(Get(*dst, 4, 3), 1u + 2 + 16);
    EXPECT_EQ(Get(*dst, 1, 2), 0x1234u);
    // The source still has its key, but without the key flag it has no effect.
    ASSERT_TRUE(dst->BltFast(0, 0, *src, &part, kBltFastWait));
    EXPECT_EQ(Get(*dst, 1, 0), 0u) << "opaque copy writes the key colour too";
}

// Keyed rows go eight pixels at a time with a remainder: every width and offset around those
// steps must skip exactly the key pixels and leave the target beyond the row alone.
TEST(Surface, KeyedBlitSkipsEveryKeyPixelAtAnyWidthAndOffset) {
    struct KeyedCase { const char* name; int width, srcX, dstX; };
    const KeyedCase kCases[] = {
        {"one pixel", 1, 0, 0},
        {"just short of a step", 7, 1, 3},
        {"one whole step", 8, 0, 5},
        {"a step and one", 9, 2, 0},
        {"two steps and a tail, both rows unaligned", 21, 3, 7},
        {"a wide window row", 40, 0, 1},
    };
    const uint16_t kKey = 0xF81F, kUnder = 0x1234;
    for (const KeyedCase& c : kCases) {
        auto src = Numbered(48, 2);
        // Only the second row gets key pixels. In the case of width 9 from column 2, the row
        // covers columns 2 to 10 and skips 2, 3, 6 and 9.
        for (int x = 0; x < 48; ++x)
            if (x % 3 == 0 || x % 7 == 2) Put(*src, x, 1, kKey);   // key pixels in every lane position
        src->SetColorKey(kKey);
        auto dst = Surface::Create(56, 3, PixelFormat::RGB565);
        BltFx fx;
        fx.fillColor = kUnder;
        ASSERT_TRUE(dst->Blt(nullptr, nullptr, nullptr, kBltColorFill, &fx));
        const Rect part{c.srcX, 0, c.srcX + c.width, 2};
        // Landing on row 1 leaves row 0 as a strip that must keep the fill colour; the two source
        // rows go to rows 1 and 2.
        ASSERT_TRUE(dst->BltFast(c.dstX, 1, *src, &part, kBltFastSrcColorKey)) << c.name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 56; ++x) {
                uint32_t want = kUnder;
                // Outside the blitted columns sx may not be a valid source column, so it is used
                // only after the range check below.
                const int sx = x - c.dstX + c.srcX;
                if (y >= 1 && x >= c.dstX && x < c.dstX + c.width) {
                    const uint32_t v = Get(*src, sx, y - 1);
                    if (v != kKey) want = v;
                }
                ASSERT_EQ(Get(*dst, x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(Surface, BltStretchesNearestNeighbour) {
    auto src = Numbered(2, 2);
    auto dst = Surface::Create(4, 4, PixelFormat::RGB565);
    ASSERT_TRUE(dst->Blt(nullptr, src.get(), nullptr, kBltWait, nullptr));
    // Each target pixel samples at its centre: (x + 0.5) / 2 gives 0.25, 0.75, 1.25 and 1.75, so
    // columns 0, 0, 1, 1.
    const uint32_t up[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {17, 17, 18, 18}, {17, 17, 18, 18}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Get(*dst, x, y), up[y][x]) << x << "," << y;
    auto big = Numbered(4, 4);
    auto small = Surface::Create(2, 2, PixelFormat::RGB565);
    // Shrinking uses the same rule: (0 + 0.5) * 2 is 1 and (1 + 0.5) * 2 is 3, so source pixels
    // (1, 1) and (3, 3) are read, holding 18 and 52.
    ASSERT_TRUE(small->Blt(nullptr, big.get(), nullptr, kBltWait, nullptr));
    EXPECT_EQ(Get(*small, 0, 0), 1u + 1 + 16);   // centre of the 2x2 block lands on its second texel
    EXPECT_EQ(Get(*small, 1, 1), 1u + 3 + 48);
}

TEST(Surface, BlitWithinOneSurfaceReadsTheOldPixels) {
    auto s = Numbered(4, 1);
    const Rect r{0, 0, 3, 1};
    // The row 1 2 3 4 must become 1 1 2 3. A plain copy from left to right would read pixels it
    // had just written and give 1 1 1 1.
    ASSERT_TRUE(s->BltFast(1, 0, *s, &r, 0));
    EXPECT_EQ(Get(*s, 0, 0), 1u);
    EXPECT_EQ(Get(*s, 1, 0), 1u);
    EXPECT_EQ(Get(*s, 2, 0), 2u);
    EXPECT_EQ(Get(*s, 3, 0), 3u);
}

TEST(Surface, MipChainHalvesEachLevel) {
    // The levels are 8x2, 4x1, 2x1 and 1x1: a side that has reached 1 stays there. The count
    // includes the top level, and the last level has no further one attached.
    auto t = Surface::Create(8, 2, PixelFormat::RGB565, 4);
    ASSERT_EQ(t->MipLevelCount(), 4);
    const Surface* l = t->AttachedMip();
    EXPECT_EQ(l->Width(), 4);
    EXPECT_EQ(l->Height(), 1);
    l = l->AttachedMip()->AttachedMip();
    EXPECT_EQ(l->Width(), 1);
    EXPECT_EQ(l->Height(), 1);
    EXPECT_EQ(l->AttachedMip(), nullptr);
}

// argb has alpha in the top byte, then red, green and blue. Short channels are widened by
// repeating their bits, so 0x4F80 in 4444 becomes 44, FF, 88, 00; formats without alpha come out
// opaque.
struct ExpandCase {
    const char* name;
    PixelFormat format;
    uint16_t pixel;
    uint32_t argb;
};
const ExpandCase kExpand[] = {
    {"565 white stays full", PixelFormat::RGB565, 0xFFFF, 0xFFFFFFFF},
    {"565 pure green", PixelFormat::RGB565, 0x07E0, 0xFF00FF00},
    {"555 red, top bit ignored", PixelFormat::RGB555, 0xFC00, 0xFFFF0000},
    {"4444 nibbles replicated", PixelFormat::ARGB4444, 0x4F80, 0x44FF8800},
    {"1555 alpha bit set", PixelFormat::ARGB1555, 0x801F, 0xFF0000FF},
    {"1555 alpha bit clear", PixelFormat::ARGB1555, 0x001F, 0x000000FF},
};

TEST(Surface, TexelsExpandEachFormat) {
    for (const ExpandCase& c : kExpand) {
        auto s = Surface::Create(1, 1, c.format);
        Put(*s, 0, 0, c.pixel);
        EXPECT_EQ(s->Texels()[0], c.argb) << c.name;
    }
    // A change after the first expansion is seen.
    auto s = Surface::Create(1, 1, PixelFormat::RGB565);
    // A zeroed 565 pixel is opaque black. This call also makes the first expansion, which the
    // write below must make out of date.
    EXPECT_EQ(s->Texels()[0], 0xFF000000u);
    Put(*s, 0, 0, 0xF800);
    EXPECT_EQ(s->Texels()[0], 0xFFFF0000u);
    // Packing keeps four bits a channel: 40, FF, 80, 00 become 4, F, 8, 0. Expanding that again
    // gives 44 and 88, so the round trip is not exact.
    EXPECT_EQ(PackPixel(PixelFormat::ARGB4444, 0x40FF8000), 0x4F80u);
}

}  // namespace
