// The select window: fame tiers, keys, deletion and start, drawn on pixels where the place of a
// piece of art is the point.
#include "scenes/CCharSelectMenu.h"

#include <gtest/gtest.h>

#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "platform/Input.h"
#include "platform/RegistryAccess.h"
#include "scenes/SelectWindowFixture.h"
#include "tools/loopback/LoginResponder.h"
#include "world/CMyCharacter.h"

namespace {

// The expected strip's top row moves 11 rows a tier: tier 0 sits at 318, tier 4 at 318 + 4 x 11 =
// 362 and tier 11 at 318 + 11 x 11 = 439, so 461 belongs to tier 13.
struct TierCase {
    const char* name;
    uint32_t fame;
    uint32_t colour;
    int titleTop;
};

TEST_F(SelectWindows, FameTiersGiveTheNameColourAndTheTitleStrip) {
    // 992 and 993 stand on either side of one threshold, so reaching the value itself must already
    // count as the higher tier.
    const TierCase cases[] = {
        {"0 is tier 0", 0, 0xFFFFFF, 318},
        {"992 is still tier 0", 992, 0xFFFFFF, 318},
        {"993 reaches tier 1", 993, 0xC4F011, 329},
        {"one below 1001348 stays in tier 4", 1001347, 0xE664FA, 362},
        {"323140256 is tier 11", 323140256u, 0xE5C4A0, 439},
        {"the top threshold", 775802843u, 0x58E4F8, 461},
        {"a negative fame compares unsigned: the top tier", 0xFFFFFFFFu, 0x58E4F8, 461},
    };
    CCharSelectMenu& w = scene->selectWindow;
    // The window gets a plain pointer while the fixture's smart pointer keeps owning the sheet, so
    // the sheet has to outlive the draws below.
    w.sheets[0] = sheet.get();
    for (const TierCase& c : cases) {
        EXPECT_EQ(CCharSelectMenu::FameColour(CCharSelectMenu::FameTier(c.fame)), c.colour) << c.name;
        // Without a fresh screen the previous case's strip would remain, and a draw that did
        // nothing could pass on its pixels.
        ClearScreen();
        w.DrawFameTitle(c.fame);
        EXPECT_EQ(Px(65, 161), Where(220, c.titleTop)) << c.name;
        // A second point, 53 columns right and 9 rows down, shows the art is copied one to one:
        // 220 + 53 = 273 on the sheet, and row 9 is the last of the strip's ten.
        EXPECT_EQ(Px(65 + 53, 161 + 9), Where(273, c.titleTop + 9)) << c.name;
        EXPECT_EQ(Px(65, 161 + 10), 0) << c.name << ": the strip is 10 rows";
    }
}

TEST_F(SelectWindows, APlayerKillerIsDrawnInRedWithoutBackground) {
    CCharSelectMenu& w = scene->selectWindow;
    if (w.font == platform::text::kNoFont) GTEST_SKIP() << "no font for Hangul on this machine";
    // Pure red in a 565 pixel: the five high bits are set, green and blue are zero.
    const uint16_t kRed565 = 0xF800;
    struct Case { const char* name; int32_t pk; uint32_t fame; bool red, opaque; };
    // The same fame in all three rows leaves the middle argument as the only cause of a
    // difference: 1 gives red, 0 the opaque box, and -1 neither of them.
    const Case cases[] = {
        {"pk 1 is red whatever the fame, and transparent", 1, 101502056u, true, false},
        {"pk 0 with fame 101502056 has an opaque background", 0, 101502056u, false, true},
        {"pk -1 takes the fame colour and no background", -1, 101502056u, false, false},
    };
    for (const Case& c : cases) {
        ClearScreen();
        w.DrawNameByTier("Hwarang", c.pk, c.fame, 54, 115);
        // Both counts run over a box of 100 x 12 = 1200 pixels from the name's origin; 300, a
        // quarter of it, separates a filled background from bare glyphs.
        int red = 0, lit = 0;
        for (int y = 115; y < 127; ++y)
            for (int x = 54; x < 154; ++x) {
                red += Px(x, y) == kRed565;
                lit += Px(x, y) != 0;
            }
        EXPECT_EQ(red > 0, c.red) << c.name;
        // An opaque box fills its cells; a transparent one lights only the glyphs' pixels.
        if (c.opaque) EXPECT_GT(lit, 300) << c.name;
        else EXPECT_LT(lit, 300) << c.name;
        // The upper limit alone would also hold if no text came out, so at least one lit pixel is
        // demanded.
        EXPECT_GT(lit, 0) << c.name;
    }
}

struct KeyCase {
    const char* name;
    uint8_t focus;
    uint32_t key;
    uint8_t focusAfter;
};

TEST_F(SelectWindows, TabMovesTheFocusBackwardsAndWraps) {
    const KeyCase cases[] = {
        {"TAB from 0 wraps to 5", 0, 9, 5}, {"TAB from 5 goes to 4", 5, 9, 4}, {"TAB from 1 goes to 0", 1, 9, 0},
        {"another key leaves the focus", 3, 'A', 3},
    };
    for (const KeyCase& c : cases) {
        // The focus is set anew for each row, so no case depends on where the one before it ended.
        scene->selectWindow.focus = c.focus;
        scene->selectWindow.OnKeyDown(c.key);
        EXPECT_EQ(scene->selectWindow.focus, c.focusAfter) << c.name;
    }
    // Moving the focus must not start the panel's slide, which would make the window ignore the
    // arrow keys.
    EXPECT_EQ(scene->selectWindow.sliding, 0u);
}

TEST_F(SelectWindows, ArrowsTurnTheCarouselOnlyWhenNothingElseRuns) {
    CCharSelectMenu& w = scene->selectWindow;
    // Left sets up 20 steps of -6, a turn of -120 in all, and starts the panel's slide together
    // with it.
    w.OnKeyDown(platform::input::VK_LEFT);
    EXPECT_EQ(scene->carouselSteps, 20);
    EXPECT_EQ(scene->carouselDirection, -6);
    EXPECT_EQ(w.sliding, 1u);
    // Zeroing the direction makes an ignored key visible: it stays 0, where an accepted Right
    // would write 6.
    scene->carouselDirection = 0;
    w.OnKeyDown(platform::input::VK_RIGHT);
    EXPECT_EQ(scene->carouselDirection, 0) << "a slide is running";
    // The slide is ended by hand so that the open dialog is the only thing left that can hold the
    // key back.
    w.sliding = 0;
    ModalKind = kModalText;
    w.OnKeyDown(platform::input::VK_RIGHT);
    EXPECT_EQ(scene->carouselDirection, 0) << "a dialog is open";
    // With both obstacles gone the same key works, which proves that the two refusals above came
    // from them and not from the key.
    ModalKind = kModalNone;
    w.OnKeyDown(platform::input::VK_RIGHT);
    EXPECT_EQ(scene->carouselDirection, 6);
}

TEST_F(SelectWindows, ReturnOnAnEmptySlotShowsMessageSix) {
    CCharSelectMenu& w = scene->selectWindow;
    // Return acts on the focused control, so the focus must be on start before the key is sent.
    w.focus = CCharSelectMenu::kStart;
    w.OnKeyDown(platform::input::VK_RETURN);
    EXPECT_EQ(w.messageDialog.kind, 6);
    EXPECT_EQ(ModalKind, kModalText);
    // The state is still -1: the refusal stays in this window and does not enter the world.
    EXPECT_EQ(CurrentGameState, -1);
}

TEST_F(SelectWindows, StartHandsTheSlotToTheGameAndStoresTheName) {
    Occupy(1, "Seolhwa");
    SelectedSlot = 1;
    // Start fills in the global player, so that object has to exist before Return is pressed. Its
    // two modes get values other than 0 here, or their clearing could not be seen.
    LocalPlayer = std::make_unique<CMyCharacter>();
    LocalPlayer->combatMode = 1;
    LocalPlayer->pkMode = 3;
    CCharSelectMenu& w = scene->selectWindow;
    w.focus = CCharSelectMenu::kStart;
    w.OnKeyDown(platform::input::VK_RETURN);
    EXPECT_EQ(CurrentGameState, kStateWorld);
    EXPECT_EQ(ChosenSlot, 1);
    EXPECT_EQ(LocalPlayer->record.Name(), "Seolhwa");
    EXPECT_EQ(LocalPlayer->mapNumber, 3);
    EXPECT_EQ(LocalPlayer->gameServerAddress, "127.0.0.9");
    EXPECT_EQ(LocalPlayer->gameServerPort, 4321);
    EXPECT_EQ(LocalPlayer->combatMode, 0);
    EXPECT_EQ(LocalPlayer->pkMode, 0);
    // The player is a global and would otherwise live on into the tests that follow.
    LocalPlayer.reset();

    // The size goes in as the room available and comes back as the bytes read, hence its setting
    // before each registry read.
    uint32_t position = 0, size = sizeof position;
    ASSERT_TRUE(
        platform::registryaccess::RegReadUserValue(kPlayerDataKey, "LastPlayerPos", REG_DWORD, &position, &size));
    EXPECT_EQ(position, 1u);
    char name[16];
    // Filling the buffer with x keeps a stray zero from passing as a stored terminator; the text
    // is then compared by its length of 7, not as a C string.
    std::memset(name, 'x', sizeof name);
    uint32_t nameSize = sizeof name;
    ASSERT_TRUE(platform::registryaccess::RegReadUserValue(kPlayerDataKey, "LastPlayerName", REG_SZ, name, &nameSize));
    EXPECT_EQ(nameSize, 7u) << "stored without its terminator";
    EXPECT_EQ(std::string(name, 7), "Seolhwa");

    // The next visit reads it back terminated and stands the character in front again.
    CSelectScene next;
    // The longer name takes the earlier slot on purpose: a comparison of only the first seven
    // letters would stop at slot 0, while the whole name is found in slot 1.
    LoginResponder::Entry a, b;
    a.slot = 0;
    a.record = LoginResponder::MakeRecord(1, 1, "Seolhwa2", 3);   // a longer name that begins the same
    b.slot = 1;
    b.record = LoginResponder::MakeRecord(1, 1, "Seolhwa", 3);
    ByteWriter frame;
    const std::vector<uint8_t> body = LoginResponder::ListBody({a, b}, 1);
    // The frame is a 0x03EF head, the total length, the packet type, the body and a 0x03ED tail.
    // The four 16-bit words around the body make up the 8 bytes added to its size.
    frame.U16(0x03EF);
    frame.U16(uint16_t(body.size() + 8));
    frame.U16(0x0008);
    frame.Bytes(body.data(), body.size());
    frame.U16(0x03ED);
    // Slot 1 is still selected from the start above; going back to 0 makes the final check depend
    // on what the list packet does.
    SelectedSlot = 0;
    NetClient.ReceiveBytesForTests(frame.Data().data(), frame.Size());
    next.ProcessPackets();
    EXPECT_EQ(SelectedSlot, 1);
    // The connection object is global too, so it is closed to leave nothing of this frame for
    // later tests.
    NetClient.Close();
}

TEST_F(SelectWindows, CreateOnAnEmptySlotPreparesTheDefaultCharacter) {
    CCharSelectMenu& w = scene->selectWindow;
    SelectedSlot = 2;
    w.ClickControl(CCharSelectMenu::kCreate);
    const CharacterSlot& s = scene->slots[2];
    // Slot numbers count from 1 while the array counts from 0, so index 2 carries number 3; the
    // value 0 is left to mean an empty slot.
    EXPECT_EQ(s.slotNumber, 3);
    EXPECT_EQ(s.record.kind, 1);
    EXPECT_EQ(s.record.school, 1);
    EXPECT_EQ(s.record.stats, (std::array<int16_t, 5>{12, 8, 8, 12, 15}));
    EXPECT_EQ(s.record.tint, (std::array<uint8_t, 6>{0, 1, 1, 1, 1, 1}));
    // Table rows count from 0 and kinds from 1, so kind 1 is found in row 0. Comparing with the
    // row keeps the test valid if the table's values change.
    const CharRecord* kind1 = TableMgr.GetChar(0);
    ASSERT_NE(kind1, nullptr);
    EXPECT_EQ(s.record.look[0], kind1->bodyTexture);
    EXPECT_EQ(s.record.look[5], kind1->defaultPart5);
    EXPECT_NE(scene->previews[2], nullptr);
    EXPECT_EQ(SelectSubScreen, 1);
    EXPECT_EQ(w.sliding, 1u);

    // On an occupied slot create does nothing.
    Occupy(0, "Hwarang");
    SelectedSlot = 0;
    // The first create left the sub-screen at 1; it is put back so that a second, unwanted change
    // would show.
    SelectSubScreen = 0;
    w.ClickControl(CCharSelectMenu::kCreate);
    EXPECT_EQ(SelectSubScreen, 0);
    EXPECT_EQ(scene->slots[0].record.Name(), "Hwarang");
}

// Deletion: the confirm question sends the slot and the name; the answer clears the slot that was
// sent even when the carousel has turned meanwhile.
TEST_F(SelectWindows, DeleteAnswerClearsTheSlotThatWasSent) {
    Occupy(0, "Hwarang");
    Occupy(1, "LongestName12");
    SelectedSlot = 1;
    CCharSelectMenu& w = scene->selectWindow;
    w.confirmDialog.Show(CConfirmDialog::kDeleteKind);
    // Control 0 is the confirming answer: it sends the request, closes the dialog and marks the
    // request as pending.
    w.confirmDialog.ClickControl(0);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& r = sent[0];
    // The 22 bytes are 2 of type, 4 of ticket, 2 of slot and 14 of name. The 13 letters of
    // LongestName12 fill r[8] to r[20], leaving r[21] for the terminator.
    ASSERT_EQ(r.size(), 22u);
    EXPECT_EQ(r[0], 0x0F);
    EXPECT_EQ(r[1], 0x00);
    // The bytes come low one first. The fourth is widened to unsigned before its shift by 24,
    // since a value of 0x80 or more would otherwise reach the sign bit of an int.
    EXPECT_EQ(r[2] | r[3] << 8 | r[4] << 16 | uint32_t(r[5]) << 24, kTicket);
    EXPECT_EQ(int16_t(r[6] | r[7] << 8), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[8])), "LongestName12");
    EXPECT_EQ(r[21], 0);
    EXPECT_EQ(ModalKind, kModalNone);
    EXPECT_EQ(w.confirmDialog.requestPending, 1u);

    SelectedSlot = 0;   // the carousel turned while the answer was on its way
    // The first byte, 1, reports success. The answer names no slot, so the window has to remember
    // which one it sent.
    const uint8_t deleted[] = {1, 0};
    EXPECT_EQ(w.OnDeleteReply(deleted, sizeof deleted), 1);
    EXPECT_EQ(scene->slots[1].slotNumber, 0);
    EXPECT_EQ(scene->slots[1].record, CharacterRecord{});
    EXPECT_EQ(scene->slots[1].serverAddress[0], 0);
    EXPECT_EQ(scene->slots[0].record.Name(), "Hwarang");
    EXPECT_EQ(w.confirmDialog.requestPending, 0u);
    EXPECT_EQ(w.messageDialog.kind, 3);
}

