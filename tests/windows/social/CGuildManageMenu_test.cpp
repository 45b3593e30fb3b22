/*
 * Drives the guild management window from both ends: clicks on its rows, headers and buttons, and
 * incoming packets handed to OnPacket. An action runs from a click to a request or a message box,
 * then to a confirmation that puts a packet into sent and writes a notice; an incoming packet then
 * changes the member list in guildData and the player's own record. Opening the window sorts the
 * members by rank, so tests fill the list first and count rows in that order. ModalKind,
 * requestPending, the notices and the record last from one case to the next, so the loops set back
 * what they rely on.
 */
#include "windows/social/CGuildManageMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "windows/WindowsFixture.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMsgBoxManager.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/base/MSGBoxOkCencelText.h"

namespace {

using Menu = CGuildManageMenu;

// School and level default to 1, so only the sorting and drawing cases need to give them.
struct Listed { const char* name; uint8_t rank; uint8_t school = 1; uint8_t level = 1; };

// Rank changes and removals share this layout: a 14-byte name, then one byte holding the rank or
// the mode. It serves both for packets fed in and for the bytes expected in sent.
std::vector<uint8_t> NameBody(const char* name, std::vector<uint8_t> tail) {
    ByteWriter w;
    w.FixedString(name, 14);
    std::vector<uint8_t> body = w.Data();
    body.insert(body.end(), tail.begin(), tail.end());
    return body;
}

// The count is given apart from the names, so a case can announce more candidates than the body
// carries. Each candidate takes 15 bytes: one byte, then a 14-byte name.
std::vector<uint8_t> Candidates(uint8_t n, std::vector<const char*> names) {
    ByteWriter w;
    w.U8(n);
    for (const char* name : names) {
        w.U8(3);
        w.FixedString(name, 14);
    }
    return w.Data();
}

// Each row owns kRowControls consecutive controls starting at kFirstRow, and the offset picks a
// cell or a button in it. Row 1's appoint button is kFirstRow + kRowControls + kAppoint.
uint8_t RowControl(int row, uint8_t offset) { return uint8_t(Menu::kFirstRow + Menu::kRowControls * row + offset); }

class GuildManage : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // The player is Hwarang, master of Lotus. Packets are matched to the player by this name,
        // and cases that need a lower rank overwrite guildRank.
        scene.record.SetName("Hwarang");
        scene.record.SetGuildName("Lotus");
        scene.record.guildRank = 13;
    }
    // Replaces the whole member list, so each case starts from just the members it names.
    void List(const std::vector<Listed>& listed) {
        guild().ClearMembers();
        for (const Listed& l : listed) {
            auto m = std::make_unique<GuildMember>();
            // At most 14 bytes are copied and no terminator is added, so a 14-byte name fills its
            // field completely, which the test of shown names depends on.
            std::memcpy(m->name, l.name, std::min<size_t>(std::strlen(l.name), 14));
            m->rank = l.rank, m->school = l.school, m->level = l.level;
            guild().AddMember(std::move(m));
        }
    }
    // Calls the menu's own mouse handler, so the click reaches it without the menu manager
    // choosing a window.
    void Press(uint8_t control) {
        const Rect& r = menu.controls[control].rect;
        menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftDown);
        menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftUp);
    }
    // A click on a control of the open message box, through the menu manager.
    void PressBox(CUIWindow& box, uint8_t control) {
        const Rect& r = box.controls[control].rect;
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Feed(uint16_t type, const std::vector<uint8_t>& body) { menu.OnPacket(type, body.data(), uint32_t(body.size())); }
    // RowMember gives null for a row past the list, so the result holds just the filled rows, top
    // to bottom, from the current scroll position.
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (int row = 0; row < Menu::kRowsShown; ++row)
            if (const GuildMember* m = menu.RowMember(row)) names.push_back(m->name);
        return names;
    }
    std::string Previous() const { return scene.notices.timedLine[1].text; }
    // The expected text comes from the same formatter the menu uses, so a test checks which
    // message and which name were chosen, not the wording.
    template <typename F> std::string Format(F f, std::string_view a) {
        char text[256] = {};
        (TextScript.get()->*f)(text, sizeof text, a);
        return text;
    }
    CGuildData& guild() { return *menus.guildData; }
    MSGBoxOkCencelText& question() { return *menus.msgBoxes->text; }
    MSGBoxOkCencelCombo& combo() { return *menus.msgBoxes->combo; }
    Menu& menu = menus.guildManageMenu;
};

