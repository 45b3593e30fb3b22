// The creation window: the name rule on CP949 bytes, the choices, the record it completes, the two
// requests byte by byte and the answers, and the slide that brings the panel in.
#include "scenes/CCharCreateMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "input/CImeInput.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/System.h"
#include "scenes/SelectWindowFixture.h"

namespace {

// The bytes are raw CP949 and are passed with their length, because a name may end in the middle
// of a two-byte character.
struct NameCase {
    const char* name;
    std::string bytes;
    bool passes;
};

TEST(CheckName, AcceptsLettersDigitsAndHangulOnly) {
    // In the control byte row the literal is split before the d: a hex escape takes every hex
    // digit that follows, and d is one.
    const NameCase cases[] = {
        {"four ASCII letters", "abcd", true},
        {"letters and digits", "Ab12", true},
        {"a space", "ab d", false},
        {"an underscore", "ab_d", false},
        {"a double final consonant A4 A3", "ab\xA4\xA3", false},
        {"a single letter A4 A1", "ab\xA4\xA1", true},
        {"a lone lead byte at the end", "abcd\xB0", false},
        {"six syllables C8 FE", "\xC8\xFE\xC8\xFE\xC8\xFE\xC8\xFE\xC8\xFE\xC8\xFE", true},
        {"C6 53 is outside the extension's rows", "ab\xC6\x53", false},
        {"C6 52 is inside", "ab\xC6\x52", true},
        {"a C9 lead byte", "ab\xC9\xA1", false},
        {"a syllable B0 A1", "\xB0\xA1\xB0\xA1", true},
        {"an extension syllable 81 41", "\x81\x41zz", true},
        {"row A1 takes no second byte above A0", "ab\xA1\xA1", false},
        {"a control byte", "ab\x01" "d", false},
        {"the empty string passes (its callers refuse it)", "", true},
    };
    for (const NameCase& c : cases) {
        // CheckName takes a writable buffer and puts a terminator at the length, so each name is
        // copied. The longest case is 12 bytes, which leaves room for it.
        char buffer[16] = {};
        std::memcpy(buffer, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(CCharCreateMenu::CheckName(buffer, int32_t(c.bytes.size())), c.passes) << c.name;
    }
}

TEST(CheckName, ReadsNothingPastTheLength) {
    // Exactly length + 1 bytes: the terminator goes into the last, and no byte after it is touched.
    for (const std::string& name : {std::string("abcd\xB0"), std::string("\xC8\xFE\xC8")}) {
        // The heap block ends right after the terminator's place, so a memory checker can catch a
        // read beyond it.
        std::vector<char> heap(name.begin(), name.end());
        // B0 A1 is an accepted syllable, so a check that looked past the length would pass the
        // first name instead of refusing its lone lead byte.
        heap.push_back('\xA1');   // a second byte that must not be seen as one
        EXPECT_FALSE(CCharCreateMenu::CheckName(heap.data(), int32_t(name.size()))) << name.size();
        EXPECT_EQ(heap.back(), '\0');
    }
}

class CreateWindow : public SelectWindows {
protected:
    void SetUp() override {
        SelectWindows::SetUp();
        // The slot has to be chosen before the click, because the window opened by it works on the
        // record of that slot.
        SelectedSlot = 1;
        scene->selectWindow.ClickControl(CCharSelectMenu::kCreate);   // the default record and its preview
        ASSERT_EQ(SelectSubScreen, 1);
        // Puts the panel at rest, so the slide does not come between a test and the controls; the
        // slide tests start it again with StartTimer.
        w().sliding = 0;
    }
    void TearDown() override {
        // The input object is global, so text entry left active by one test would reach the next.
        ImeInput.SetActive(false, 0, nullptr);
        SelectWindows::TearDown();
    }
    CCharCreateMenu& w() { return scene->createWindow; }
    CharacterRecord& record() { return scene->slots[1].record; }
    // Lifts the pending request and any modal left by an earlier click, so several clicks can
    // follow each other in a test. A test of the pending state must therefore go through OnMouse.
    void Click(uint8_t control) {
        w().requestPending = 0;
        ModalKind = kModalNone;
        w().ClickControl(control);
    }
};

struct LengthCase {
    const char* name;
    std::string typed;
    uint8_t message;   // 0xFF none
    size_t sent;
};

TEST_F(CreateWindow, NameCheckRefusesBadNamesWithoutARequest) {
    const LengthCase cases[] = {
        {"an empty name is message 0", "", 0, 0},
        {"3 bytes are message 5", "abc", 5, 0},
        {"a refused character is message 5", "ab_d", 5, 0},
        {"4 letters go out", "abcd", CMsgBoxBase::kNotShown, 1},
    };
    for (const LengthCase& c : cases) {
        // Packets and the last message are reset for each row, so the checks see only what this
        // click caused.
        sent.clear();
        w().messageDialog.kind = CMsgBoxBase::kNotShown;
        record().SetName(c.typed);
        Click(CCharCreateMenu::kNameCheck);
        EXPECT_EQ(w().messageDialog.kind, c.message) << c.name;
        ASSERT_EQ(sent.size(), c.sent) << c.name;
    }
    // Reads the packet of the last row, the only one that sends: a two-byte type, low byte first,
    // then a 14-byte name field padded with zeros.
    ASSERT_EQ(sent[0].size(), 16u);
    EXPECT_EQ(sent[0][0], 0x0B);
    EXPECT_EQ(sent[0][1], 0x00);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][2]), 4), "abcd");
    EXPECT_EQ(std::vector<uint8_t>(sent[0].begin() + 6, sent[0].end()), std::vector<uint8_t>(10, 0));
}

