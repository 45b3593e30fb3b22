/*
 * Checks screenshots at two levels: the bytes EncodeScreenshot builds from a 16-bit frame, and the
 * files and notices SaveScreenshot leaves behind. The encoder tests are driven by tables, one for
 * the header fields and one for single pixels, and need no device or folder. The file tests share
 * a fixture that supplies a scratch folder, the loaded text script and a notice box. The script
 * has to be loaded before a save, because the expected notices are built from its lines. One test
 * also brings up a graphics device, to pin down which surface the picture is taken from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/PixelFormatCode.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "scenes/Screenshot.h"
#include "support/ScratchDir.h"
#include "ui/CNoticeBox.h"

namespace {

// One header field, read at its own offset, so a wrong field fails alone instead of shifting those
// after it.
struct HeaderCase {
    const char* name;
    size_t offset;
    int width;        // 1, 2 or 4 bytes
    uint32_t value;
};
// The fields follow each other without gaps up to byte 54, where the pixels start. The file size
// is 54 + 640 x 480 x 3 = 921654.
const HeaderCase kHeader[] = {
    {"signature B", 0, 1, 'B'},        {"signature M", 1, 1, 'M'},
    {"file size", 2, 4, 921654},       {"reserved", 6, 4, 0},
    {"pixel offset", 10, 4, 54},       {"information size", 14, 4, 40},
    {"width", 18, 4, 640},             {"height positive: bottom row first", 22, 4, 480},
    {"one plane", 26, 2, 1},           {"24 bits", 28, 2, 24},
    {"no compression", 30, 4, 0},      {"image size 0", 34, 4, 0},
    {"one pixel a metre across", 38, 4, 1}, {"one pixel a metre down", 42, 4, 1},
    {"no palette", 46, 4, 0},          {"no important colours", 50, 4, 0},
};

class ScreenshotHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ScreenshotHeader, Field) {
    // The frame's content does not matter here, so it is left all zero; the size is asserted first
    // so that no offset in the table can lie past the end.
    const std::vector<uint8_t> file = EncodeScreenshot(std::vector<uint16_t>(640 * 480), 640, 480, kPixelRgb565);
    ASSERT_EQ(file.size(), 921654u);
    ByteReader in(file.data(), file.size());
    in.Seek(GetParam().offset);
    const uint32_t v = GetParam().width == 1 ? in.U8() : GetParam().width == 2 ? in.U16() : in.U32();
    EXPECT_EQ(v, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenshotHeader, ::testing::ValuesIn(kHeader));

struct PixelCase {
    const char* name;
    uint8_t format;
    uint16_t pixel;
    uint8_t blue, green, red;
};
// Five- and six-bit channels are shifted up and their low bits stay zero: 31 << 3 is F8 and 63 <<
// 2 is FC, so white does not become FF.
const PixelCase kPixels[] = {
    {"white on RGB565 is F8 FC F8", kPixelRgb565, 0xFFFF, 0xF8, 0xFC, 0xF8},
    {"white on RGB555 is F8 F8 F8", kPixelRgb555, 0x7FFF, 0xF8, 0xF8, 0xF8},
    {"pure red on RGB565", kPixelRgb565, 0xF800, 0x00, 0x00, 0xF8},
    {"pure green on RGB555", kPixelRgb555, 0x03E0, 0x00, 0xF8, 0x00},
    {"pure blue", kPixelRgb565, 0x001F, 0xF8, 0x00, 0x00},
};

class ScreenshotPixel : public ::testing::TestWithParam<PixelCase> {};

// A frame of 4 x 3 takes 12 bytes a row, already a multiple of four, so no row padding enters the
// 36 pixel bytes.
TEST_P(ScreenshotPixel, TopLeftIsStoredLastRowFirst) {
    std::vector<uint16_t> frame(4 * 3, 0);
    frame[0] = GetParam().pixel;   // the top-left pixel
    const std::vector<uint8_t> file = EncodeScreenshot(frame, 4, 3, GetParam().format);
    ASSERT_EQ(file.size(), 54u + 36u);
    const uint8_t* topRow = file.data() + 54 + 2 * 4 * 3;   // stored last
    EXPECT_EQ(topRow[0], GetParam().blue);
    EXPECT_EQ(topRow[1], GetParam().green);
    EXPECT_EQ(topRow[2], GetParam().red);
    // The two rows stored first, 24 bytes, are the lower rows of the picture and must stay black;
    // a picture written top row first would put the coloured pixel here.
    for (size_t i = 54; i < 54 + 24; ++i) EXPECT_EQ(file[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenshotPixel, ::testing::ValuesIn(kPixels));

class ScreenshotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PutSampleData(dir.Path()));
        TextScript = std::make_unique<CTextScript>();
        ASSERT_TRUE(TextScript->LoadFile(CTextScript::kKoreanPath));
    }
    // The text script is a global, so it is dropped here to keep it from reaching the next test.
    void TearDown() override { TextScript.reset(); }
    // Occupies a screenshot number with a one-byte file, whose size later tells it from a real
    // picture of 921654 bytes.
    void Take(int n) {
        char name[32];
        std::snprintf(name, sizeof name, "Screen/Screen%02d.bmp", n);
        dir.Write(name, std::string("x"));
    }
    ScratchDir dir;
    CNoticeBox notices;
};

TEST_F(ScreenshotFiles, TheLowestFreeNameIsTakenAndTheNoticeFollowsTheWrite) {
    EXPECT_EQ(SaveScreenshot(notices), "Screen/Screen01.bmp");
    // With 1 saved and 3 occupied, the next saves must fill the gap at 2 and then step over 3 to
    // 4.
    Take(3);
    EXPECT_EQ(SaveScreenshot(notices), "Screen/Screen02.bmp");
    EXPECT_EQ(SaveScreenshot(notices), "Screen/Screen04.bmp");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::files::ReadWholeFile("Screen/Screen02.bmp", bytes));
    EXPECT_EQ(bytes.size(), 921654u);
    // After three saves the first timed line holds the notice of the last one.
    EXPECT_EQ(std::string(notices.timedLine[0].text), std::string("Screen04.bmp") + TextScript->GetLine(377));
}

// The picture on the screen, not the frame the game has begun to draw since.
struct ShownCase {
    const char* name;
    int windowed;
};
const ShownCase kShown[] = {
    {"in a window the primary is kept, not the back buffer drawn on again", 1},
    {"in full screen the back buffer as it was presented", 0},
};

TEST_F(ScreenshotFiles, HoldsThePresentedPicture) {
    auto paint = [](Surface* s, const Rect* where, uint16_t value) {
        BltFx fx;
        fx.fillColor = value;
        s->Blt(where, nullptr, nullptr, kBltColorFill, &fx);
    };
    const Rect topLeft{0, 0, 1, 1};
    for (const ShownCase& c : kShown) {
        CGraphicsDevice device;
        ASSERT_EQ(device.Init(c.windowed, nullptr, 640, 480), 1) << c.name;
        // Red everywhere with one blue pixel at the top left shows a flipped picture or swapped
        // channels at once.
        paint(BackBuffer, nullptr, 0xF800);
        paint(BackBuffer, &topLeft, 0x001F);
        PresentBackBuffer();
        // Stands for the next frame already begun: had the back buffer been read, the top row
        // would come out green, 00 FC 00.
        if (c.windowed) paint(BackBuffer, nullptr, 0x07E0);
        const std::string path = SaveScreenshot(notices);
        device.Release();
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::files::ReadWholeFile(path, bytes)) << c.name;
        ASSERT_EQ(bytes.size(), 921654u) << c.name;
        // The top row starts at 54 + 479 x 1920 = 919734; its first six bytes are the blue pixel
        // and then a red one, each in the order blue, green, red.
        const uint8_t* topRow = bytes.data() + 54 + 479 * 640 * 3;   // stored last
        EXPECT_EQ(std::vector<uint8_t>(topRow, topRow + 6), (std::vector<uint8_t>{0xF8, 0, 0, 0, 0, 0xF8})) << c.name;
    }
}

TEST_F(ScreenshotFiles, WithNinetyNineFilesNothingIsWritten) {
    for (int n = 1; n <= 99; ++n) Take(n);
    EXPECT_EQ(SaveScreenshot(notices), "");
    EXPECT_STREQ(notices.timedLine[0].text, TextScript->GetLine(376));
    std::vector<uint8_t> bytes;
    // A size still at one byte proves that an existing file was not overwritten once the numbers
    // ran out.
    ASSERT_TRUE(platform::files::ReadWholeFile("Screen/Screen50.bmp", bytes));
    EXPECT_EQ(bytes.size(), 1u);
    EXPECT_FALSE(platform::files::Exists("Screen/Screen100.bmp"));
}

}  // namespace