TEST_F(GuildManage, RowButtonsFollowTheViewersRankAndTheMembers) {
    struct Case { const char* name; uint8_t viewer, member; bool shown; };
    // The buttons show for a viewer ranked 12 or 13 and a member ranked at least 1 and below the
    // viewer: 12 on 11 shows them, 12 on 12 does not, and rank 0 counts as no member to act on.
    const Case cases[] = {
        {"the master on an ordinary member", 13, 1, true},
        {"the master on the vice-master", 13, 12, true},
        {"the master on a master's row", 13, 13, false},
        {"the vice on a post", 12, 11, true},
        {"the vice on an ordinary member", 12, 1, true},
        {"the vice on another vice", 12, 12, false},
        {"the vice on the master", 12, 13, false},
        {"the vice on a record without a rank", 12, 0, false},
        {"a post holder", 11, 1, false},
        {"an ordinary member", 1, 1, false},
    };
    for (const auto& c : cases) {
        sent.clear();
        // No answer is fed for the request a shown button sends, so the pending mark is taken off
        // by hand before the next case.
        menu.requestPending = 0;
        scene.record.guildRank = c.viewer;
        List({{"Kim", c.member}});
        menus.OpenMenu(Menu::kId);
        menu.Draw();
        for (uint8_t b = Menu::kAppoint; b < Menu::kRowControls; ++b)
            EXPECT_EQ(menu.controls[RowControl(0, b)].state != kControlDisabled, c.shown) << c.name << " button " << int(b);
        // The list has one member, so row 1 is empty and its button must be off even when row 0's
        // is on.
        EXPECT_EQ(menu.controls[RowControl(1, Menu::kAppoint)].state, kControlDisabled) << c.name << ": a row without a member";
        // The click is made on disabled buttons too: they must send nothing, not merely look
        // disabled.
        Press(RowControl(0, Menu::kAppoint));
        EXPECT_EQ(sent.size(), c.shown ? 1u : 0u) << c.name;
        if (c.shown) {
            // The request is its 16-bit type alone, low byte first: 0x077C becomes 7C 07, with no
            // body.
            EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x7C, 0x07})) << c.name;
        }
        menus.CloseMenu(Menu::kId);
    }
}

TEST_F(GuildManage, RowButtonsAskAboutTheirMemberAndConfirmingSendsOnce) {
    struct Case { const char* name; uint8_t button, kind; uint16_t request; uint8_t value; };
    // Dismissing from a post is a rank change down to 1, while release and expulsion share one
    // request and differ in its last byte.
    const Case cases[] = {
        {"dismiss the post: rank 1", Menu::kDismiss, 1, packet::kGuildSetRank, 1},
        {"release: mode 0", Menu::kRelease, 7, packet::kGuildRemoveMember, 0},
        {"expel: mode 1", Menu::kExpel, 2, packet::kGuildRemoveMember, 1},
    };
    for (const auto& c : cases) {
        sent.clear();
        scene.notices.timedLine[0] = {};
        menu.requestPending = 0;
        List({{"Kim", 5}});
        menus.OpenMenu(Menu::kId);
        // The click only opens the question; the member and the action wait there until control 0
        // of the box is pressed.
        Press(RowControl(0, c.button));
        ASSERT_EQ(ModalKind, kModalText) << c.name;
        EXPECT_EQ(question().kind, c.kind) << c.name;
        EXPECT_TRUE(sent.empty()) << c.name << ": nothing before the confirmation";
        PressBox(question(), 0);
        EXPECT_EQ(ModalKind, kModalNone) << c.name;
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // The packet is 17 bytes: the type with its low byte first, 14 bytes of name and the
        // value.
        std::vector<uint8_t> want{uint8_t(c.request), uint8_t(c.request >> 8)};
        const std::vector<uint8_t> body = NameBody("Kim", {c.value});
        want.insert(want.end(), body.begin(), body.end());
        EXPECT_EQ(sent[0], want) << c.name;
        char expected[256] = {};
        // The notice appears on confirmation, before any answer packet, and each kind of question
        // has its own text.
        if (c.kind == 1) TextScript->FormatGuildRankRemoved(expected, sizeof expected, "Kim");
        if (c.kind == 7) TextScript->FormatGuildMemberDismissedByYou(expected, sizeof expected, "Kim");
        if (c.kind == 2) TextScript->FormatGuildMemberExpelledByYou(expected, sizeof expected, "Kim");
        EXPECT_EQ(Notice(), expected) << c.name;
        menus.CloseMenu(Menu::kId);
    }
}

