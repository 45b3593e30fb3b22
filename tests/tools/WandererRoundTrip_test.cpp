// The other player's '#' deeds over a real connection: a scripted client on 127.0.0.1 types the
// lines to the loopback game side, hands every answer to the client's own party, trade and chat
// windows as the dispatcher routes them, and sends back what those windows send.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/CodePage.h"
#include "platform/FrameTime.h"
#include "platform/Input.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "scenes/PacketCatalogue.h"
#include "support/CatalogueChecks.h"
#include "support/MemoryTables.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/loopback/GameResponder.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/samplebase/SampleCodePage.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"
#include "windows/social/ChatFixture.h"
#include "world/CCharacter.h"
#include "world/CMyCharacter.h"

namespace {

using Payloads = std::vector<std::vector<uint8_t>>;
constexpr uint16_t kOther = GameWorld::kOtherPlayerId;
constexpr uint16_t kRefusalList = 0x741;   // always answered: it closes a batch of answers
constexpr uint16_t kAppear = 0x3EB, kLeave = 0x3EC;
constexpr size_t kAppearNameAt = 9;        // after the type, id, kind and tile
// The world keeps the name in UTF-8, while records and windows hold code-page bytes, so
// comparisons need this converted form.
const std::string kWanderer = InSampleCodePage(GameWorld::kOtherPlayerName);

uint16_t TypeOf(const std::vector<uint8_t>& p) { return uint16_t(p.at(0) | p.at(1) << 8); }

// The chat fixture's script carries the real chat words, so typed commands work as in the game.
class WandererRoundTrip : public ChatFixture {
protected:
    // Starts both server sockets and the serving thread, enters the world as the account's first
    // character, then makes the fixture's local player that character. The thread starts last on
    // the server's side, once everything it uses is in place.
    void SetUp() override {
        ChatFixture::SetUp();
        ASSERT_TRUE(LoadTables(MakeSampleTables()));
        // The account file lies in the scratch folder, so every test begins with a new account.
        account = std::make_unique<LoginResponder>(dir.HostPath(LoginResponder::kAccountFile), 1);
        ASSERT_TRUE(account->Load());
        // Port 0 lets the system choose a free port; the client asks game.Port() for it below.
        ASSERT_TRUE(login.Listen(0));
        ASSERT_TRUE(game.Listen(0));
        gameSide = std::make_unique<GameResponder>(*account);
        // Must be set before the thread starts, since the thread uses gameSide from then on.
        gameSide->SetClock([] { return 5000u; });   // nothing in the world moves by itself
        serverSide = std::thread([this] { account->Serve(login, game, stop, gameSide.get()); });
        ASSERT_EQ(link.Connect(nullptr, "127.0.0.1", game.Port()), 1);

        const LoginResponder::Entry& e = account->Entries()[0];
        // The enter request names the character and its map, so both come from the account's own
        // entry.
        ByteWriter enter;
        enter.U16(0x3E9), enter.U16(1005), enter.FixedString(e.record.Name(), 14), enter.U16(uint16_t(e.map));
        enter.U32(7);
        // The answers to entering also bring the other player into the object lists, which the
        // last check here relies on.
        Deliver(Exchange({enter.Data()}));
        scene.record = e.record;
        scene.playerId = uint16_t(GameResponder::kPlayerIdBase + e.slot);
        // The map is keyed by id, so the old key has to go before the id changes; otherwise it
        // would stay behind and still point to the same character.
        world.characters.erase(LocalPlayer->id);
        LocalPlayer->id = scene.playerId;
        LocalPlayer->record.SetName(e.record.Name().c_str());
        world.characters[LocalPlayer->id] = LocalPlayer.get();
        ASSERT_NE(scene.objects.FindCharacter(kOther), nullptr) << "the other player is in view";
    }
    // The thread has to end before anything it uses goes: the link closes, the flag is raised, and
    // the join waits for Serve to return.
    void TearDown() override {
        link.Close();
        stop = true;
        // After a SetUp that failed early there is no thread, and join() on an empty one would
        // throw.
        if (serverSide.joinable()) serverSide.join();
        platform::frametime::ResetFrameTimeForTests();
        TableMgr.FreeAll();
        ChatFixture::TearDown();
    }

