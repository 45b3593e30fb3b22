/*
 * Plays both the user and the server for the guild name window: clicks, typed text and packet
 * bodies go in, and the sent packets, the message box kind and the player's record are checked.
 * One entry path serves both creating a guild (0x770) and looking one up to apply to it (0x77A,
 * then 0x771); the menu's purpose decides which packet Send produces. The last test checks the
 * name rule by itself, without a window.
 */
#include "windows/social/CGuildNameMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "platform/ByteWriter.h"
#include "platform/Input.h"
#include "windows/WindowsFixture.h"
#include "windows/base/CMsgBoxManager.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"

namespace {

std::vector<uint8_t> NameBody(uint8_t lead, const char* name) {
    ByteWriter w;
    w.U8(lead);
    w.FixedString(name, 14);
    return w.Data();
}

// A 20-byte member record with the given name and the rank byte.
std::vector<uint8_t> Member(const char* name, uint8_t rank) {
    std::vector<uint8_t> r(20, 0);
    // Copies at most 13 of the 14 name bytes, so byte 13 stays zero and ends the name. Byte 14 is
    // the first one after the name field.
    std::memcpy(r.data(), name, std::min<size_t>(std::strlen(name), 13));
    r[14] = rank;
    return r;
}

class GuildName : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        scene.record.SetName("Hwarang");
        menu.purpose = CGuildNameMenu::kCreate;
        menus.OpenMenu(CGuildNameMenu::kId);
    }
    void Press(uint8_t control) {
        const Rect& r = menu.controls[control].rect;
        // A click is a press and a release at the same point, taken one pixel inside the control's
        // top left corner.
        menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftDown);
        menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftUp);
    }
    // Starts the entry, types text as the edit line would, and lets a frame take it.
    void Type(const char* text) {
        Press(2);
        EditBox_SetText(true, CGuildNameMenu::kTypedLimit + 2, text);
        menu.OnMouse(0, 0, 0);
    }
    void Feed(uint16_t type, const std::vector<uint8_t>& body) { menu.OnPacket(type, body.data(), uint32_t(body.size())); }
    // 0xFF means that no OK box is up. Zero could not mean that, because 0 is itself a box kind,
    // the one shown for an empty name.
    uint8_t OkKind() const { return ModalKind == kModalOkText ? menus.msgBoxes->okText->kind : 0xFF; }
    CGuildNameMenu& menu = menus.guildNameMenu;
};

TEST_F(GuildName, SendRefusesAnEmptyNameAndOneWithASpace) {
    struct NameCase { const char* typed; uint8_t box; };
    for (const NameCase c : {NameCase{"", 0}, {"ab c", 1}, {"abc ", 1}}) {
        // Without this reset, the box left by the case before could pass for this one's. A refusal
        // also empties the name, so the next entry starts from nothing.
        ModalKind = kModalNone;
        Type(c.typed);
        Press(3);
        EXPECT_EQ(OkKind(), c.box) << c.typed;
        EXPECT_TRUE(sent.empty()) << c.typed;
        EXPECT_EQ(menu.name[0], '\0') << c.typed;
    }
}