TEST_F(GuildManage, AShownNameEndsOnACharacterBoundaryWithinThirteenBytes) {
    struct Case { const char* name; const char* stored; std::string shown; };
    // At most 13 bytes are shown, and a two-byte character is never split. With the pair at bytes
    // 12 and 13, counted from 0, a plain cut at 13 would leave a lone 0xB0, so the name ends at
    // 12; with the pair at 11 and 12 all 13 bytes stay.
    const Case cases[] = {
        {"a 14-byte name without its terminator", "ABCDEFGHIJKLMN", "ABCDEFGHIJKLM"},
        {"a two-byte character at bytes 12 and 13 is kept whole or not at all", "ABCDEFGHIJKL\xB0\xA1", "ABCDEFGHIJKL"},
        {"a two-byte character ending at byte 13 stays", "ABCDEFGHIJK\xB0\xA1", "ABCDEFGHIJK\xB0\xA1"},
        {"a short name as it is", "Kim", "Kim"},
    };
    for (const auto& c : cases) {
        List({{c.stored, 1}});
        EXPECT_EQ(Menu::ShownName(*guild().GetMember(0)), c.shown) << c.name;
        menus.OpenMenu(Menu::kId);
        Press(RowControl(0, Menu::kAppoint));
        EXPECT_EQ(std::string(menu.subject), c.shown + " line 32") << c.name << ": the appointment's subject";
        menu.requestPending = 0;
        menus.CloseMenu(Menu::kId);
    }
}

TEST_F(GuildManage, AnAppointmentRunsFromTheButtonToTheNewRank) {
    // Sorted by rank on opening, Hwarang takes row 0 and Kim row 1, which is the row pressed
    // below.
    List({{"Hwarang", 13}, {"Kim", 1}});
    menus.OpenMenu(Menu::kId);
    Press(RowControl(1, Menu::kAppoint));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SentType(0), packet::kGuildRankCodes);
    // The answer is a count followed by that many rank codes: two of them, 5 and 6.
    Feed(packet::kGuildRankCodes, {2, 5, 6});
    ASSERT_EQ(ModalKind, kModalCombo);
    EXPECT_EQ(combo().kind, 0);
    EXPECT_STREQ(combo().controls[4].tooltip, "Kim");
    EXPECT_STREQ(combo().controls[5].tooltip, "line 32") << "the member's current rank";
    EXPECT_EQ(menu.subject[0], '\0');
    // The box starts on the first code, 5; one step moves it to 6, the rank that the packet must
    // carry.
    PressBox(combo(), 3);   // the next code
    PressBox(combo(), 0);
    EXPECT_EQ(ModalKind, kModalNone);
    ASSERT_EQ(sent.size(), 2u);
    std::vector<uint8_t> want{0x74, 0x07};
    const std::vector<uint8_t> body = NameBody("Kim", {6});
    want.insert(want.end(), body.begin(), body.end());
    EXPECT_EQ(sent[1], want);
    char appointed[256] = {};
    TextScript->FormatGuildRankAppointed(appointed, sizeof appointed, "Kim", "line 37");
    EXPECT_EQ(Notice(), appointed);
    // The incoming packet has the same body as the request, and it is what writes the new rank
    // into the list.
    Feed(packet::kGuildSetRank, NameBody("Kim", {6}));
    EXPECT_EQ(guild().FindMember("Kim")->rank, 6);
    EXPECT_EQ(scene.record.guildRank, 13) << "another's appointment leaves the player's rank";
}

