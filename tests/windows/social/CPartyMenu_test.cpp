/*
 * Feeds server packets to the party window and checks the member list, the notice line and the
 * packets sent back. The list is kept in order with the leader first, and most expectations follow
 * from that order: who takes over, who may invite or expel, and which notice appears. Form sets up
 * a party through the same 0x785 packet the server uses, then wipes the notice and the sent
 * packets so that a test sees just the effects of its own step. Invitations run separately,
 * through a text prompt with a timer.
 */
#include "windows/social/CPartyMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ByteWriter.h"
#include "platform/CodePage.h"
#include "platform/FrameTime.h"
#include "windows/WindowsFixture.h"
#include "windows/social/YesAnswer.h"
#include "world/CCharacter.h"

namespace {

// Must match both scene.playerId and the "Me" record in Form, since the tests tell the player from
// the others by id and by name.
constexpr uint16_t kMe = 100;

// One record takes 28 bytes: 2 for the id, 14 for the name, 4 single bytes beginning with the
// level, and two 32-bit values.
std::vector<uint8_t> Member(uint16_t id, const std::string& name, uint8_t level = 10) {
    ByteWriter out;
    out.U16(id);
    out.FixedString(name, 14);
    out.U8(level), out.U8(0), out.U8(0), out.U8(0);
    out.U32(50), out.U32(100);
    return out.Data();
}

// Joins byte runs in the order given, which lets a test put a count or flag byte in front of its
// member records.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class Party : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        TextScript->LoadForLanguageId(0x0412);   // the Korean formats, over the numbered lines
        // The Hangul yes is compared as bytes of the game code page, so the page has to be fixed
        // before any answer is typed.
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
        scene.record.SetName("Me");
        scene.playerId = kMe;
    }
    void TearDown() override {
        // The time-out test sets the global FrameSeconds to 10, which would otherwise carry over
        // into later tests.
        platform::frametime::ResetFrameTimeForTests();
        WindowsFixture::TearDown();
    }
    void Packet(uint16_t type, const std::vector<uint8_t>& body) {
        party().OnPacket(type, body.data(), uint32_t(body.size()));
    }
    // A party led by the first id, every member named "P<id>".
    void Form(std::initializer_list<uint16_t> ids) {
        std::vector<uint8_t> body{uint8_t(ids.size())};
        // Cat works on copies and returns a new vector, so body can be both an input and the
        // target.
        for (uint16_t id : ids) body = Cat({body, Member(id, id == kMe ? "Me" : "P" + std::to_string(id))});
        Packet(0x785, body);
        // The list itself may have raised a joined notice; cutting the line to nothing keeps it
        // out of the next Notice() check.
        scene.notices.timedLine[0].text[0] = 0;
        sent.clear();
    }
    std::vector<uint16_t> Ids() {
        std::vector<uint16_t> out;
        for (const auto& m : party().members) out.push_back(m->id);
        return out;
    }
    CPartyMenu& party() { return menus.partyMenu; }
};

TEST_F(Party, MemberListsAndTheirNotices) {
    // A first byte above 0 is the number of records in a whole list. A first byte of 0 means that
    // one joining member follows and is appended.
    Packet(0x785, Cat({{1}, Member(7, "Solo")}));
    EXPECT_EQ(Ids(), std::vector<uint16_t>{7});
    EXPECT_EQ(Notice(), "") << "a party of one is stored without a notice";
    Packet(0x785, Cat({{2}, Member(7, "Lead"), Member(kMe, "Me")}));
    EXPECT_EQ(Ids(), (std::vector<uint16_t>{7, kMe})) << "a whole list replaces the old one";
    EXPECT_NE(Notice().find("Lead"), std::string::npos) << "the joined notice names the leader";
    Packet(0x785, Cat({{0}, Member(9, "Newb")}));
    EXPECT_EQ(Ids(), (std::vector<uint16_t>{7, kMe, 9}));
    EXPECT_NE(Notice().find("Newb"), std::string::npos);

    struct Case { const char* name; std::vector<uint8_t> body; };
    std::vector<uint8_t> shortList = Cat({{2}, Member(1, "A"), Member(2, "B")});
    // Two records need 1 + 2 * 28 = 57 bytes, and this leaves 56. The list is taken whole or not
    // at all, so even the complete first record must not get in.
    shortList.pop_back();
    const Case kCases[] = {
        {"the second record one byte short", shortList},
        {"n past the body", Cat({{9}, Member(1, "A")})},
        {"a joining member cut short", {0, 1, 0}},
        {"no count", {}},
    };
    for (const Case& c : kCases) {
        Packet(0x785, c.body);
        EXPECT_EQ(Ids(), (std::vector<uint16_t>{7, kMe, 9})) << c.name;
    }
}