    // Sends the requests and then the refusal-list request; the answers that came before its answer.
    Payloads Exchange(const Payloads& requests) {
        Payloads all = requests;
        // The game side answers in order on one connection, so once this request's answer arrives,
        // all answers to the earlier ones are in. Without it, a request that rightly gets no
        // answer could not be told from a slow one.
        all.push_back({uint8_t(kRefusalList), uint8_t(kRefusalList >> 8)});
        for (const auto& r : all) {
            // Every request is also held against the packet catalogue, so a window that sends a
            // wrong form fails here, in whichever test makes it do so.
            EXPECT_EQ(UncataloguedSend(r), "");
            link.Send(r.data(), r.size());
        }
        Payloads got;
        // Generous: the loop waits for the answers, it never times how long they take.
        for (int round = 0; round < 4000; ++round) {
            platform::messagequeue::Message m;
            // The socket reports through window messages, so the queue has to be emptied by hand
            // for the link to read at all.
            while (platform::messagepump::PeekMessage(m))
                if (m.message == kSocketMessage && (m.lParam & 0xFFFF) == platform::net::FD_READ) link.OnReadable();
            while (CNetPacket* p = link.FrontPacket()) {
                // The payload is copied out before PopPacket gives up the packet that holds it.
                std::vector<uint8_t> payload(p->Payload(), p->Payload() + p->Length());
                link.PopPacket();
                // Returns without the closing answer, so callers see only what their own requests
                // brought.
                if (TypeOf(payload) == kRefusalList) return got;
                EXPECT_EQ(UncataloguedAnswer(payload), "");
                got.push_back(std::move(payload));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Fails the test but still returns what came, so the messages after it show how far the
        // exchange got.
        ADD_FAILURE() << "the game side did not answer";
        return got;
    }
    // Each answer to the window the catalogue routes it to; the other player's presence into the
    // object lists, as the dispatcher keeps them.
    void Deliver(const Payloads& answers) {
        // Answers are handed on strictly in the order they came, since a later one may build on
        // the state that an earlier one left in a window.
        for (const auto& a : answers) {
            const uint16_t type = TypeOf(a);
            const uint8_t* body = a.data() + 2;
            const uint32_t n = uint32_t(a.size() - 2);
            if (type == kAppear) {
                ByteReader in(a.data(), a.size());
                in.Skip(2);
                const uint16_t id = in.U16();
                in.Seek(kAppearNameAt);
                const std::string name = in.FixedString(14);
                // A character already in view is not added again; a second object with the same id
                // would leave FindCharacter unclear.
                if (!in.Ok() || scene.objects.FindCharacter(id)) continue;
                auto c = std::make_unique<CCharacter>();
                c->id = id;
                c->record.SetName(name);
                // A member who comes back into view gets its mark from the party list as it stands
                // at that moment.
                c->partyMember = menus.partyMenu.FindMember(&id) ? 1 : 0;
                scene.objects.AddCharacter(std::move(c));
                continue;
            }
            if (type == kLeave) {
                ByteReader in(body, n);
                scene.objects.RemoveCharacter(in.U16());
                continue;
            }
            // Looked up by type and direction, because a type such as 0x782 or 0x71D can go both
            // ways.
            const PacketRow* row = FindPacketRow(type, PacketWay::kReceived);
            // An answer without a row or with another window's row is dropped here; Exchange has
            // already checked its form.
            if (!row) continue;
            switch (row->menu) {
            case CPartyMenu::kId: menus.partyMenu.OnPacket(type, body, n); break;
            case CTradeMenu::kId: menus.tradeMenu.OnPacket(type, body, n); break;
            case CChatWindow::kId: menus.chatWindow.OnPacket(type, body, n); break;
            default: break;
            }
        }
    }
    // A line typed into the chat line and sent with Enter, then what the windows sent served.
    void Say(const std::string& utf8) {
        // When a question is open the chat line is already taking input for it, and opening it
        // again as a plain entry line would disturb the question. This is how Say("y") answers an
        // invitation.
        if (ImeInput.mode != kPromptEntryField) ImeInput.SetActive(true, 64, nullptr);
        // The edit box takes code-page bytes, as the input method would deliver them.
        EditBox_ComposeText(platform::codepage::FromUtf8(utf8, platform::codepage::kCp949).c_str(), 2);
        menus.OnMouse(300, 200, 0);   // the entry line is read back every frame
        menus.chatWindow.OnKeyDown(platform::input::VK_RETURN);
        Serve();
    }
    void Serve() {
        Payloads requests;
        // Takes the waiting requests out first. What the windows send while they handle the
        // answers stays in the list for the next call.
        requests.swap(sent);
        Deliver(Exchange(requests));
    }
    // Keeps the order of the party list, so a comparison also checks who leads: the first name.
    std::vector<std::string> PartyNames() {
        std::vector<std::string> out;
        for (const auto& m : menus.partyMenu.members) out.push_back(m->Name());
        return out;
    }
    void FormParty() {
        Say("#invite");
        Say("y");
        // The ASSERT leaves only this helper, not the test that called it. The other player comes
        // first because it sent the invitation.
        ASSERT_EQ(PartyNames(), (std::vector<std::string>{kWanderer, scene.record.Name()}));
    }
    CCharacter* Other() { return scene.objects.FindCharacter(kOther); }

    ScratchDir dir;
    // gameSide is built on *account, so it is declared after it and destroyed before it.
    std::unique_ptr<LoginResponder> account;
    LoopbackServer login, game;
    std::unique_ptr<GameResponder> gameSide;
    // Atomic because the test's thread sets it while the serving thread reads it.
    std::atomic<bool> stop{false};
    std::thread serverSide;
    CNetClient link;   // the scripted client's own connection
};

// The invitation's answer typed in the chat line, as the player would type it.
struct AnswerCase {
    const char* name;
    const char* typed;   // UTF-8
    // Whether the party exists after the answer; if not, the refusal is expected.
    bool forms;
};
// The vowel ㅛ lies on the Y key of the usual Korean keyboard, so a player who left Hangul input on
// still says yes. The row "ye" shows that the whole text is compared and not just its first
// letter.
const AnswerCase kAnswers[] = {
    {"y forms the party", "y", true},
    {"Y forms the party", "Y", true},
    {"the Hangul y forms the party", "ㅛ", true},
    {"n forms nothing", "n", false},
    {"a longer yes is no yes", "ye", false},
};

// Without this the test library would print the struct as raw bytes, pointers included, in each
// case's description.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class WandererInvitation : public WandererRoundTrip, public testing::WithParamInterface<AnswerCase> {};

TEST_P(WandererInvitation, TheAnswerInTheChatLineDecides) {
    const AnswerCase& c = GetParam();
    Say("#invite");
    // Must hold before the answer is typed: without the question, "y" would go out as ordinary
    // chat.
    ASSERT_EQ(menus.promptPurpose, CPartyMenu::kPrompt) << "the chat line asks the question";
    EXPECT_EQ(menus.partyMenu.inviter, kWanderer);
    Say(c.typed);
    if (!c.forms) {
        EXPECT_EQ(menus.partyMenu.HasParty(), 0);
        EXPECT_NE(Notice().find(kWanderer), std::string::npos) << "the refusal names the inviter";
        return;
    }
    EXPECT_EQ(PartyNames(), (std::vector<std::string>{kWanderer, scene.record.Name()})) << "it leads";
    EXPECT_EQ(Other()->partyMember, 1u) << "its character is marked as a member";
    EXPECT_NE(Notice().find(kWanderer), std::string::npos) << "the joined notice names the leader";
    // A timer left running would later send a lapse for an invitation that was already accepted.
    EXPECT_EQ(menus.partyMenu.invitationTimer, 0.0f) << "answered: no time-out follows";
}

INSTANTIATE_TEST_SUITE_P(Typed, WandererInvitation, testing::ValuesIn(kAnswers),
                         [](const auto& info) { return RowName(info.param.name); });

TEST_F(WandererRoundTrip, AnInvitationLeftForThirtySecondsLapsesAndTheNextIsTaken) {
    Say("#invite");
    // Each tick now counts as one second: 29 ticks leave the invitation open and the 30th ends it.
    FrameSeconds = 1.0f;
    for (int second = 0; second < 29; ++second) menus.partyMenu.TickInvitation();
    EXPECT_TRUE(sent.empty()) << "still open before 30 s";
    menus.partyMenu.TickInvitation();
    // The request is 0x782 with the value 2, where the acceptance carries 0.
    ASSERT_EQ(sent, Payloads{(std::vector<uint8_t>{0x82, 0x07, 2})}) << "lapsed";
    // The game side has to hear of the lapse too, or it would still hold the old invitation when
    // FormParty asks again.
    Serve();
    EXPECT_EQ(menus.partyMenu.HasParty(), 0);
    EXPECT_NE(ImeInput.mode, kPromptEntryField) << "the question left the chat line";
    // The one-second frames end here, so the second invitation runs at the normal frame time.
    platform::frametime::ResetFrameTimeForTests();
    FormParty();
}

TEST_F(WandererRoundTrip, LevelHurtAndLeaveShowOnItsPartyRow) {
    FormParty();
    Say("#level");
    // The other player leads this party, so its row is 0.
    EXPECT_EQ(menus.partyMenu.MemberAt(0)->level, SocialAnswers::kOtherStartLevel + 1);
    EXPECT_FLOAT_EQ(Other()->levelUpFrame, 1.0f) << "its level-up shows";
    Say("#hurt");
    EXPECT_EQ(menus.partyMenu.MemberAt(0)->barValue, SocialAnswers::kOtherStartLife - SocialAnswers::kHurtBy);
    EXPECT_EQ(menus.partyMenu.MemberAt(0)->barMax, SocialAnswers::kOtherLifeMax);
    Say("#leave");
    // Only the other player goes; the party itself stays, with the player alone in it.
    EXPECT_EQ(PartyNames(), std::vector<std::string>{scene.record.Name()});
    Say("/leave");   // the party of one the player is left with can be left
    EXPECT_EQ(menus.partyMenu.HasParty(), 0);
}

TEST_F(WandererRoundTrip, OffAndOnlineTakeItOutOfViewAndPartyAndBack) {
    FormParty();
    // Raises the level before it goes offline, so the check after its return can tell a level that
    // was kept from one that was reset to the start.
    Say("#level");
    Say("#off");
    EXPECT_EQ(Other(), nullptr) << "out of view";
    EXPECT_EQ(PartyNames(), std::vector<std::string>{scene.record.Name()});
    // The name is joined on in UTF-8, since Say converts the whole line.
    Say(std::string("/w ") + GameWorld::kOtherPlayerName + " hi");
    EXPECT_EQ(Notice(), Line(0x38)) << "a whisper to it is refused as nobody's";
    Say("#online");
    ASSERT_NE(Other(), nullptr) << "in view again";
    // The order has turned round: the player kept the party and leads it now, and the returning
    // member comes after, in row 1.
    EXPECT_EQ(PartyNames(), (std::vector<std::string>{scene.record.Name(), kWanderer})) << "back in the party";
    EXPECT_EQ(menus.partyMenu.MemberAt(1)->level, SocialAnswers::kOtherStartLevel + 1) << "with its level";
    EXPECT_EQ(Other()->partyMember, 1u);
}

TEST_F(WandererRoundTrip, ItsTradeRequestAnsweredYesRunsTheTrade) {
    Say("#trade");
    ASSERT_EQ(menus.promptPurpose, CTradeMenu::kQuestionPrompt);
    EXPECT_NE(std::string(ImeInput.prompt).find(kWanderer), std::string::npos) << "the question names it";
    Say("y");
    ASSERT_EQ(menus.currentMenu, CTradeMenu::kId) << "the trade window opened";
    CTradeMenu& trade = menus.tradeMenu;
    // Slots 9 and 13 hold the other side's offer, which is there as soon as the window opens.
    EXPECT_EQ(trade.tradeSlots[9].itemId, SocialAnswers::kHerb);
    EXPECT_EQ(trade.tradeSlots[13].count, SocialAnswers::kMoney);
    // The other side is ready from the start, so the trade waits only for the player's two clicks.
    EXPECT_EQ(trade.GetSideState(CTradeMenu::kPartnerState), kTradeReady);
    // The order matters: the player's own side is set ready first, and then the trade is
    // confirmed. The clicked state is set by hand because no mouse press comes before it.
    for (uint8_t control : {CTradeMenu::kOwnState, CTradeMenu::kConfirm}) {
        trade.controls[control].state = kControlClicked;
        trade.OnControlClick(control);
    }
    // One call serves the requests of both clicks, in the order they were made.
    Serve();
    EXPECT_NE(menus.currentMenu, CTradeMenu::kId) << "both confirmed: the trade ended";
    EXPECT_EQ(Notice(), Line(163)) << "the trade is done, not cancelled by the other side";
}

TEST_F(WandererRoundTrip, ItsTradeRequestAnsweredNoOpensNothing) {
    Say("#trade");
    Say("n");
    EXPECT_NE(menus.currentMenu, CTradeMenu::kId);
    // A question still marked as pending would stand in the way of the next request, which the end
    // of this test makes.
    EXPECT_EQ(menus.tradeMenu.questionPending, 0);
    Say("#trade");
    EXPECT_EQ(menus.promptPurpose, CTradeMenu::kQuestionPrompt) << "it may ask again";
}

}  // namespace