TEST_F(GuildManage, AHandOverRunsFromTheButtonToTheNewMaster) {
    List({{"Hwarang", 13}, {"Kim", 12}});
    // One applicant is put in so that the clearing at the end can be seen.
    guild().AddApplicant(std::make_unique<GuildMember>());
    menus.OpenMenu(Menu::kId);
    Press(Menu::kHandOver);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x7D, 0x07}));
    Feed(packet::kGuildCandidates, Candidates(1, {"Kim"}));
    // Two boxes follow each other: the combo picks the candidate, then a text box asks about that
    // choice, and the packet goes out after the second one.
    ASSERT_EQ(ModalKind, kModalCombo);
    EXPECT_EQ(combo().kind, 1);
    EXPECT_STREQ(combo().controls[5].tooltip, "Kim");
    PressBox(combo(), 0);
    ASSERT_EQ(ModalKind, kModalText);
    EXPECT_EQ(question().kind, 4);
    PressBox(question(), 0);
    EXPECT_EQ(ModalKind, kModalNone);
    ASSERT_EQ(sent.size(), 2u);
    std::vector<uint8_t> want{0x74, 0x07};
    // A hand-over is sent as a rank change to 13, with the same type bytes as an appointment.
    const std::vector<uint8_t> body = NameBody("Kim", {13});
    want.insert(want.end(), body.begin(), body.end());
    EXPECT_EQ(sent[1], want);
    EXPECT_EQ(Notice(), Format(&CTextScript::FormatGuildMasterHandedOver, "Kim"));
    // Two rank changes arrive, first the new master's and then the player's own drop to 1. The
    // second one names the player, so it changes the record's rank and clears the applicants.
    Feed(packet::kGuildSetRank, NameBody("Kim", {13}));
    Feed(packet::kGuildSetRank, NameBody("Hwarang", {1}));
    EXPECT_EQ(guild().FindMember("Kim")->rank, 13);
    EXPECT_EQ(scene.record.guildRank, 1);
    EXPECT_TRUE(guild().applicants.empty()) << "the old master no longer sees applicants";
}

TEST_F(GuildManage, OnlyTheMasterHandsOverOrDisbands) {
    struct Case { const char* name; uint8_t ownRank; bool listed; bool acts; };
    // Rank 13 in the player's record is not enough: the player must also be found in the member
    // list, as the third case shows.
    const Case cases[] = {
        {"the listed master", 13, true, true},
        {"the vice-master", 12, true, false},
        {"a master's rank without a record of the player", 13, false, false},
    };
    for (const auto& c : cases) {
        sent.clear();
        // An earlier case may have left the disband question open; ModalKind is shared by all
        // windows, so it is set back here.
        ModalKind = kModalNone;
        menu.requestPending = 0;
        scene.record.guildRank = c.ownRank;
        if (c.listed) List({{"Hwarang", c.ownRank}, {"Kim", 1}});
        else List({{"Kim", 1}});
        menus.OpenMenu(Menu::kId);
        Press(Menu::kHandOver);
        EXPECT_EQ(sent.size(), c.acts ? 1u : 0u) << c.name;
        // The hand-over request just sent stays unanswered, so its mark is removed before the
        // second button is tried.
        menu.requestPending = 0;
        Press(Menu::kDisband);
        // The box object exists whether or not it is on screen, so its kind counts only together
        // with ModalKind.
        EXPECT_EQ(ModalKind == kModalText && question().kind == 5, c.acts) << c.name;
        ModalKind = kModalNone;
        menus.CloseMenu(Menu::kId);
    }
}

