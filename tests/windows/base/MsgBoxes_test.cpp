/*
 * Plays the modal message boxes through the menu manager with real clicks and checks their layout,
 * their labels, the packets they send and when they close. ModalKind is the shared state: opening
 * a box sets it, the manager routes the mouse by it, and a box that is done sets it back to
 * kModalNone. The pattern throughout is that OK closes a box only if its action went through,
 * while Cancel closes it without a request. The first two tests stand apart and check the
 * half-transparent drawing that CMsgBoxBase offers, pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/CGraphicsDevice.h"
#include "gfx/PixelFormatCode.h"
#include "input/CEditLine.h"
#include "platform/FrameTime.h"
#include "support/ClientChecks.h"
#include "windows/WindowsFixture.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/base/MSGBoxOkCencelInput.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"

namespace {

// Needs only the back buffer, so it skips the scene and menus of WindowsFixture.
class Translucent : public GraphicsFixture {};

// Both pixels are halved by a shift, masked so that no bit slips into the next colour channel, and
// added. In RGB565, 0xF800 becomes 0x7800 and 0x001F becomes 0x000F, together 0x780F. A source of
// 0 is skipped: 0x1234 stays whole instead of being halved to 0x090A.
TEST_F(Translucent, HalfMixInTheDisplayFormatAndKeyedByZero) {
    struct Case { const char* name; uint8_t format; uint16_t source, destination, want; };
    const Case cases[] = {
        {"RGB565 halves with 0x7BEF", kPixelRgb565, 0xFFFF, 0x0000, 0x7BEF},
        {"RGB555 halves with 0x3DEF", kPixelRgb555, 0xFFFF, 0x0000, 0x3DEF},
        {"both halves are added", kPixelRgb565, 0xF800, 0x001F, 0x780F},
        {"source 0 keeps the pixel", kPixelRgb565, 0x0000, 0x1234, 0x1234},
    };
    auto sheet = Surface::Create(8, 8, BackBuffer->Format());
    // The format is a global that chooses the mask. It is changed per case and must be put back
    // for the tests that follow.
    const uint8_t saved = DisplayPixelFormat;
    for (const auto& c : cases) {
        DisplayPixelFormat = c.format;
        Fill(sheet.get(), c.source);
        Fill(BackBuffer, c.destination);
        Rect src{0, 0, 8, 8};
        EXPECT_TRUE(CMsgBoxBase::DrawTranslucent(BackBuffer, 100, 50, sheet.get(), &src)) << c.name;
        EXPECT_EQ(Px(BackBuffer, 100, 50), c.want) << c.name;
        EXPECT_EQ(Px(BackBuffer, 107, 57), c.want) << c.name;
        // The region is 8 wide from x 100, so column 108 is the first one outside it.
        EXPECT_EQ(Px(BackBuffer, 108, 50), c.destination) << c.name << ": only the region";
    }
    DisplayPixelFormat = saved;
}

TEST_F(Translucent, ARegionPartlyOffScreenChangesOnlyOnScreenPixels) {
    auto sheet = Surface::Create(20, 20, BackBuffer->Format());
    Fill(sheet.get(), 0xFFFF);
    // The corner halves to 0x4208 and the white rest to 0x7BEF. At x -5, screen column 0 must show
    // sheet column 5; a sheet pushed inwards instead of cut would show 0x4208 there.
    Put(sheet.get(), 0, 0, 0x8410);   // marks the sheet's corner
    struct Case { const char* name; int32_t x, y; int32_t px, py; uint16_t want; };
    const Case cases[] = {
        {"cut at the right edge", 630, 100, 639, 100, 0x7BEF},
        {"cut at the bottom edge", 100, 470, 100, 479, 0x7BEF},
        {"left of the screen: the sheet's corner stays off", -5, 100, 0, 100, 0x7BEF},
        {"above the screen: the sheet's corner stays off", 100, -5, 100, 0, 0x7BEF},
        {"the corner lands on the screen's corner", 0, 0, 0, 0, 0x4208},
    };
    for (const auto& c : cases) {
        Fill(BackBuffer, 0);
        Rect src{0, 0, 20, 20};
        EXPECT_TRUE(CMsgBoxBase::DrawTranslucent(BackBuffer, c.x, c.y, sheet.get(), &src)) << c.name;
        EXPECT_EQ(Px(BackBuffer, c.px, c.py), c.want) << c.name;
    }
    Fill(BackBuffer, 0);
    Rect src{0, 0, 20, 20};
    // Only 5 by 5 pixels of the sheet fit here.
    CMsgBoxBase::DrawTranslucent(BackBuffer, 635, 475, sheet.get(), &src);
    EXPECT_EQ(Px(BackBuffer, 634, 479), 0u) << "left of the region stays";
    EXPECT_EQ(Px(BackBuffer, 639, 474), 0u) << "above the region stays";
}

// The accessors reach into the boxes the manager holds, so they are valid only after SetUp has
// initialised it.
class Boxes : public WindowsFixture {
protected:
    MSGBoxOkText& okText() { return *menus.msgBoxes->okText; }
    MSGBoxOkCencelText& question() { return *menus.msgBoxes->text; }
    MSGBoxOkCencelCombo& combo() { return *menus.msgBoxes->combo; }
    MSGBoxOkCencelInput& input() { return *menus.msgBoxes->input; }
    // The centre of a control of the open box.
    static InputPoint Centre(CUIWindow& box, uint8_t control) {
        const Rect& r = box.controls[control].rect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The rectangle is read at the time of the click. The box must already be open, because
    // opening lays out and moves its controls.
    bool ClickControl(CUIWindow& box, uint8_t control) {
        InputPoint p = Centre(box, control);
        return Click(p.x, p.y);
    }
};

TEST_F(Boxes, AnOpenBoxCoversTheScreenAndTakesOnlyItsOwnClicks) {
    okText().Open(3, nullptr);
    EXPECT_EQ(ModalKind, kModalOkText);
    InputPoint far{5, 5};
    // A point far outside the box still hits it: while a box is open the hit test answers with its
    // modal kind for the whole screen, which keeps clicks from the windows and world behind it.
    EXPECT_EQ(menus.msgBoxes->HitTest(&far), kModalOkText);
    EXPECT_TRUE(Click(5, 5)) << "the world gets no click";
    EXPECT_EQ(ModalKind, kModalOkText);
    InputPoint ok = Centre(okText(), 0);
    // A button acts only if press and release both fall on it.
    menus.OnMouse(ok.x, ok.y, kMouseLeftDown);
    menus.OnMouse(20, 20, kMouseLeftUp);
    EXPECT_EQ(ModalKind, kModalOkText) << "a press on OK released elsewhere does nothing";
    ClickControl(okText(), 0);
    EXPECT_EQ(ModalKind, kModalNone);
}

TEST_F(Boxes, CentringKeepsAScreenWideBoxAndMovesControlsWithIt) {
    question().Open(16);
    // The box is 475 - 165 = 310 wide, and (640 - 310) / 2 = 165.
    EXPECT_EQ(question().boxRect.left, 165);
    EXPECT_EQ(question().boxRect.right, 475);
    EXPECT_EQ(question().controls[0].rect.left, 260);
    input().Open(2);
    input().CenterOnScreen();
    // An odd width is halved downwards: 320 - 176 = 144.
    EXPECT_EQ(input().boxRect.left, 144) << "353 wide: half is 176";
    EXPECT_EQ(input().controls[0].rect.left, 356);
    EXPECT_EQ(input().messagePos.left, 155) << "the message keeps its place";
}

TEST_F(Boxes, MessageLabelsShowTheirTextOnlyForTheKindsThatHaveOne) {
    struct Case { const char* name; uint8_t kind; const char* want; Rect at; };
    const Case cases[] = {
        {"kind 4 shows the name", 4, "Lotus", {190, 149, 265, 164}},
        {"kind 6 shows the name", 6, "Lotus", {209, 150, 284, 165}},
        {"kind 5 shows no name even if one is passed", 5, "", {}},
        {"a kind above 20 lays out nothing", 21, "", {}},
    };
    for (const auto& c : cases) {
        // Leaves a text in the label first, so that a kind without one must clear it rather than
        // merely not write it.
        okText().Open(4, "stale");
        okText().Open(c.kind, "Lotus");
        EXPECT_STREQ(okText().controls[1].tooltip, c.want) << c.name;
        if (c.want[0]) {
            EXPECT_EQ(okText().controls[1].rect.left, c.at.left) << c.name;
            EXPECT_EQ(okText().controls[1].rect.bottom, c.at.bottom) << c.name;
        }
    }
    ModalKind = 0;
}

TEST_F(Boxes, KindNineSavesTheLastPlayerAndQuitsAfterTenSeconds) {
    scene.chosen = 2;
    scene.record.SetName("Hero");
    // The check also consumes a posted quit, so one left over from before cannot satisfy the check
    // at the end.
    QuitWasPosted();   // empties the queue
    okText().Open(9, nullptr);
    FrameSeconds = 0.1f;
    // The box counts time by FrameSeconds on mouse passes: 99 passes of 0.1 s make 9.9 s.
    for (int i = 0; i < 99; ++i) menus.OnMouse(5, 5, 0);
    EXPECT_EQ(ModalKind, kModalOkText) << "still open at 9.9 s";
    // A hundred sums of 0.1f need not reach exactly 10, but one more pass is certain to go beyond
    // it.
    menus.OnMouse(5, 5, 0);
    menus.OnMouse(5, 5, 0);
    // Put back before the checks, since the frame time is a global other tests use.
    FrameSeconds = 0.033333f;
    EXPECT_EQ(ModalKind, kModalNone);
    const LastPlayer saved = ReadLastPlayer();
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.slot, 2u);
    EXPECT_EQ(saved.name, "Hero") << "the name without its terminator";
    EXPECT_TRUE(QuitWasPosted());
}

// Kind 5 is the first question and its OK turns the same box into kind 6, the second. Only the
// second OK sends the request.
TEST_F(Boxes, DisbandAsksTwiceAndCancelAtEitherStepCloses) {
    scene.record.SetGuildName("Lotus");
    struct Case { const char* name; int cancelAt; };   // -1: confirm both
    const Case cases[] = {{"OK twice disbands", -1}, {"Cancel at the first", 0}, {"Cancel at the second", 1}};
    for (const auto& c : cases) {
        sent.clear();
        menus.guildManageMenu.requestPending = 0;
        // Clears the notice so that a text left by the case before cannot pass for this one's.
        scene.notices.SetText("", 0, nullptr);
        question().Open(5);
        // The loop also ends when the box has closed, so no click is made on a closed box.
        for (int step = 0; step < 2 && ModalKind; ++step) {
            if (step == c.cancelAt) {
                ClickControl(question(), 1);
                break;
            }
            ClickControl(question(), 0);
            if (step == 0) {
                EXPECT_EQ(question().kind, 6) << c.name;
            }
        }
        EXPECT_EQ(ModalKind, kModalNone) << c.name;
        if (c.cancelAt < 0) {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(SentType(0), 0x777) << c.name;
            // Two bytes of type and a 14-byte name field. "Lotus" leaves zeros behind it, which is
            // what ends the string built below.
            EXPECT_EQ(sent[0].size(), 16u) << c.name;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 2)), "Lotus") << c.name;
            EXPECT_EQ(Notice(), "line 382") << c.name;
        } else {
            EXPECT_TRUE(sent.empty()) << c.name;
            EXPECT_EQ(Notice(), "line 378") << c.name;
        }
    }
}

// A box may close and report success only if its request really left. Otherwise it stays open
// without a notice, so the player can try again or cancel.
TEST_F(Boxes, AnActionWhoseRequestWasNotSentKeepsTheBoxOpen) {
    // A type of 0 means that no request is expected.
    struct Case { const char* name; uint8_t kind; const char* a; bool pending; bool closes; uint16_t type; };
    const Case cases[] = {
        {"dismiss a post", 1, "Kim", false, true, 0x774},
        {"dismiss while a request is pending", 1, "Kim", true, false, 0},
        {"expel", 2, "Kim", false, true, 0x776},
        {"expel while pending", 2, "Kim", true, false, 0},
        {"hand over while pending", 4, "Kim", true, false, 0},
        {"accept an applicant", 8, "Lee", false, true, 0x772},
        {"accept with no name", 8, "", false, false, 0},
        {"apply with no guild looked up", 3, nullptr, false, false, 0},
        {"restricted mode's question sends 0x747", 16, nullptr, false, true, 0x747},
    };
    for (const auto& c : cases) {
        sent.clear();
        scene.notices.SetText("", 0, nullptr);
        menus.guildManageMenu.requestPending = c.pending;
        // Accepting an applicant is held back by a different flag from the guild management one,
        // so it is cleared separately.
        menus.guildApplicantsMenu.requestPending = 0;
        question().Open(c.kind, c.a);
        ClickControl(question(), 0);
        EXPECT_EQ(ModalKind == kModalNone, c.closes) << c.name;
        if (c.type) {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(SentType(0), c.type) << c.name;
        } else {
            EXPECT_TRUE(sent.empty()) << c.name;
            EXPECT_EQ(Notice(), "") << c.name << ": no success shown";
        }
        // The refused cases leave their box open; it is closed here by hand before the next one
        // opens.
        ModalKind = 0;
    }
}

// Whether an item is needed shows at different moments. Kinds 10 and 12 open without one and
// refuse at OK, while kind 11 refuses to open at all when no skill matches.
TEST_F(Boxes, ItemQuestionsCheckTheirItem) {
    struct Case { const char* name; uint8_t kind; bool withItem; bool opens; bool closes; };
    const Case cases[] = {
        {"kind 10 without an item stays open", 10, false, true, false},
        {"kind 12 without an item stays open", 12, false, true, false},
        {"kind 12 with an item sends the use", 12, true, true, true},
        {"kind 11 without a skill for the book never opens", 11, true, false, false},
    };
    // Lives outside the loop because the box is given its address and uses it at the later click.
    ItemSlot item;
    item.itemId = 3;
    item.count = 1;
    for (const auto& c : cases) {
        sent.clear();
        question().Open(c.kind, uint32_t(4), c.withItem ? &item : nullptr);
        EXPECT_EQ(ModalKind == kModalText, c.opens) << c.name;
        if (!c.opens) continue;
        ClickControl(question(), 0);
        EXPECT_EQ(ModalKind == kModalNone, c.closes) << c.name;
        // Sending and closing go together: neither may happen without the other.
        EXPECT_EQ(!sent.empty(), c.closes) << c.name;
        ModalKind = 0;
    }
}

TEST_F(Boxes, RestrictedModeQuestionShowsTheCursorAndCancelHidesItAgain) {
    // Starts from a hidden cursor. Opening must show it and remember to hide it again, which the
    // checks after Cancel confirm.
    scene.flags.cursorHidden = 1;
    question().Open(16);
    EXPECT_EQ(scene.flags.questionOpen, 1);
    EXPECT_EQ(scene.flags.cursorHidden, 0) << "the box must get the mouse";
    ClickControl(question(), 1);
    EXPECT_EQ(scene.flags.questionOpen, 0);
    EXPECT_EQ(scene.flags.cursorHidden, 1);
    EXPECT_EQ(Notice(), "line 378");
}

TEST_F(Boxes, ChoiceBoxStepsThroughTheCountInclusive) {
    menus.guildData->SetRankCodes({5, 6, 7});
    // The text is split at the space into two labels.
    combo().Open(0, 0, "Kim line");
    EXPECT_STREQ(combo().controls[4].tooltip, "Kim");
    EXPECT_STREQ(combo().controls[5].tooltip, "line");
    const uint8_t forward[] = {1, 2, 3, 0};
    const char* shown[] = {"line 37", "line 38", "line 36", "line 36"};
    EXPECT_STREQ(combo().controls[6].tooltip, "line 36");
    for (int i = 0; i < 4; ++i) {
        ClickControl(combo(), 3);
        EXPECT_EQ(combo().choice, forward[i]) << "step " << i;
        EXPECT_STREQ(combo().controls[6].tooltip, shown[i]) << "step " << i;
    }
    ClickControl(combo(), 2);
    EXPECT_EQ(combo().choice, 3) << "previous from 0 goes to the count";
}

// With no codes there is not even an entry 0 to fall back on, so OK has nothing to send, but
// Cancel must still work.
TEST_F(Boxes, ChoiceBoxWithoutAListSendsNothingAndStaysOpen) {
    struct Case { const char* name; bool emptyList; };
    const Case cases[] = {{"no list held", false}, {"an empty list", true}};
    for (const auto& c : cases) {
        sent.clear();
        menus.guildData->FreeRankCodes();
        if (c.emptyList) menus.guildData->SetRankCodes({});
        combo().Open(0, 0, "Kim line");
        ClickControl(combo(), 0);
        EXPECT_TRUE(sent.empty()) << c.name;
        EXPECT_EQ(ModalKind, kModalCombo) << c.name;
        ClickControl(combo(), 1);
        EXPECT_EQ(ModalKind, kModalNone) << c.name;
    }
}

TEST_F(Boxes, ChoiceBoxAppointsTheChosenRank) {
    menus.guildData->SetRankCodes({5, 6, 7});
    combo().Open(0, 0, "Kim line");
    // One step forward selects index 1, whose code is 6. The request ends with that code, not with
    // the index.
    ClickControl(combo(), 3);
    ClickControl(combo(), 0);
    EXPECT_EQ(ModalKind, kModalNone);
    ASSERT_EQ(sent.size(), 1u);
    // Type 0x774 low byte first, the name padded to 14 bytes, then the rank code. The second word
    // of the opening text is not sent.
    const uint8_t want[] = {0x74, 0x07, 'K', 'i', 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6};
    EXPECT_EQ(sent[0], std::vector<uint8_t>(want, want + sizeof want));
}

class DeleteCheck : public Boxes {
protected:
    // Goes the way a player does: open the box, click the field to give it the focus, enter text.
    // The text goes into the shared edit line, and the box's own copy is only brought up to date
    // by the next mouse pass.
    void Type(const char* text) {
        input().Open(MSGBoxOkCencelInput::kDeleteCheck);
        ClickControl(input(), 2);
        ASSERT_EQ(ImeInput.fieldId, kPlainEntryField);
        EditBox_Line().Insert(text);
        menus.OnMouse(5, 5, 0);   // the box mirrors the entry
    }
};

TEST_F(DeleteCheck, TheRequestCarriesTicketAndPaddedText) {
    LoginTicket = 0x12345678;
    Type("abc");
    EXPECT_STREQ(input().enteredText, "abc");
    ClickControl(input(), 0);
    ASSERT_EQ(sent.size(), 1u);
    // Type 0x10, the ticket low byte first, then the text in a field of 14 bytes filled up with
    // zeros: 20 bytes in all.
    const uint8_t want[] = {0x10, 0x00, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(sent[0], std::vector<uint8_t>(want, want + sizeof want));
    EXPECT_EQ(input().requestPending, 1u);
    EXPECT_EQ(ModalKind, kModalInput) << "the box waits for the answer";
    // The pending flag blocks only OK. Without that a second click would send the request twice,
    // and if it blocked Cancel too, a missing answer would trap the player in the box.
    ClickControl(input(), 0);
    EXPECT_EQ(sent.size(), 1u) << "no second request while pending";
    ClickControl(input(), 1);
    EXPECT_EQ(ModalKind, kModalNone) << "Cancel works while the request is pending";
    // The ticket is a global, so it is reset for later tests.
    LoginTicket = 0;
}

TEST_F(DeleteCheck, OkWithAnEmptyFieldSendsNothing) {
    input().Open(MSGBoxOkCencelInput::kDeleteCheck);
    ClickControl(input(), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ModalKind, kModalInput);
}

// The limit of seven is applied while typing, so the ten letters never reach the box's copy whole.
// Cancel also gives up the text field's focus, not only the text.
TEST_F(DeleteCheck, TypingIsLimitedAndCancelEmptiesTheField) {
    Type("abcdefghij");
    EXPECT_STREQ(input().enteredText, "abcdefg") << "seven characters for the check";
    ClickControl(input(), 1);
    EXPECT_EQ(ImeInput.fieldId, kNoTextField);
    EXPECT_STREQ(input().enteredText, "");
}

TEST_F(DeleteCheck, ALongEntryIsCopiedAtMostThirteenBytes) {
    input().Open(0);
    // Raises the entry limit to 255 after opening, so that the edit line can hold all 20 letters
    // and the box's own copy has to do the cutting: 13 letters and the terminator at index 13.
    ImeInput.SetActive(true, 255, nullptr);
    EditBox_Line().Insert("abcdefghijklmnopqrst");
    menus.OnMouse(5, 5, 0);
    EXPECT_EQ(std::strlen(input().enteredText), 13u);
    EXPECT_EQ(input().enteredText[13], 0);
}

}  // namespace