TEST_F(CreateWindow, CreateRequestCarriesTheCompletedRecord) {
    record().SetName("Maehwa");
    Click(CCharCreateMenu::kSchool3);
    // Fixes the random choice so that the creation tile checked below is known. The hook is global
    // and is removed straight after the click.
    platform::sys::SetRandHook([] { return 2; });   // the third creation place
    Click(CCharCreateMenu::kCreateButton);
    platform::sys::SetRandHook({});
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& r = sent[0];
    // Type at 0, ticket at 2, slot at 6, then the 14-byte name field from 10 to 23, the record
    // from 24, and 58 zero bytes from 1968 to the end.
    ASSERT_EQ(r.size(), 2026u);
    EXPECT_EQ(r[0] | r[1] << 8, 0x000C);
    EXPECT_EQ(r[2] | r[3] << 8 | r[4] << 16 | uint32_t(r[5]) << 24, kTicket);
    EXPECT_EQ(int16_t(r[6] | r[7] << 8), 1);
    EXPECT_EQ(r[8] | r[9] << 8, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[10])), "Maehwa");
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 16, r.begin() + 24), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 1968, r.end()), std::vector<uint8_t>(58, 0));

    ByteReader in(r.data() + 24, CharacterRecord::kSize);
    const CharacterRecord sentRecord = CharacterRecord::Parse(in);
    ASSERT_TRUE(in.Ok());
    // The window's own record must match what was sent, so completing it changes the slot as well
    // as the packet.
    EXPECT_EQ(sentRecord, record());
    EXPECT_EQ(sentRecord.level, 1);
    EXPECT_EQ(sentRecord.hpMax, 18 + 52);   // school 3: 3.5 x 15
    EXPECT_EQ(sentRecord.hp, sentRecord.hpMax);
    EXPECT_EQ(sentRecord.staminaMax, 9 + 30);
    EXPECT_EQ(sentRecord.creationTileX, 654);
    EXPECT_EQ(sentRecord.creationTileZ, 682);
    EXPECT_EQ(sentRecord.nextLevelExperience, *TableMgr.GetLevel(1));
    const uint16_t items[] = {1, 39, 78, 10002};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sentRecord.bag[i].itemId, items[i]) << i;
        EXPECT_EQ(sentRecord.bag[i].count, 1u) << i;
        // Item ids count from 1 and the table from 0, hence the id less one.
        EXPECT_EQ(sentRecord.bag[i].durability, TableMgr.FindItem(items[i] - 1)->maxDurability) << i;
    }
    EXPECT_EQ(sentRecord.bag[0].durability, 100) << "the first starting item is worn equipment";
}