TEST_F(GuildManage, RefusedListsOpenNothingAndWriteNothing) {
    struct Case { const char* name; uint16_t type; std::vector<uint8_t> body; };
    // The first body is complete but names three candidates in a guild of two. The next promises 2
    // * 15 bytes and holds 15, and the first rank-code body promises three codes and holds two.
    const Case cases[] = {
        {"three candidates for two members", packet::kGuildCandidates, Candidates(3, {"Kim", "Lee", "Park"})},
        {"candidates beyond the body", packet::kGuildCandidates, Candidates(2, {"Kim"})},
        {"no count", packet::kGuildCandidates, {}},
        {"rank codes beyond the body", packet::kGuildRankCodes, {3, 5, 6}},
        {"no rank codes", packet::kGuildRankCodes, {0}},
        {"an empty rank-code answer", packet::kGuildRankCodes, {}},
    };
    for (const auto& c : cases) {
        List({{"Hwarang", 13}, {"Kim", 1}});
        // Both lists are emptied first, so a value found after the feed could only come from the
        // refused body.
        guild().FreeRows();
        guild().FreeRankCodes();
        scene.notices.timedLine[0] = {};
        Feed(c.type, c.body);
        EXPECT_EQ(ModalKind, kModalNone) << c.name;
        EXPECT_FALSE(guild().rows.has_value()) << c.name;
        EXPECT_FALSE(guild().rankCodes.has_value()) << c.name;
        EXPECT_EQ(Notice(), "") << c.name;
    }
    // A count of 0 is a valid answer for candidates and earns a notice, whereas a count of 0 rank
    // codes passes in silence.
    Feed(packet::kGuildCandidates, {0});
    EXPECT_EQ(Notice(), "line 93") << "no candidates at all is said";
    EXPECT_EQ(ModalKind, kModalNone);
}

TEST_F(GuildManage, ARankChangeTouchesOnlyWhatExists) {
    struct Case {
        const char* name;
        std::vector<Listed> listed;
        uint8_t playerRank;
        const char* named;
        uint8_t rank;
        uint8_t wantPlayerRank;
        int wantNamedRank;   // -1: not listed
        std::vector<std::string> notices;   // the previous line-0 notice, then the current
        bool applicantsCleared;
    };
    char handed[256] = {}, became[256] = {}, received[256] = {};
    TextScript->FormatGuildMasterHandedToYou(handed, sizeof handed, "Old");
    TextScript->FormatGuildBecameMaster(became, sizeof became, "Lotus");
    TextScript->FormatGuildRankReceived(received, sizeof received, "Lotus", "line 36");
    // Only a change that names the player writes notices. Becoming master writes two when another
    // master is listed, the hand-over first, and none when no master is listed. The record's rank
    // changes even if the player is missing from the list, and names must match in letter case.
    const Case cases[] = {
        {"the player made master with the old master listed", {{"Old", 13}, {"Hwarang", 12}}, 12, "Hwarang", 13, 13, 13,
         {handed, became}, false},
        {"the player made master with no master listed", {{"Hwarang", 12}}, 12, "Hwarang", 13, 13, 13, {"", ""}, false},
        {"the player appointed", {{"Hwarang", 1}}, 1, "Hwarang", 5, 5, 5, {"", received}, false},
        {"the player's post dismissed", {{"Hwarang", 5}}, 5, "Hwarang", 1, 1, 1, {"", "line 92"}, false},
        {"the master handed over", {{"Hwarang", 13}}, 13, "Hwarang", 1, 1, 1, {"", ""}, true},
        {"the player not listed", {{"Kim", 1}}, 1, "Hwarang", 5, 5, -1, {"", received}, false},
        {"another member appointed", {{"Kim", 1}, {"Hwarang", 13}}, 13, "Kim", 5, 13, 5, {"", ""}, false},
        {"someone not listed", {{"Hwarang", 13}}, 13, "Nobody", 5, 13, -1, {"", ""}, false},
        {"a name differing in case is someone else", {{"kim", 1}}, 13, "Kim", 5, 13, -1, {"", ""}, false},
    };
    for (const auto& c : cases) {
        List(c.listed);
        guild().ClearApplicants();
        // An applicant is put back for each case, because a hand-over by the master clears them.
        guild().AddApplicant(std::make_unique<GuildMember>());
        scene.record.guildRank = c.playerRank;
        scene.notices.timedLine[0] = scene.notices.timedLine[1] = {};
        Feed(packet::kGuildSetRank, NameBody(c.named, {c.rank}));
        EXPECT_EQ(scene.record.guildRank, c.wantPlayerRank) << c.name;
        const GuildMember* m = guild().FindMember(c.named);
        // FindMember gives null for an unlisted name, which is turned into -1 to compare with the
        // table.
        EXPECT_EQ(m ? int(m->rank) : -1, c.wantNamedRank) << c.name;
        EXPECT_EQ((std::vector<std::string>{Previous(), Notice()}), c.notices) << c.name;
        EXPECT_EQ(guild().applicants.empty(), c.applicantsCleared) << c.name;
    }
}

