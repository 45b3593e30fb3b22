/*
 * Checks the status window: the fame percentage and title, the raise buttons, the server's stat
 * answer and the drawing. The fixture creates the local player the window reads, gives each
 * picture piece its own colour and opens the window. Tests then change the player's record, run a
 * mouse pass, a packet or a draw, and read back the record, the sent packets or single pixels. A
 * raise is tied to its answer by the pending mark, which blocks a second raise until a packet
 * clears it.
 */
#include "windows/items/CStatusMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "world/CMyCharacter.h"
#include "world/TitleGrade.h"
#include "windows/WindowsFixture.h"

namespace {

// Piece p painted as 0x0800 + p on sheets the test owns.
uint16_t PieceColour(int piece) { return uint16_t(0x0800 + piece); }

class Status : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        LocalPlayer = std::make_unique<CMyCharacter>();
        for (int s = 0; s < 2; ++s) {
            art[s] = CreateOffscreenSurface(1024, 400, 0);
            ASSERT_TRUE(art[s]);
            Fill(art[s].get(), 0);
            SetSurfaceColorKey(art[s].get(), 0);
            status.sheets[s] = art[s].get();
        }
        for (int p = 0; p < CStatusMenu::kPieceCount; ++p) {
            const ImagePiece& piece = CStatusMenu::PieceTable()[size_t(p)];
            BltFx fx;
            fx.fillColor = PieceColour(p);
            // The pieces are spread over two sheets, and each has to be painted on the one its
            // table row names.
            art[piece.sheet]->Blt(&piece.rect, nullptr, nullptr, kBltColorFill, &fx);
        }
        menus.OpenMenu(CStatusMenu::kId);
        Fill(BackBuffer, 0);
    }
    void TearDown() override {
        // The window keeps plain pointers to surfaces this fixture owns, so they are cleared
        // before those surfaces go.
        status.sheets[0] = status.sheets[1] = nullptr;
        LocalPlayer.reset();
        WindowsFixture::TearDown();
    }
    // A button needs the press and the release over it; the point one pixel inside the corner
    // serves for both.
    void ClickControl(uint8_t c) {
        const Rect& r = status.controls[c].rect;
        status.OnMouse(r.left + 1, r.top + 1, kMouseLeftDown);
        status.OnMouse(r.left + 1, r.top + 1, kMouseLeftUp);
    }
    CharacterRecord& Record() { return LocalPlayer->record; }

    std::unique_ptr<Surface> art[2];
    CStatusMenu& status = menus.statusMenu;
};

TEST_F(Status, FamePercentWithinTheTitleBand) {
    struct FameCase { const char* name; uint32_t fame; uint8_t grade; uint32_t percent; };
    // The percentage is the part of the way from one threshold to the next, rounded down: 992 of
    // 993 is 99.9 and gives 99. The last grade has no next threshold and stays at 100. The final
    // case would be negative as a signed number, so the comparison has to be unsigned.
    const FameCase cases[] = {
        {"50000 is grade 2 at 56", 50000, 2, 56},
        {"11063 begins grade 2 at 0", 11063, 2, 0},
        {"993 begins grade 1", 993, 1, 0},
        {"just below 993 is grade 0 at 99", 992, 0, 99},
        {"the last threshold is full", 775802843, 13, 100},
        {"the top bit set is past every threshold", 0x80000000u, 13, 100},
    };
    for (const FameCase& c : cases) {
        EXPECT_EQ(GetTitleGrade(c.fame), c.grade) << c.name;
        EXPECT_EQ(CStatusMenu::FamePercent(c.fame), c.percent) << c.name;
    }
}

TEST_F(Status, RaiseSpendsAPointAtOnceAndSendsTheStat) {
    Record().freeStatPoints = 2;
    // A plain mouse pass updates the buttons from the free points. Kind 0 is a visible button,
    // kind 5 a hidden one.
    status.OnMouse(0, 0, 0);
    EXPECT_EQ(status.GetControlKind(32), 0) << "a free point shows the raise buttons";
    ClickControl(32);
    ASSERT_EQ(sent.size(), 1u);
    // Control 32 is the fourth raise button but sends 2, so the stat number is not the button's
    // position.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x24, 0x07, 0x02}));
    EXPECT_EQ(Record().freeStatPoints, 1);
    ClickControl(23);
    EXPECT_EQ(sent.size(), 1u) << "a raise waits for the answer";
    EXPECT_EQ(Record().freeStatPoints, 1);

    Record().freeStatPoints = 0;
    // The pending mark is cleared by hand, leaving the lack of points as the only thing that can
    // stop this click.
    status.requestPending = 0;
    ClickControl(23);
    EXPECT_EQ(sent.size(), 1u) << "no free point, no request";
    EXPECT_EQ(status.GetControlKind(23), 0) << "the buttons stay visible at 0";
}