TEST_F(CreateWindow, ChoicesChangeTheRecord) {
    record().bodyType = 2;
    Click(CCharCreateMenu::kSchool1);
    // The kind follows from both choices as school + 3 x (body type - 1): school 1 with body 2
    // gives 4, school 2 with body 2 gives 5, and school 2 with body 1 gives 2.
    EXPECT_EQ(record().kind, 4);
    EXPECT_EQ(record().school, 1);
    EXPECT_EQ(record().stats, (std::array<int16_t, 5>{12, 8, 8, 12, 15}));
    Click(CCharCreateMenu::kBody2);
    EXPECT_EQ(record().kind, 4);
    Click(CCharCreateMenu::kSchool2);
    EXPECT_EQ(record().kind, 5);
    EXPECT_EQ(record().stats, (std::array<int16_t, 5>{10, 15, 10, 10, 10}));
    Click(CCharCreateMenu::kBody1);
    EXPECT_EQ(record().kind, 2);
    EXPECT_EQ(record().bodyType, 1);
    // The character table counts from 0, so kind 2 is row 1.
    EXPECT_EQ(record().look[0], TableMgr.GetChar(1)->bodyTexture);

    const uint8_t start = record().tint[1];
    for (int i = 0; i < 9; ++i) Click(CCharCreateMenu::kTint1);
    EXPECT_NE(record().tint[1], start);
    Click(CCharCreateMenu::kTint1);
    EXPECT_EQ(record().tint[1], start) << "ten presses come round";
    Click(CCharCreateMenu::kTint5);
    EXPECT_EQ(record().tint[5], 2);
    ASSERT_NE(scene->previews[1], nullptr);
    EXPECT_EQ(scene->previews[1]->record.tint[5], 2) << "the preview follows";
}

TEST_F(CreateWindow, TheEntryKeepsAtMostThirteenBytesOfTheName) {
    ImeInput.SetActive(true, 30, "abcdefghijklmnopqrst");
    // A mouse pass with no button event is enough to copy the entered text into the record.
    w().OnMouse(600, 470, 0);
    EXPECT_EQ(std::string(record().name.data(), 14), std::string("abcdefghijklm") + '\0');
    ImeInput.SetActive(true, 30, "abc");
    w().OnMouse(600, 470, 0);
    // The shorter name must also wipe what the longer one left in the field, since the whole field
    // is compared and not just the text before the terminator.
    EXPECT_EQ(std::string(record().name.data(), 14), std::string("abc") + std::string(11, '\0'));
}

// The body is a result byte, 1 for success, then a reason byte that counts on refusal. An openId
// of 0xFF means that nothing was opened.
struct AnswerCase {
    const char* name;
    std::vector<uint8_t> body;
    uint8_t openId, message;
    bool nameKept;
};

TEST_F(CreateWindow, NameCheckAnswers) {
    const AnswerCase cases[] = {
        {"free: the name is shown as entered", {1, 0}, CCharCreateMenu::kNameEntered, 1, true},
        {"taken (3): erased, message 2", {0, 3}, 0xFF, 2, false},
        {"slot taken (4) is the same case", {0, 4}, 0xFF, 2, false},
        {"another reason: message 4", {0, 7}, 0xFF, 4, false},
    };
    for (const AnswerCase& c : cases) {
        // Set again for each row, because a refusal erases the name.
        record().SetName("Maehwa");
        w().openId = 0xFF;
        w().requestPending = 1;
        w().OnPacket(packet::kNameCheckReply, c.body.data(), uint32_t(c.body.size()));
        EXPECT_EQ(w().requestPending, 0u) << c.name;
        EXPECT_EQ(w().openId, c.openId) << c.name;
        EXPECT_EQ(w().messageDialog.kind, c.message) << c.name;
        EXPECT_EQ(record().Name(), c.nameKept ? "Maehwa" : "") << c.name;
    }
}