TEST_F(GuildManage, ARemovalEndsThePlayersMembershipOrRemovesTheMember) {
    struct Case {
        const char* name;
        const char* named;
        uint8_t mode;
        uint8_t playerRank;
        std::vector<std::string> wantMembers;
        bool stillInGuild;
        bool applicantsCleared;
        std::string notice;
    };
    // Modes 0, 1 and 3 end the membership when they name the player, and otherwise remove just the
    // named member. Mode 2 takes the player's entry from the list but leaves guild name and rank
    // as they were; mode 4 changes nothing. The applicants go only in the case where the player
    // was vice-master.
    const Case cases[] = {
        {"the player released", "Hwarang", 0, 5, {}, false, false, Format(&CTextScript::FormatGuildYouDismissed, "Lotus")},
        {"the vice-master expelled", "Hwarang", 1, 12, {}, false, true, Format(&CTextScript::FormatGuildYouExpelled, "Lotus")},
        {"another released", "Kim", 0, 13, {"Hwarang"}, true, false, Format(&CTextScript::FormatGuildMemberDismissed, "Kim")},
        {"another expelled", "Kim", 1, 13, {"Hwarang"}, true, false, Format(&CTextScript::FormatGuildMemberExpelled, "Kim")},
        {"the player's record removed quietly", "Hwarang", 2, 5, {"Kim"}, true, false, ""},
        {"another left", "Kim", 3, 13, {"Hwarang"}, true, false, Format(&CTextScript::FormatGuildMemberWithdrew, "Kim")},
        {"the player left", "Hwarang", 3, 5, {}, false, false, "line 543"},
        {"an unknown mode", "Kim", 4, 13, {"Hwarang", "Kim"}, true, false, ""},
    };
    for (const auto& c : cases) {
        List({{"Hwarang", c.playerRank}, {"Kim", 1}});
        guild().ClearApplicants();
        guild().AddApplicant(std::make_unique<GuildMember>());
        // The guild name and rank are wiped when a membership ends, so both are set again for each
        // case.
        scene.record.SetGuildName("Lotus");
        scene.record.guildRank = c.playerRank;
        scene.notices.timedLine[0] = {};
        Feed(packet::kGuildRemoveMember, NameBody(c.named, {c.mode}));
        std::vector<std::string> names;
        for (const auto& m : guild().members) names.push_back(m->name);
        EXPECT_EQ(names, c.wantMembers) << c.name;
        EXPECT_EQ(scene.record.GuildName(), c.stillInGuild ? "Lotus" : "") << c.name;
        // Being in no guild means an empty guild name and rank 0 together.
        EXPECT_EQ(scene.record.guildRank, c.stillInGuild ? c.playerRank : 0) << c.name;
        EXPECT_EQ(guild().applicants.empty(), c.applicantsCleared) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
    }
}