TEST_F(Status, ButtonsHiddenUntilThereIsAPoint) {
    status.OnMouse(0, 0, 0);
    for (uint8_t c : {23, 26, 29, 32, 35}) EXPECT_EQ(status.GetControlKind(c), 5) << int(c);
}

TEST_F(Status, AnswerStoresTheElevenValuesOrNothing) {
    std::vector<uint8_t> body;
    // Eleven 16-bit values, low byte first, 22 bytes in all: 10 to 50 are the stats, 60 the free
    // points and 70 to 110 the first five derived values.
    for (uint16_t v = 1; v <= 11; ++v) { body.push_back(uint8_t(v * 10)); body.push_back(0); }
    status.requestPending = 1;
    // One byte short: the last value is incomplete, and none of the complete ones before it is
    // taken either.
    status.OnPacket(0x724, body.data(), uint32_t(body.size() - 1));
    EXPECT_EQ(status.requestPending, 0u) << "any answer clears the mark";
    EXPECT_EQ(Record().stats[0], 0) << "21 bytes are dropped whole";
    EXPECT_EQ(Record().freeStatPoints, 0);
    status.OnPacket(0x724, body.data(), uint32_t(body.size()));
    EXPECT_EQ(Record().stats, (std::array<int16_t, 5>{10, 20, 30, 40, 50}));
    EXPECT_EQ(Record().freeStatPoints, 60);
    EXPECT_EQ(LocalPlayer->derivedStats[0], 70);
    EXPECT_EQ(LocalPlayer->derivedStats[4], 110);
    EXPECT_EQ(LocalPlayer->derivedStats[5], 0) << "derived values 6..8 come from elsewhere";
}

TEST_F(Status, DrawsTheMarkSchoolTitleAndGauge) {
    struct DrawCase { const char* name; uint8_t mark, school; uint32_t fame; int markPiece, schoolPiece, titlePiece; int gaugeWidth; };
    // School n has piece 31 + n. Titles do not form one run: grade 0 has piece 35, while grades 10
    // and 13 have 57 and 60, that is 47 + grade. A full gauge is 76 pixels wide; fame 496 of 993
    // is 49 percent, and 76 * 49 / 100 gives 37.
    const DrawCase cases[] = {
        {"mark 1, school 1, grade 0 half", 1, 1, 496, 5, 32, 35, 37},
        {"mark 2, school 3, grade 10", 2, 3, 200000000, 4, 34, 57, -1},
        {"mark 3 and school 4 draw nothing", 3, 4, 775802843, -1, -1, 60, 76},
    };
    for (const DrawCase& c : cases) {
        Fill(BackBuffer, 0);
        Record().bodyType = c.mark;
        Record().school = c.school;
        Record().fame = int32_t(c.fame);
        status.Draw();
        const Rect* rects = status.ControlRects().data();
        const uint32_t at6 = Px(BackBuffer, rects[6].left, rects[6].top);
        // Where no mark is drawn, the background shows through, which is piece 0 and so 0x0800.
        EXPECT_EQ(at6, c.markPiece < 0 ? 0x0800u : PieceColour(c.markPiece)) << c.name;
        const uint32_t at9 = Px(BackBuffer, rects[9].left, rects[9].top);
        EXPECT_EQ(at9, c.schoolPiece < 0 ? 0x0800u : PieceColour(c.schoolPiece)) << c.name;
        EXPECT_EQ(Px(BackBuffer, rects[11].left, rects[11].top), PieceColour(c.titlePiece)) << c.name;
        if (c.gaugeWidth < 0) continue;
        const Rect& g = rects[54];
        EXPECT_EQ(Px(BackBuffer, g.left + c.gaugeWidth - 1, g.top), PieceColour(55)) << c.name;
        // The first pixel past the expected width must already be something else, or a gauge drawn
        // too long would pass.
        EXPECT_NE(Px(BackBuffer, g.left + c.gaugeWidth, g.top), PieceColour(55)) << c.name << ": cut there";
    }
}

TEST_F(Status, FreePointsDrawnOnlyAboveZero) {
    const Rect& r = status.ControlRects()[37];
    auto digitsIn = [&] {
        int found = 0;
        // Digits are aligned to the right edge, so the search starts ten pixels early to catch any
        // that reach out on the left.
        for (int x = r.left - 10; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y) {
                const uint32_t p = Px(BackBuffer, x, y);
                found += p >= PieceColour(CStatusMenu::kLargeDigits) && p <= PieceColour(CStatusMenu::kLargeDigits + 9);
            }
        return found;
    };
    Record().freeStatPoints = 0;
    status.Draw();
    EXPECT_EQ(digitsIn(), 0);
    Record().freeStatPoints = 3;
    status.Draw();
    EXPECT_GT(digitsIn(), 0);
    // The large digits start with 1, so digit 3 is the piece at offset 2.
    EXPECT_EQ(Px(BackBuffer, r.right - 1, r.top), PieceColour(CStatusMenu::kLargeDigits + 2)) << "a 3, right-aligned";
}

}  // namespace