TEST_F(Party, ListedCharactersAreMarkedAndLevelsAndBarsFollow) {
    auto other = std::make_unique<CCharacter>();
    other->id = 7;
    // The scene takes ownership on the next line, so the plain pointer has to be fetched before
    // the move.
    CCharacter* seen = other.get();
    scene.objects.AddCharacter(std::move(other));
    Form({7, kMe});
    EXPECT_EQ(seen->partyMember, 1u);
    // The id comes low byte first, then the new level. The same packet also starts the level-up
    // effect on the character in the world.
    Packet(0x786, {7, 0, 42});
    EXPECT_EQ(party().MemberAt(0)->level, 42);
    EXPECT_FLOAT_EQ(seen->levelUpFrame, 1.0f);
    Packet(0x787, {7, 0, 5, 0, 0, 0, 20, 0, 0, 0});
    EXPECT_EQ(party().MemberAt(0)->barValue, 5u);
    EXPECT_EQ(party().MemberAt(0)->barMax, 20u);
    // A bar packet is 10 bytes: the id and two 32-bit values. This one has 9, and its value 9 must
    // not replace the 5.
    Packet(0x787, {7, 0, 9, 0, 0, 0, 20, 0, 0});
    EXPECT_EQ(party().MemberAt(0)->barValue, 5u) << "a short bar packet changes nothing";
}

TEST_F(Party, LeavingAndExpelling) {
    struct Case {
        const char* name;
        std::initializer_list<uint16_t> party;
        uint16_t type, who;
        std::vector<uint16_t> left;
        std::string notice;   // a piece the notice holds; empty: no notice
    };
    // When the leader of three leaves, the next in the list takes over and is the one named: {7,
    // 8, kMe} without 7 gives "P8". When the player goes, the whole list empties. A party of two
    // breaks up without a notice, and an expulsion is reported to the leader but not to another
    // member.
    const Case kCases[] = {
        {"the leader of three leaves", {7, 8, kMe}, 0x783, 7, {8, kMe}, "P8"},
        {"the player leading three leaves", {kMe, 7, 8}, 0x783, kMe, {}, "P7"},
        {"a member of three leaves", {7, kMe, 8}, 0x783, 8, {7, kMe}, "P8"},
        {"the player, not leading, leaves three", {7, kMe, 8}, 0x783, kMe, {}, "line 285"},
        {"the other of two leaves quietly", {7, kMe}, 0x783, 7, {kMe}, ""},
        {"the player leaves two", {7, kMe}, 0x783, kMe, {}, ""},
        {"an unlisted id", {7, kMe, 8}, 0x783, 55, {7, kMe, 8}, ""},
        {"the player expelled while leading", {kMe, 7}, 0x789, kMe, {}, "line 288"},
        {"the leader expels a member", {kMe, 7, 8}, 0x789, 8, {kMe, 7}, "P8"},
        {"a member sees another expelled", {7, kMe, 8}, 0x789, 8, {7, kMe}, ""},
    };
    for (const Case& c : kCases) {
        Form(c.party);
        // Leaving and expelling share one body: a zero flag, then the id low byte first.
        Packet(c.type, {0, uint8_t(c.who), uint8_t(c.who >> 8)});
        EXPECT_EQ(Ids(), c.left) << c.name;
        // Searching for an empty string always succeeds, so a case without a notice needs an exact
        // comparison.
        if (c.notice.empty()) {
            EXPECT_EQ(Notice(), "") << c.name;
        } else {
            EXPECT_NE(Notice().find(c.notice), std::string::npos) << c.name << ": " << Notice();
        }
    }
    Form({7, kMe});
    Packet(0x783, {1, 7, 0});
    EXPECT_EQ(Ids().size(), 2u) << "flag 1 is not a valid leave";
    // Dissolving carries no body; the packet type alone empties the list.
    Packet(0x788, {});
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(Notice(), "line 287");
}