TEST_F(GuildManage, LeavingTheGuildClosesTheMemberList) {
    List({{"Hwarang", 5}, {"Kim", 1}});
    scene.record.guildRank = 5;
    menus.OpenMenu(CGuildMembersMenu::kId);
    ASSERT_EQ(menus.guildMembersMenu.openId, CGuildMembersMenu::kId);
    // The packet goes to the management menu while the member list is the open window, so the
    // handler has to close a window other than its own.
    Feed(packet::kGuildRemoveMember, NameBody("Hwarang", {3}));
    EXPECT_EQ(menus.guildMembersMenu.openId, 0);
    EXPECT_EQ(menus.currentMenu, 0);
}

TEST_F(GuildManage, TheDisbandAnswerSpeaksToWhoeverIsNotTheMaster) {
    struct Case {
        const char* name;
        std::vector<Listed> listed;
        uint8_t playerRank, result;
        bool disbanded;
        std::string notice;
    };
    // Result 0 means done and 1 refused. The listed master decides who is spoken to, and the
    // player's own rank stands in when the list has no 13: in the last case Hwarang is listed as
    // 12, but the record says 13, so the refusal is told.
    const Case cases[] = {
        {"done, told to a member", {{"Old", 13}, {"Hwarang", 5}}, 5, 0, true, "line 99"},
        {"done, the master is not told again", {{"Hwarang", 13}}, 13, 0, true, ""},
        {"refused, told to the master", {{"Hwarang", 13}}, 13, 1, false, "line 100"},
        {"refused, a member hears nothing", {{"Old", 13}, {"Hwarang", 5}}, 5, 1, false, ""},
        {"no master listed: the player's rank decides", {{"Hwarang", 12}}, 13, 1, false, "line 100"},
    };
    for (const auto& c : cases) {
        List(c.listed);
        scene.record.SetGuildName("Lotus");
        scene.record.guildRank = c.playerRank;
        scene.notices.timedLine[0] = {};
        // The window is opened so that a disband can be seen closing it and a refusal leaving it
        // open.
        menus.OpenMenu(Menu::kId);
        Feed(packet::kGuildDisband, {c.result});
        EXPECT_EQ(guild().members.empty(), c.disbanded) << c.name;
        EXPECT_EQ(scene.record.GuildName(), c.disbanded ? "" : "Lotus") << c.name;
        EXPECT_EQ(menu.openId == 0, c.disbanded) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
        menus.CloseMenu(menus.currentMenu);
    }
}

TEST_F(GuildManage, ColumnsSortOnAClickAndFlipOnTheNext) {
    struct Case { const char* name; uint8_t header; std::vector<std::string> first, second; };
    const Case cases[] = {
        {"name A to Z, letter case folded, then back", Menu::kNameHeader, {"Ann", "bob", "cy"}, {"cy", "bob", "Ann"}},
        {"school lowest first, then highest", Menu::kSchoolHeader, {"cy", "bob", "Ann"}, {"Ann", "bob", "cy"}},
        {"level highest first, then lowest", Menu::kLevelHeader, {"cy", "bob", "Ann"}, {"Ann", "bob", "cy"}},
        {"rank highest first, then lowest", Menu::kRankHeader, {"Ann", "bob", "cy"}, {"cy", "bob", "Ann"}},
    };
    for (const auto& c : cases) {
        // School rises while level falls from cy to Ann, so each header gives an order that can be
        // told apart from its opposite.
        List({{"cy", 1, 1, 50}, {"bob", 5, 2, 30}, {"Ann", 12, 3, 10}});
        menus.OpenMenu(Menu::kId);
        // The opening order equals the rank header's first order, so the first click on that
        // header must sort highest first again and not flip what is shown.
        EXPECT_EQ(RowNames(), (std::vector<std::string>{"Ann", "bob", "cy"})) << c.name << ": opened highest rank first";
        Press(c.header);
        EXPECT_EQ(RowNames(), c.first) << c.name;
        Press(c.header);
        EXPECT_EQ(RowNames(), c.second) << c.name;
        menus.CloseMenu(Menu::kId);
    }
}