// The reason is the second byte of an answer whose first byte is 0; message is the dialog kind it
// leads to.
struct RefusalCase {
    const char* name;
    uint8_t reason;
    uint8_t message;
};

TEST_F(SelectWindows, RefusedDeleteKeepsTheSlot) {
    const RefusalCase cases[] = {{"reason 3 shows message 2", 3, 2}, {"another reason shows message 4", 4, 4}};
    for (const RefusalCase& c : cases) {
        Occupy(0, "Hwarang");
        const uint8_t body[] = {0, c.reason};
        EXPECT_EQ(scene->selectWindow.OnDeleteReply(body, sizeof body), 0) << c.name;
        // Number 1 at index 0 means that the slot is still occupied after the refusal.
        EXPECT_EQ(scene->slots[0].slotNumber, 1) << c.name;
        EXPECT_EQ(scene->selectWindow.messageDialog.kind, c.message) << c.name;
    }
}

TEST_F(SelectWindows, PanelSlidesOutAndBackInHalfASecond) {
    CCharSelectMenu& w = scene->selectWindow;
    w.sheets[0] = sheet.get();
    FramesPerSecond = 10;   // 36 degrees a pass
    w.StartTimer();
    SelectPanelAngle = 90;
    // The mouse handler is what moves the slide on, one step a call: 90 + 36 = 126. Drawing alone
    // does not advance it.
    w.OnMouse(600, 10, 0);
    EXPECT_FLOAT_EQ(SelectPanelAngle, 126);
    for (int i = 0; i < 2; ++i) w.OnMouse(600, 10, 0);
    ClearScreen();
    w.Draw();   // 198 degrees: x = cos(198) x 192 = -182, 8 columns show
    // Column 182 of the art lands on screen column 0 and column 189, the panel's last, on column
    // 7, so column 8 must stay black.
    EXPECT_EQ(Px(0, 100), Where(182, 100));
    EXPECT_EQ(Px(7, 100), Where(189, 100));
    EXPECT_EQ(Px(8, 100), 0);
    w.OnMouse(600, 10, 0);
    EXPECT_EQ(w.sliding, 1u);
    // The angle goes 198, 234, 270. At 270 the cosine is 0 again and the angle is set back to 90,
    // ready for the next slide.
    w.OnMouse(600, 10, 0);   // 270 reached: back at rest
    EXPECT_EQ(w.sliding, 0u);
    EXPECT_FLOAT_EQ(SelectPanelAngle, 90);
    // The frame rate is global, so the value forced above is undone for later tests.
    platform::frametime::ResetFrameTimeForTests();
}

// The slide's clipping stays its own: after a turn the panel at rest shows its art where it was.
TEST_F(SelectWindows, ThePanelAtRestIsWholeAfterASlide) {
    CCharSelectMenu& w = scene->selectWindow;
    w.sheets[0] = sheet.get();
    FramesPerSecond = 7;   // the last frame of the slide stops short of 270, the panel a little left
    w.StartTimer();
    SelectPanelAngle = 90;
    // Each pass adds 360 / 7, about 51.4 degrees: 90, 141.4, 192.9, 244.3, and the next goes past
    // 270. The last sliding frame therefore stands at cos(244.3) x 192, about -83, with its left
    // part cut off.
    while (w.sliding) {
        ClearScreen();
        w.Draw();
        w.OnMouse(600, 10, 0);
    }
    ClearScreen();
    w.Draw();
    // The first and last columns, 0 and 189, must both show their own art; clipping left over from
    // the slide would blank or shift one of them.
    EXPECT_EQ(Px(0, 100), Where(0, 100));
    EXPECT_EQ(Px(189, 300), Where(189, 300));
    platform::frametime::ResetFrameTimeForTests();
}

}  // namespace