TEST_F(GuildName, EnterInTheFieldSendsTheCreationOnce) {
    Type("Orchid");
    menu.OnKeyDown(platform::input::VK_RETURN);
    ASSERT_EQ(sent.size(), 1u);
    // The type 0x770 goes out low byte first, then the name padded with zeros to 14 bytes: 16
    // bytes in all.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x70, 0x07, 'O', 'r', 'c', 'h', 'i', 'd', 0, 0, 0, 0, 0, 0, 0, 0}));
    menu.OnKeyDown(platform::input::VK_RETURN);   // its answer has not come yet
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(GuildName, ACreatedGuildBecomesThePlayersWithTheMastersRank) {
    Feed(0x770, NameBody(1, "Orchid"));
    EXPECT_EQ(scene.record.GuildName(), "Orchid");
    EXPECT_EQ(scene.record.guildRank, 13);
    // A lead byte of 0 is a refusal: it raises a box and must leave the guild set by the first
    // answer untouched.
    Feed(0x770, NameBody(0, "Other"));
    EXPECT_EQ(OkKind(), 2);
    EXPECT_EQ(scene.record.GuildName(), "Orchid");
}

TEST_F(GuildName, ALookedUpGuildIsAskedAboutAndCancellingStartsANewEntry) {
    menu.purpose = CGuildNameMenu::kApply;
    Type("Orchid");
    Press(3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0x7A);
    // The single byte 0 answers the lookup with a guild that exists, which raises the question box
    // instead of applying at once.
    Feed(0x77A, {0});
    ASSERT_EQ(ModalKind, kModalText);
    EXPECT_EQ(menus.msgBoxes->text->kind, 3);
    ASSERT_TRUE(menu.SendApply());
    EXPECT_EQ(SentType(1), 0x771);
    // Two type bytes and the 14-byte name.
    EXPECT_EQ(sent[1].size(), 16u);
    menu.ClickControl(2);   // what the question's Cancel does
    menu.OnControlClick(2);
    EXPECT_EQ(ImeInput.fieldId, CGuildNameMenu::kNameField);
    EXPECT_EQ(menu.name[0], '\0');
}

TEST_F(GuildName, AnApplicationReachesOnlyTheMasterAndTheVice) {
    // Lists the player as a guild member under the name that SetUp gave the record.
    menus.guildData->AddMember(std::make_unique<GuildMember>());
    std::strcpy(menus.guildData->members.back()->name, "Hwarang");
    for (uint8_t rank : {uint8_t(5), uint8_t(12), uint8_t(13)}) {
        scene.record.guildRank = rank;
        // Counted anew for each rank, because applicants pile up: ranks 12 and 13 each add a
        // "Seolhwa", and the repeated name is not filtered out.
        const size_t before = menus.guildData->applicants.size();
        Feed(0x771, Member("Seolhwa", 0));
        EXPECT_EQ(menus.guildData->applicants.size(), before + (rank >= 12 ? 1 : 0)) << int(rank);
    }
    EXPECT_STREQ(menus.guildData->applicants.back()->name, "Seolhwa");
}

TEST_F(GuildName, TheApplicantSeesTheResultCode) {
    struct ResultCase { uint8_t code; uint8_t box; };
    // The code travels in the byte that holds the rank in other member records. Codes 1 to 3 raise
    // an OK box; code 4 writes a fixed notice line instead.
    for (const ResultCase c : {ResultCase{1, 4}, {2, 5}, {3, 6}}) {
        ModalKind = kModalNone;
        Feed(0x771, Member("Orchid", c.code));
        EXPECT_EQ(OkKind(), c.box) << int(c.code);
    }
    ModalKind = kModalNone;
    Feed(0x771, Member("Orchid", 4));
    EXPECT_EQ(std::string(scene.notices.fixedLine[0].text), "line 103");
    Feed(0x771, {1, 2, 3});   // short: nothing read
}

TEST_F(GuildName, TheNameKeepsWholeCharactersWithinItsField) {
    // The field holds 13 bytes and the NUL. Eleven letters and one two-byte syllable make 13, so
    // the second syllable is dropped whole rather than cut in half.
    Type("abcdefghijk\xB0\xA1\xB0\xA1");   // 15 bytes: the second syllable does not fit
    EXPECT_STREQ(menu.name, "abcdefghijk\xB0\xA1");
}

TEST(GuildNameText, LettersDigitsAndHangulSyllablesOnly) {
    struct TextCase { const char* text; uint32_t length; uint8_t valid; };
    // An empty text counts as valid here; Send refuses it separately, with a box of its own.
    const TextCase cases[] = {
        {"Orchid12", 14, 1}, {"", 14, 1}, {"ab c", 14, 0}, {"ab_c", 14, 0},
        {"\xB0\xA1\xC7\xD1", 14, 1},   // two syllables
        {"\xD7\xF9", 14, 1}, {"\xD7\xFA", 14, 0},   // the last row stops before 0xFA
        {"\xB0", 14, 0},                // half a character
        {"\xA1\xA1", 14, 0},            // a symbol, not a syllable
        {"abc!", 3, 1},                 // read only up to the length
    };
    for (const TextCase& c : cases) EXPECT_EQ(IsValidGuildName(c.text, c.length), c.valid) << c.text;
}

}  // namespace
