/*
 * Checks the guild applicants window from both ends: packets fed to its handler change the
 * player's guild, the member list or the applicant list, and clicks on its rows and headers ask,
 * send, scroll or sort. A click on accept or refuse only opens a question box; the request goes
 * out when that box is confirmed, and requestPending then holds back further ones until an answer
 * arrives. The lists live in the shared guild data, so tests fill them there and read the outcome
 * from the same place.
 */
#include "windows/social/CGuildApplicantsMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/CTextScript.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "windows/WindowsFixture.h"
#include "windows/base/MSGBoxOkCencelText.h"

namespace {

using A = CGuildApplicantsMenu;

// A 20-byte record as it travels: the name field (14 bytes, cut or padded), rank, school, level.
std::vector<uint8_t> Record(const std::string& name, uint8_t rank, uint8_t school, uint8_t level) {
    // The last three bytes stay 0. A name of 14 letters fills its field with no terminator, which
    // the bounded-copy test relies on.
    std::vector<uint8_t> r(20, 0);
    std::memcpy(r.data(), name.data(), std::min<size_t>(name.size(), 14));
    r[14] = rank;
    r[15] = school;
    r[16] = level;
    return r;
}

// A full answer is 15 bytes: the result and a name field of fixed width.
std::vector<uint8_t> Answer(uint8_t result, const char* name) {
    ByteWriter w;
    w.U8(result);
    w.FixedString(name, 14);
    return w.Data();
}

std::unique_ptr<GuildMember> Make(const char* name, uint8_t rank = 1, uint8_t school = 1, uint8_t level = 10) {
    auto g = std::make_unique<GuildMember>();
    std::memcpy(g->name, name, std::min(std::strlen(name), sizeof g->name));
    g->rank = rank;
    g->school = school;
    g->level = level;
    return g;
}

class Applicants : public WindowsFixture {
protected:
    // The player starts as a rank 13 member of Orchid, so a test about joining a guild has to
    // blank both fields first, and any other test can see whether they were touched.
    void SetUp() override {
        WindowsFixture::SetUp();
        TextScript->LoadForLanguageId(0x0412);   // the Korean formats, over the numbered lines
        scene.record.SetName("Hwarang");
        scene.record.SetGuildName("Orchid");
        scene.record.guildRank = 13;
    }
    void Feed(uint16_t type, const std::vector<uint8_t>& body) { menu.OnPacket(type, body.data(), uint32_t(body.size())); }
    // Clicks one pixel inside the control's rectangle, so the window's own hit testing picks the
    // control. The window must be open for that.
    void Press(uint8_t control) {
        const Rect& r = menu.controls[control].rect;
        Click(r.left + 1, r.top + 1);
    }
    // Control 0 of the text box is its OK button; its rectangle is used as it stands when the box
    // is open.
    void ClickOk() {
        const Rect& ok = menus.msgBoxes->text->controls[0].rect;
        Click(ok.left + 1, ok.top + 1);
    }
    // Rows follow each other in blocks of kRowControls controls; accept is at offset 3 of its
    // block and refuse at offset 4.
    static uint8_t Accept(int row) { return uint8_t(A::kFirstRow + A::kRowControls * row + 3); }
    static uint8_t Refuse(int row) { return uint8_t(A::kFirstRow + A::kRowControls * row + 4); }
    std::vector<std::string> Names(const std::vector<std::unique_ptr<GuildMember>>& list) const {
        std::vector<std::string> v;
        // The length is bounded because a name may fill all 14 bytes without a terminator.
        for (const auto& m : list) v.emplace_back(m->name, strnlen(m->name, 14));
        return v;
    }
    using Format = void (CTextScript::*)(char*, size_t, std::string_view) const;
    // Expected notices come from the same formatter the window uses, passed as a member pointer,
    // so the tests hold no copy of the Korean text.
    static std::string Formatted(Format f, const char* name) {
        char text[200] = {};
        (TextScript.get()->*f)(text, sizeof text, name);
        return text;
    }
    CGuildData& guild() { return *menus.guildData; }
    CGuildApplicantsMenu& menu = menus.guildApplicantsMenu;
};

// With an empty member list the admission concerns the player: the name field is taken as the
// guild's name, and the rank becomes 1 whatever the record says, here 9.
TEST_F(Applicants, AnAdmissionWithNoMembersKnownMakesThePlayerAMemberOfTheNamedGuild) {
    scene.record.SetGuildName("");
    scene.record.guildRank = 0;
    Feed(packet::kGuildAdmission, Record("Lotus", 9, 2, 30));
    EXPECT_EQ(scene.record.GuildName(), "Lotus") << "the record's name is the guild's";
    EXPECT_EQ(scene.record.guildRank, 1);
    EXPECT_EQ(Notice(), Formatted(&CTextScript::FormatGuildAdmissionAccepted, "Lotus"));
    EXPECT_TRUE(guild().members.empty());
}

TEST_F(Applicants, AnAdmittedNameIsCopiedBoundedAndTerminated) {
    struct NameCase { const char* name; std::string field; const char* kept; };
    // Thirteen bytes are kept so that a terminator fits in 14. In the second case a cut at 13
    // would leave the first half of a two-byte syllable, so the whole syllable goes and 12 letters
    // remain.
    const NameCase cases[] = {
        {"a full field of letters", "abcdefghijklmn", "abcdefghijklm"},
        {"a syllable across the cut", "abcdefghijkl\xB0\xA1", "abcdefghijkl"},
    };
    for (const NameCase& c : cases) {
        // Clearing the members sends the first record down the path that names the guild; adding
        // Kim afterwards sends the second down the path that adds a member. Both must cut the name
        // alike.
        guild().ClearMembers();
        Feed(packet::kGuildAdmission, Record(c.field, 0, 0, 0));
        EXPECT_EQ(scene.record.GuildName(), c.kept) << c.name << ": as the guild's name";
        guild().AddMember(Make("Kim"));
        Feed(packet::kGuildAdmission, Record(c.field, 1, 2, 30));
        ASSERT_EQ(guild().members.size(), 2u) << c.name;
        EXPECT_STREQ(guild().members[1]->name, c.kept) << c.name << ": as a new member's";
    }
}

TEST_F(Applicants, AnAdmissionWithMembersKnownAddsTheMemberAndLeavesThePlayersGuild) {
    guild().AddMember(Make("Hwarang", 13));
    Feed(packet::kGuildAdmission, Record("Seolhwa", 1, 3, 44));
    ASSERT_EQ(guild().members.size(), 2u);
    const GuildMember& m = *guild().members[1];
    EXPECT_STREQ(m.name, "Seolhwa");
    EXPECT_EQ(m.rank, 1);
    EXPECT_EQ(m.school, 3);
    EXPECT_EQ(m.level, 44);
    EXPECT_EQ(scene.record.GuildName(), "Orchid");
    EXPECT_EQ(scene.record.guildRank, 13);
    // One byte short of the 20-byte record, so it must be refused before any field is read from
    // it.
    Feed(packet::kGuildAdmission, std::vector<uint8_t>(19, 'x'));
    EXPECT_EQ(guild().members.size(), 2u) << "a short record is dropped";
}

TEST_F(Applicants, AnswersNoticeAndRemoveByTheirResult) {
    struct AnswerCase { const char* name; uint16_t type; uint8_t result; bool removed; Format format; const char* line; };
    // The same result number means different things by type: 1 is a refusal by the guild the
    // player asked, or an admission still waiting. Only results that settle one of our own
    // applicants remove the name, and an unknown result changes nothing but the pending flag.
    const AnswerCase cases[] = {
        {"refused by us: noticed and removed", packet::kGuildRefusal, 0, true, &CTextScript::FormatGuildAdmitRefused, ""},
        {"refused by the guild we asked: noticed, nothing removed", packet::kGuildRefusal, 1, false,
         &CTextScript::FormatGuildAdmissionRefused, ""},
        {"refused quietly", packet::kGuildRefusal, 2, true, nullptr, ""},
        {"unknown refusal", packet::kGuildRefusal, 3, false, nullptr, ""},
        {"admitted: noticed and removed", packet::kGuildAcceptance, 0, true, &CTextScript::FormatGuildAdmitGranted, ""},
        {"admission still pending", packet::kGuildAcceptance, 1, false, nullptr, "line 83"},
        {"unknown acceptance", packet::kGuildAcceptance, 2, false, nullptr, ""},
    };
    for (const AnswerCase& c : cases) {
        guild().ClearApplicants();
        guild().AddApplicant(Make("Kim"));
        guild().AddApplicant(Make("Lee"));
        scene.notices.timedLine[0].text[0] = '\0';
        // Each answer must release the window for the next request, including those with an
        // unknown result.
        menu.requestPending = 1;
        Feed(c.type, Answer(c.result, "Lee"));
        EXPECT_EQ(menu.requestPending, 0u) << c.name;
        const std::vector<std::string> left =
            c.removed ? std::vector<std::string>{"Kim"} : std::vector<std::string>{"Kim", "Lee"};
        EXPECT_EQ(Names(guild().applicants), left) << c.name;
        EXPECT_EQ(Notice(), c.format ? Formatted(c.format, "Lee") : std::string(c.line)) << c.name;
        // Result 0 with the name of the applicant still listed would remove Kim in the cases that
        // remove, if the four bytes were taken as an answer.
        Feed(c.type, {0, 'K', 'i', 'm'});
        EXPECT_EQ(guild().applicants.size(), c.removed ? 1u : 2u) << c.name << ": a short answer changes nothing";
    }
}

TEST_F(Applicants, AcceptAndRefuseAskFirstAndSendTheNameOnce) {
    struct SendCase { const char* name; bool accept; uint16_t type; uint8_t kind; };
    const SendCase cases[] = {
        {"accept", true, packet::kGuildAdmission, MSGBoxOkCencelText::kAcceptApplicant},
        {"refuse", false, packet::kGuildRefusal, MSGBoxOkCencelText::kRefuseApplicant},
    };
    guild().AddApplicant(Make("Seolhwa", 1, 2, 30));
    for (const SendCase& c : cases) {
        sent.clear();
        // The case before ends with its request unanswered, so the flag is cleared by hand, or
        // this case's OK would send nothing.
        menu.requestPending = 0;
        menus.CloseMenu(menus.currentMenu);
        menus.OpenMenu(A::kId);
        Press(c.accept ? Accept(0) : Refuse(0));
        ASSERT_EQ(ModalKind, kModalText) << c.name;
        EXPECT_EQ(menus.msgBoxes->text->kind, c.kind) << c.name;
        EXPECT_TRUE(sent.empty()) << c.name << ": nothing before the answer";
        ClickOk();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // The body is the type, low byte first, and the name padded with zeros to 14 bytes, 16 in
        // all. No rank, school or level goes along.
        std::vector<uint8_t> body = {uint8_t(c.type), uint8_t(c.type >> 8), 'S', 'e', 'o', 'l', 'h', 'w', 'a'};
        body.resize(16, 0);
        EXPECT_EQ(sent[0], body) << c.name;
        EXPECT_EQ(ModalKind, kModalNone) << c.name;
        // A second question while the first has no answer: the box stays, nothing more goes out.
        menus.msgBoxes->text->Open(c.kind, "Seolhwa");
        ClickOk();
        EXPECT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(ModalKind, kModalText) << c.name;
        // The refused OK leaves the box up, so it is put away here before the next case clicks on
        // the window beneath.
        ModalKind = kModalNone;
    }
    EXPECT_FALSE(menu.SendAccept("")) << "an empty name sends nothing";
}

TEST_F(Applicants, OnlyRowsWithAnApplicantHaveButtons) {
    guild().AddApplicant(Make("Kim"));
    menus.OpenMenu(A::kId);
    Press(Accept(1));
    EXPECT_EQ(ModalKind, kModalNone) << "row 1 is empty";
    Press(Refuse(0));
    ASSERT_EQ(ModalKind, kModalText);
    EXPECT_EQ(menus.msgBoxes->text->kind, MSGBoxOkCencelText::kRefuseApplicant);
    ModalKind = kModalNone;
}

TEST_F(Applicants, TenApplicantsOrFewerNeverScroll) {
    struct ScrollCase { const char* name; int count; int steps; };
    // Ten rows are visible, so the last scroll position is the count less 10: 13 applicants give 3
    // steps. 300 would give 290, but the scroll is held in a byte and stops at 255.
    const ScrollCase cases[] = {{"none", 0, 0},
                                {"ten fit", 10, 0},
                                {"eleven: one step", 11, 1},
                                {"thirteen", 13, 3},
                                {"three hundred: the scroll byte stops at its top", 300, 255}};
    for (const ScrollCase& c : cases) {
        guild().ClearApplicants();
        // All get the same rank, so the sort on opening must leave them in the order added. The
        // name then tells the index: row 9 after one step is a10.
        for (int i = 0; i < c.count; ++i) guild().AddApplicant(Make(("a" + std::to_string(i)).c_str()));
        menu.requestPending = 0;
        menus.CloseMenu(menus.currentMenu);
        menus.OpenMenu(A::kId);
        // Three presses more than needed show that the scroll stops at its end instead of running
        // past the list or wrapping round.
        for (int i = 0; i < c.steps + 3; ++i) Press(A::kScrollDown);
        EXPECT_EQ(menu.scroll, c.steps) << c.name;
        EXPECT_EQ(menu.RowIndex(0), c.steps) << c.name << ": the rows show from the scroll on";
        EXPECT_EQ(menu.RowIndex(9), 9 + c.steps) << c.name;
        if (c.steps) {
            sent.clear();
            menu.requestPending = 0;
            Press(Accept(9));
            ClickOk();
            ASSERT_EQ(sent.size(), 1u) << c.name;
            // Skips the two type bytes; the zero padding after the short name ends the string.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 2)), "a" + std::to_string(9 + c.steps))
                << c.name << ": the last row asks about the applicant it shows";
        }
        menus.CloseMenu(A::kId);
        EXPECT_EQ(menu.RowIndex(0), 0) << c.name << ": closing scrolls back";
    }
}

// Opening sorts by rank, 5, 3, 1, which gives Al, Cy, Bo.
TEST_F(Applicants, OpeningPutsTheHighestRankFirstAndHeadersSortTheApplicantsOnly) {
    guild().AddApplicant(Make("Bo", 1, 3, 20));
    guild().AddApplicant(Make("Al", 5, 1, 40));
    guild().AddApplicant(Make("Cy", 3, 2, 30));
    guild().AddMember(Make("Zed", 1, 3));
    guild().AddMember(Make("Amy", 1, 1));
    menus.OpenMenu(A::kId);
    EXPECT_EQ(Names(guild().applicants), (std::vector<std::string>{"Al", "Cy", "Bo"}));
    struct SortCase { const char* name; uint8_t header; std::vector<std::string> first, second; };
    // The first press puts names and schools in rising order but levels in falling order, 40, 30,
    // 20; the second press on the same header reverses it.
    const SortCase cases[] = {
        {"name", A::kNameHeader, {"Al", "Bo", "Cy"}, {"Cy", "Bo", "Al"}},
        {"school", A::kSchoolHeader, {"Al", "Cy", "Bo"}, {"Bo", "Cy", "Al"}},
        {"level", A::kLevelHeader, {"Al", "Cy", "Bo"}, {"Bo", "Cy", "Al"}},
    };
    for (const SortCase& c : cases) {
        Press(c.header);
        EXPECT_EQ(Names(guild().applicants), c.first) << c.name;
        Press(c.header);
        EXPECT_EQ(Names(guild().applicants), c.second) << c.name;
    }
    // Zed and Amy would change places under a sort by name or by school, so their order shows that
    // the headers leave the member list alone.
    EXPECT_EQ(Names(guild().members), (std::vector<std::string>{"Zed", "Amy"})) << "the members keep their order";
}

}  // namespace