TEST_F(Party, InvitationAnswers) {
    struct Case { const char* name; std::string typed; uint8_t answer; bool refusedNotice; };
    const Case kCases[] = {
        {"y", "y", 0, false},
        {"Y", "Y", 0, false},
        {"the Hangul yes", "\xA4\xCB", 0, false},
        {"anything else", "n", 1, true},
    };
    for (const Case& c : kCases) {
        sent.clear();
        scene.notices.timedLine[0].text[0] = 0;
        Packet(0x780, std::vector<uint8_t>{'Q', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(menus.promptPurpose, CPartyMenu::kPrompt) << c.name;
        EXPECT_EQ(ImeInput.mode, kPromptEntryField) << c.name;
        // Two bytes are enough for one letter or one two-byte Hangul character.
        EXPECT_EQ(ImeInput.maxLength, 2) << c.name;
        party().AnswerInvitation(c.typed.c_str());
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // Answer 0 accepts and 1 refuses; the time-out test below covers 2.
        EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x82, 0x07, c.answer})) << c.name;
        // The inviter kept from 0x780, not the prompt's first word.
        EXPECT_EQ(Notice().find("Q1") != std::string::npos, c.refusedNotice) << c.name;
        EXPECT_EQ(party().invitationTimer, 0.0f) << c.name;
        party().TickInvitation();
        EXPECT_EQ(sent.size(), 1u) << c.name << ": answered, the time-out sends nothing";
    }
    // A character missing from the code page must not turn into a "?" that then matches a typed
    // question mark.
    platform::codepage::SetGameCodePage(platform::codepage::kGbk);
    EXPECT_FALSE(IsYesAnswer("?")) << "under GBK the jamo has no character";
    EXPECT_FALSE(IsYesAnswer("\xA4\xCB"));
    platform::codepage::SetGameCodePage(platform::codepage::kCp949);
}

TEST_F(Party, TheInvitationTimesOutOnce) {
    // Fills all 14 name bytes and leaves no NUL, so the end of the inviter's name has to come from
    // the field size.
    Packet(0x780, std::vector<uint8_t>(14, 'Q'));
    FrameSeconds = 10.0f;
    party().TickInvitation();
    party().TickInvitation();
    EXPECT_TRUE(sent.empty()) << "10 s left";
    // The third 10-second frame brings the total to 30 s. Reaching the limit exactly is enough to
    // send answer 2 and close the prompt.
    party().TickInvitation();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x82, 0x07, 2}));
    EXPECT_EQ(ImeInput.mode, kNoTextField);
    party().TickInvitation();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(Party, InviteSendsTheNameUnlessItIsThePlayers) {
    struct Case { const char* name; const char* invited; bool sends; };
    const Case kCases[] = {
        {"another player", "Friend", true},
        {"the player", "Me", false},
        {"13 bytes fit", "ABCDEFGHIJKLM", true},
        {"14 bytes have no room for the NUL", "ABCDEFGHIJKLMN", false},
        {"empty", "", false},
    };
    // The field is 14 bytes with its NUL, so 13 is the longest name that can be sent. A longer one
    // is refused rather than shortened.
    for (const Case& c : kCases) {
        sent.clear();
        party().Invite(c.invited);
        ASSERT_EQ(sent.size(), c.sends ? 1u : 0u) << c.name;
        if (!c.sends) continue;
        ByteWriter expected;
        expected.U16(0x780);
        expected.FixedString(c.invited, 14);
        EXPECT_EQ(sent[0], expected.Data()) << c.name;
    }
}

TEST_F(Party, CommandButtonsFollowTheirConditions) {
    // What matters about typed is whether it is empty: a text means that the button opens the
    // plain entry line, an empty one that the click is ignored.
    struct Case { const char* name; std::initializer_list<uint16_t> party; uint8_t button; const char* typed; };
    const Case kCases[] = {
        {"invite without a party", {}, 3, "line 439"},
        {"invite as leader", {kMe, 7}, 3, "line 439"},
        {"invite as a member", {7, kMe}, 3, ""},
        {"expel as leader", {kMe, 7}, 4, "line 449"},
        {"expel as a member", {7, kMe}, 4, ""},
        {"dissolve without a party", {}, 5, ""},
        {"party chat in a party", {7, kMe}, 6, "line 451"},
        {"leave without a party", {}, 7, ""},
        {"leave in a party", {7, kMe}, 7, "line 443"},
    };
    for (const Case& c : kCases) {
        party().ClearMembers();
        // An empty party must not go through Form: its count of 0 would be read as a joining
        // member with no record.
        if (c.party.size()) Form(c.party);
        ImeInput.SetActive(false, 0, nullptr);
        // OnControlClick is called directly here, so the clicked state that mouse handling would
        // leave has to be set by hand.
        party().controls[c.button].state = kControlClicked;
        party().OnControlClick(c.button);
        EXPECT_EQ(ImeInput.mode, *c.typed ? kPlainEntryField : kNoTextField) << c.name;
        if (*c.typed) {
            EXPECT_EQ(ImeInput.maxLength, 64) << c.name;
        }
    }
}

}  // namespace