TEST_F(GuildManage, OnlyAListLongerThanTheRowsScrollsAndClosingScrollsBack) {
    struct Case { const char* name; int members; int downs; uint8_t wantScroll; };
    const Case cases[] = {
        {"a short list never scrolls", 3, 2, 0},
        {"ten members fill the rows", 10, 2, 0},
        {"twelve scroll by two at most", 12, 5, 2},
    };
    static const char* kNames[] = {"m00", "m01", "m02", "m03", "m04", "m05", "m06", "m07", "m08", "m09", "m10", "m11"};
    for (const auto& c : cases) {
        std::vector<Listed> listed;
        // Ranks fall from 12 to 1 as i rises, so sorting on opening keeps m00 to m11 in place and
        // no member gets rank 0.
        for (int i = 0; i < c.members; ++i) listed.push_back({kNames[i], uint8_t(12 - i)});   // opened in this order
        List(listed);
        menus.OpenMenu(Menu::kId);
        // A copy, not a reference: scrolling moves the thumb, and its first position is needed
        // later.
        const Rect thumb = menu.controls[Menu::kThumb].rect;
        // Scrolling up from the top must leave the position at 0.
        Press(Menu::kScrollUp);
        for (int i = 0; i < c.downs; ++i) Press(Menu::kScrollDown);
        // Ten rows are shown, so twelve members leave 12 - 10 = 2 steps, however many presses
        // follow.
        EXPECT_EQ(menu.scroll, c.wantScroll) << c.name;
        ASSERT_NE(menu.RowMember(0), nullptr) << c.name;
        EXPECT_STREQ(menu.RowMember(0)->name, kNames[c.wantScroll]) << c.name;
        // The first row after the last member is empty: with twelve members scrolled by 2 that is
        // row 10, with three members row 3.
        EXPECT_EQ(menu.RowMember(c.members - c.wantScroll), nullptr) << c.name << ": the row past the list";
        if (c.wantScroll) {
            EXPECT_GT(menu.controls[Menu::kThumb].rect.top, thumb.top) << c.name;
        }
        menus.CloseMenu(Menu::kId);
        EXPECT_EQ(menu.scroll, 0) << c.name;
        EXPECT_STREQ(menu.RowMember(0)->name, "m00") << c.name;
        EXPECT_EQ(menu.controls[Menu::kThumb].rect.top, thumb.top) << c.name;
    }
}

TEST_F(GuildManage, ARowDrawsItsMemberInTheListColour) {
    List({{"WWWW", 1, 1, 77}});
    menus.OpenMenu(Menu::kId);
    // The buffer starts at zero, so a pixel in the list colour can only come from the Draw below.
    Fill(BackBuffer, 0);
    menu.Draw();
    // 0x6C8A9C is a Windows colour value: blue 0x6C, green 0x8A, red 0x9C.
    const uint16_t colour = uint16_t((0x9C >> 3) << 11 | (0x8A >> 2) << 5 | (0x6C >> 3));
    // Counts exact matches with the colour reduced to 5, 6 and 5 bits: 19, 34 and 13, which make
    // 0x9C4D. Right and bottom edges are left out.
    auto painted = [&](const Rect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Px(BackBuffer, x, y) == colour;
        return n;
    };
    // The cells from name to rank must stay consecutive for this loop. Row 1 has no member, so a
    // match there would mean that something other than member text uses the colour.
    for (uint8_t cell = Menu::kNameCell; cell <= Menu::kRankCell; ++cell) {
        EXPECT_GT(painted(menu.controls[RowControl(0, cell)].rect), 0) << "cell " << int(cell);
        EXPECT_EQ(painted(menu.controls[RowControl(1, cell)].rect), 0) << "cell " << int(cell) << " of an empty row";
    }
}

}  // namespace