TEST_F(CreateWindow, CreatedAnswerStoresTheServerBoundedAndReturns) {
    // Behind the 16 address bytes comes the port, low byte first: 39 30 reads as 0x3039.
    std::vector<uint8_t> body(18, 'A');   // 16 address bytes without a terminator
    body[16] = 0x39;
    body[17] = 0x30;
    w().OnPacket(packet::kCreateCharacterReply, body.data(), uint32_t(body.size()));
    const CharacterSlot& s = scene->slots[1];
    // One of the 16 bytes is given up for the terminator, so an unterminated address is cut to 15
    // and cannot run on into its neighbour.
    EXPECT_EQ(std::string(s.serverAddress), std::string(15, 'A'));
    EXPECT_EQ(s.port, 0x3039);
    EXPECT_EQ(s.map, record().school);
    // Slot numbers count from 1, so index 1 is number 2; 0 marks an empty slot, as after the back
    // button.
    EXPECT_EQ(s.slotNumber, 2);
    EXPECT_EQ(SelectSubScreen, 0);
    EXPECT_EQ(w().sliding, 1u);
    ASSERT_NE(scene->previews[1], nullptr);
    // Slot 1 stands at 150 degrees on the carousel's circle.
    EXPECT_NEAR(scene->previews[1]->position[0], 700 * std::cos(150 * 0.017453292), 0.05);
    // That places it at about x = -606.2 and z = 350; the factor turns degrees into radians.
    EXPECT_NEAR(scene->previews[1]->position[2], 700 * std::sin(150 * 0.017453292), 0.05);
}

TEST_F(CreateWindow, BackEmptiesTheSlot) {
    record().SetName("Maehwa");
    Click(CCharCreateMenu::kBack);
    EXPECT_EQ(scene->slots[1].slotNumber, 0);
    EXPECT_EQ(scene->slots[1].record, CharacterRecord{});
    EXPECT_EQ(scene->previews[1], nullptr);
    EXPECT_EQ(SelectSubScreen, 0);
    EXPECT_EQ(w().slideSteps, 10);
}

TEST_F(CreateWindow, PendingRequestHoldsEveryControl) {
    w().requestPending = 1;
    const Rect back{112, 343, 162, 367};
    // Goes through OnMouse because Click would clear the pending flag. The same release at the
    // same point works once the flag is down, which shows that the flag alone held it back.
    w().OnMouse(back.left + 5, back.top + 5, kMouseLeftUp);
    EXPECT_EQ(SelectSubScreen, 1);
    w().requestPending = 0;
    w().OnMouse(back.left + 5, back.top + 5, kMouseLeftUp);
    EXPECT_EQ(SelectSubScreen, 0);
}

TEST_F(CreateWindow, SlideEndsOnTheEleventhStep) {
    uint32_t now = 1000;
    platform::sys::SetTickCountHook([&] { return now; });
    w().StartTimer(10);
    int steps = 0;
    std::vector<int> shown;
    // The limit of 30 makes a slide that never ends fail the test instead of hanging it.
    while (w().sliding && steps < 30) {
        // One millisecond over the 50 that a step needs, so each pass takes one step.
        now += 51;
        w().OnMouse(600, 470, 0);
        ++steps;
        if (w().sliding) {
            shown.push_back(w().slideSteps);
        }
    }
    // The hook refers to the local clock variable and must be gone before the test returns.
    platform::sys::SetTickCountHook({});
    // The counter starts at 10, the first ten passes bring it down to 0, and the eleventh ends the
    // slide.
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(shown.back(), 0) << "the last step before the end shows the panel at rest";
    // A pass within 50 ms does not step.
    w().StartTimer(10);
    w().OnMouse(600, 470, 0);
    EXPECT_EQ(w().slideSteps, 10);
}

TEST_F(CreateWindow, SlidingPanelIsDrawnAtTheTableOffset) {
    w().sheets[0] = sheet.get();
    w().StartTimer(10);
    // Set after StartTimer, which puts the counter at 10.
    w().slideSteps = 9;   // offset 342: columns 342..369 of the panel show at 0..27
    ClearScreen();
    w().Draw();
    EXPECT_EQ(Px(0, 50), Where(342, 50));
    EXPECT_EQ(Px(27, 50), Where(369, 50));
    EXPECT_EQ(Px(28, 50), 0);
}

}  // namespace
