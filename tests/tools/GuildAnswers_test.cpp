// The loopback server's guilds: who may do what, in the client's own wire formats, and a whole guild's
// life over a connection on 127.0.0.1 with every answer held against the catalogue and read by the
// client's own guild data and directory.
#include "tools/loopback/GuildAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "support/CatalogueChecks.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/loopback/GameResponder.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/samplebase/SampleCodePage.h"
#include "windows/base/CGuildData.h"
#include "windows/social/CGuildDirectoryMenu.h"

namespace {

using Packets = std::vector<std::vector<uint8_t>>;

// The sample's people and guilds in its code page, as the answers carry them.
const std::string kHwarang = InSampleCodePage(LoginResponder::kFirstSampleName),
                  kSeolhwa = InSampleCodePage(LoginResponder::kSecondSampleName),
                  kOther = InSampleCodePage(GameWorld::kOtherPlayerName),
                  kGuild = InSampleCodePage(GuildAnswers::kSampleGuild), kSunmi = InSampleCodePage(GuildAnswers::kSunmi),
                  kDokgo = InSampleCodePage(GuildAnswers::kDokgo), kHaneul = InSampleCodePage(GuildAnswers::kHaneul),
                  kCheolsu = InSampleCodePage(GuildAnswers::kCheolsu), kAreum = InSampleCodePage(GuildAnswers::kAreum),
                  kYeonhwa = InSampleCodePage(GuildAnswers::kYeonhwa), kMugeuk = InSampleCodePage(GuildAnswers::kMugeuk);
// Generated guilds of the directory: one that is full (4), and others that have room.
const std::string kAzureFist = InSampleCodePage(GuildAnswers::DirectoryGuildName(4)),
                  kIronTiger = InSampleCodePage(GuildAnswers::DirectoryGuildName(6)),
                  kJadeLotus = InSampleCodePage(GuildAnswers::DirectoryGuildName(14)),
                  kCrimsonLotus = InSampleCodePage(GuildAnswers::DirectoryGuildName(20)),
                  kSilverCrane = InSampleCodePage(GuildAnswers::DirectoryGuildName(25));

// A negative value stands for a request without a value byte: Named(0x77A, name) sends the name
// alone, Named(0x774, name, 5) also carries the 5. For -1 the byte v would be 255, but a null
// pointer is passed instead of its address.
std::vector<uint8_t> Named(uint16_t type, const std::string& name, int value = -1) {
    const uint8_t v = uint8_t(value);
    return GuildNameRequest(type, name.c_str(), value < 0 ? nullptr : &v);
}

// The mirror of Named, with the value ahead of the name: two bytes of type, one of value, fourteen
// of name, 17 in all. Refusing an applicant uses both forms, a Named request of type 0x773 and a
// ValueThenName answer of the same type.
std::vector<uint8_t> ValueThenName(uint16_t type, uint8_t value, const std::string& name) {
    ByteWriter w;
    w.U16(type);
    w.U8(value);
    w.FixedString(name, 14);
    return w.Data();
}

// Types are written low byte first, so {0x77, 0x07, 1} is type 0x777 followed by the value 1. The
// call's parentheses also keep the commas of the list from splitting the arguments of an
// EXPECT_EQ.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> b) { return b; }

// Works on its own copy, so the packet passed in stays whole. That packet must not be empty, as
// pop_back on an empty vector is undefined.
std::vector<uint8_t> CutShort(std::vector<uint8_t> p) {
    p.pop_back();
    return p;
}

// A 20-byte member record after the type.
std::vector<uint8_t> Record(uint16_t type, const std::string& name, uint8_t rank, uint8_t school, uint8_t level,
                            uint16_t online) {
    // The name starts at byte 2 and the rank sits at byte 16. In a 0x771 packet the rank's place
    // holds the state of an application instead: 0 when an officer is told of it, 1 when it is
    // taken, 2 for someone already in a guild, 3 when it is refused.
    ByteWriter w;
    w.U16(type);
    w.FixedString(name, 14);
    // The cast on the zero is needed: a plain 0 would mix int with uint8_t in the braced list, and
    // the loop could not deduce an element type.
    for (uint8_t b : {rank, school, level, uint8_t(0)}) w.U8(b);
    w.U16(online);
    return w.Data();
}

// Guild and rank are set independently of each other, so a record may claim a rank without a
// guild; one row of kPlaces depends on that. MakeRecord takes the school before the name and the
// level after it, unlike the order here.
CharacterRecord Character(const std::string& name, const std::string& guild, uint8_t rank, uint8_t school,
                          uint8_t level) {
    CharacterRecord r = LoginResponder::MakeRecord(1, school, name, level);
    r.SetGuildName(guild);
    r.guildRank = rank;
    return r;
}

// The values index the array of players in the GuildRequests test, so both must keep the same
// order: kVice is 1 and picks the second record, the one with rank 12.
enum Who { kMaster, kVice, kMember, kGuildless };

// The answers are the packets that must come first, in this order. Guild lists (0x76F) may follow
// them without being named in the row, so an empty set means no answer other than such lists.
struct RequestCase {
    const char* name;
    Who who;
    std::vector<uint8_t> request;
    Packets answers;
};

// Has to stand above kRequests, which copies it during start-up: objects of one source file are
// initialised from top to bottom.
const std::vector<uint8_t> kRankRefused = Named(0x774, "", 0);

// Rank 13 is the master, 12 the vice-master, 2 to 11 the posts, 1 an ordinary member. Order counts
// within a row: when Dokgo gets 12, Sunmi's fall to 1 comes first, but at a hand-over the new
// master's 13 precedes the old master's 1. The value in a 0x776 answer tells the outcome: 0
// released, 1 expelled, 3 left, 4 refused. A 0x77C answer holds a count and then that many ranks,
// 11 of them for 2..12 and 10 for 2..11.
const RequestCase kRequests[] = {
    {"the master appoints a member to a post", kMaster, Named(0x774, kCheolsu, 5), {Named(0x774, kCheolsu, 5)}},
    {"a second vice-master takes the post from the first", kMaster, Named(0x774, kDokgo, 12),
     {Named(0x774, kSunmi, 1), Named(0x774, kDokgo, 12)}},
    {"the hand-over makes the old master a member", kMaster, Named(0x774, kHaneul, 13),
     {Named(0x774, kHaneul, 13), Named(0x774, kHwarang, 1)}},
    {"nobody sets his own rank", kMaster, Named(0x774, kHwarang, 5), {kRankRefused}},
    {"a rank above the master's", kMaster, Named(0x774, kCheolsu, 14), {kRankRefused}},
    {"a name the guild does not list", kMaster, Named(0x774, "Nobody", 5), {kRankRefused}},
    {"a vice-master touching the master", kVice, Named(0x774, kHwarang, 1), {kRankRefused}},
    {"a vice-master making a vice-master", kVice, Named(0x774, kCheolsu, 12), {kRankRefused}},
    {"a vice-master appoints to a post", kVice, Named(0x774, kCheolsu, 4), {Named(0x774, kCheolsu, 4)}},
    {"an ordinary member changes no rank", kMember, Named(0x774, kAreum, 5), {kRankRefused}},
    {"a rank change cut short", kMaster, CutShort(Named(0x774, kCheolsu, 5)), {}},

    {"the master expels a member", kMaster, Named(0x776, kDokgo, 1), {Named(0x776, kDokgo, 1)}},
    {"the master releases a member", kMaster, Named(0x776, kAreum, 0), {Named(0x776, kAreum, 0)}},
    {"a vice-master expelling the master", kVice, Named(0x776, kHwarang, 1), {Named(0x776, kHwarang, 4)}},
    {"an officer asking the leaving mode", kMaster, Named(0x776, kDokgo, 3), {Named(0x776, kDokgo, 4)}},
    {"the master removing himself", kMaster, Named(0x776, kHwarang, 0), {Named(0x776, kHwarang, 4)}},

    {"an officer admits an applicant", kVice, Named(0x772, kYeonhwa),
     {ValueThenName(0x77B, 0, kYeonhwa), Record(0x772, kYeonhwa, 1, 2, 8, 1)}},
    {"admitting someone who did not apply", kMaster, Named(0x772, "Nobody"), {ValueThenName(0x77B, 1, "Nobody")}},
    {"an ordinary member admits nobody", kMember, Named(0x772, kYeonhwa), {ValueThenName(0x77B, 1, kYeonhwa)}},
    {"an officer refuses an applicant", kMaster, Named(0x773, kMugeuk), {ValueThenName(0x773, 0, kMugeuk)}},
    {"refusing someone who did not apply", kMaster, Named(0x773, "Nobody"), {ValueThenName(0x773, 2, "Nobody")}},

    {"disbanding under another guild's name", kMaster, Named(0x777, kIronTiger), {Bytes({0x77, 0x07, 1})}},
    {"a vice-master disbanding", kVice, Named(0x777, kGuild), {Bytes({0x77, 0x07, 1})}},
    {"the master cannot leave", kMaster, Bytes({0x95, 0x07}), {}},
    {"a member leaves", kMember, Bytes({0x95, 0x07}), {Named(0x776, kCheolsu, 3)}},

    {"the master gives every post and the vice-mastership", kMaster, Bytes({0x7C, 0x07}),
     {Bytes({0x7C, 0x07, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}},
    {"a vice-master gives the posts", kVice, Bytes({0x7C, 0x07}), {Bytes({0x7C, 0x07, 10, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})}},
    {"a member gives nothing", kMember, Bytes({0x7C, 0x07}), {Bytes({0x7C, 0x07, 0})}},
    {"a vice-master has no candidates", kVice, Bytes({0x7D, 0x07}), {Bytes({0x7D, 0x07, 0})}},

    {"founding while in a guild", kMaster, Named(0x770, "Riverfolk"), {ValueThenName(0x770, 2, "Riverfolk")}},
    {"founding with a space in the name", kGuildless, Named(0x770, "River folk"), {ValueThenName(0x770, 0, "River folk")}},
    {"founding under a listed guild's name", kGuildless, Named(0x770, kIronTiger), {ValueThenName(0x770, 0, kIronTiger)}},
    {"founding without a name", kGuildless, Named(0x770, ""), {ValueThenName(0x770, 0, "")}},
    {"looking up a listed guild", kGuildless, Named(0x77A, kJadeLotus), {Bytes({0x7A, 0x07, 0})}},
    {"looking up a name no guild has", kGuildless, Named(0x77A, "Nowhere"), {Bytes({0x7A, 0x07, 1})}},
    {"looking up a name that differs in case", kGuildless, Named(0x77A, "riverfolk"), {Bytes({0x7A, 0x07, 1})}},
    {"applying while in a guild", kMaster, Named(0x771, kJadeLotus), {Record(0x771, kJadeLotus, 2, 1, 12, 1)}},
    {"applying to a full guild", kGuildless, Named(0x771, kAzureFist), {Record(0x771, kAzureFist, 3, 2, 35, 1)}},
    {"applying to a guild nobody has", kGuildless, Named(0x771, "Nowhere"), {Record(0x771, "Nowhere", 3, 2, 35, 1)}},
    {"the sample guild keeps an application for its officers", kGuildless, Named(0x771, kGuild),
     {Record(0x771, kGuild, 1, 2, 35, 1)}},
    {"a listed guild admits at once", kGuildless, Named(0x771, kIronTiger),
     {Record(0x771, kIronTiger, 1, 2, 35, 1), Record(0x772, kIronTiger, 1, 2, 35, 1)}},
};

// Holds no state: the test builds new rosters for each row, so a row that expels or promotes
// someone cannot affect the next.
class GuildRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(GuildRequests, AreAnsweredByRankAndRoster) {
    const RequestCase& c = GetParam();
    GuildAnswers guilds;
    const std::string sample = kGuild;
    // The masters are seated before the player is placed, because Place judges a record against
    // the rosters it finds.
    guilds.Seat(Character(kHwarang, sample, 13, 1, 12));
    // Two rows need this guild: looking up "riverfolk" has to fail on its case alone, and founding
    // "Riverfolk" from inside a guild has to answer 2 for the membership, not 0 for the taken
    // name.
    guilds.Seat(Character("Founder", "Riverfolk", 13, 1, 20));   // a guild named in Latin letters
    CharacterRecord who[] = {Character(kHwarang, sample, 13, 1, 12), Character(kSunmi, sample, 12, 2, 24),
                             Character(kCheolsu, sample, 1, 2, 9), Character(kSeolhwa, "", 0, 2, 35)};
    // A reference, so that Answer sees the record as Place left it and not a second copy.
    CharacterRecord& player = who[c.who];
    guilds.Place(player);
    const Packets answers = guilds.Answer(c.request, player);
    // Admitted at once: the guild's lists follow and are not spelled out here.
    const size_t compared = std::min(answers.size(), c.answers.size());
    // A missing answer is not hidden by the shorter length: with one answer where two are
    // expected, compared is 1, and a set of one is held against a set of two and fails.
    EXPECT_EQ(Packets(answers.begin(), answers.begin() + long(compared)), c.answers);
    for (size_t i = compared; i < answers.size(); ++i) EXPECT_EQ(answers[i][0] | answers[i][1] << 8, 0x76F);
    for (const auto& a : answers) EXPECT_EQ(UncataloguedAnswer(a), "");
}

// The test framework wants parameter names that are unique and made of letters, digits and
// underscores. They are built from the row's sentence, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(Rows, GuildRequests, ::testing::ValuesIn(kRequests), [](const auto& info) { return RowName(info.param.name); });

// The record the requests change is the one the account keeps: the guild name and rank follow them.
TEST(GuildAnswers, ThePlayersGuildNameAndRankFollowTheAnswers) {
    GuildAnswers guilds;
    CharacterRecord me = Character(kSeolhwa, "", 0, 2, 35);
    guilds.Place(me);
    // Founding makes the player its master, which the next steps need: officers get applications,
    // and a master can hand over.
    guilds.Answer(Named(0x770, "Riverfolk"), me);
    EXPECT_EQ(me.GuildName(), "Riverfolk");
    EXPECT_EQ(me.guildRank, 13);
    guilds.OtherPlayerApplies(me);
    // The application above must come first, since admitting someone who did not apply is refused;
    // the hand-over below in turn needs a name the guild lists.
    guilds.Answer(Named(0x772, kOther), me);
    guilds.Answer(Named(0x774, kOther, 13), me);
    EXPECT_EQ(me.guildRank, 1) << "handed over";
    // Works only after the hand-over, as a master's request to leave gets no answer.
    guilds.Answer(Bytes({0x95, 0x07}), me);
    EXPECT_EQ(me.GuildName(), "");
    EXPECT_EQ(me.guildRank, 0) << "left";
    // The sample guild keeps this application waiting, while the guild asked next admits at once.
    // That admission has to remove the waiting one, which the last check looks for.
    guilds.Answer(Named(0x771, kGuild), me);
    guilds.Answer(Named(0x771, kSilverCrane), me);
    EXPECT_EQ(me.GuildName(), kSilverCrane);
    EXPECT_EQ(me.guildRank, 1) << "admitted at once";
    const auto& waiting = guilds.FindGuild(kGuild)->applicants;
    EXPECT_TRUE(std::none_of(waiting.begin(), waiting.end(), [](const auto& a) { return a.name == kSeolhwa; }))
        << "a member of one guild waits at no other";
}

// A placement follows the rosters: a member removed or a guild disbanded while the character was
// away is gone from its record, and a guild nobody knows is founded again around it.
struct PlaceCase {
    // The guild and rank are what the record claims on arrival, the kept pair is what Place must
    // leave in it, and lists tells whether a guild list comes back.
    const char* name;
    std::string guild;
    uint8_t rank;
    std::string keptGuild;
    uint8_t keptRank;
    bool lists;
};
// The second and fourth rows differ in who knows the guild. No roster holds "Riverfolk", so the
// claim of rank 13 stands; the sample guild has a roster without "Newcomer", so guild and rank are
// both cleared.
const PlaceCase kPlaces[] = {
    {"a member of the sample guild", kGuild, 13, kGuild, 13, true},
    {"a guild of an earlier run", "Riverfolk", 13, "Riverfolk", 13, true},
    {"no guild", "", 0, "", 0, false},
    {"a name the sample guild does not list", kGuild, 1, "", 0, false},
    {"a rank without a guild name", "", 5, "", 0, false},
};

class GuildPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(GuildPlace, TheRostersDecide) {
    const PlaceCase& c = GetParam();
    GuildAnswers guilds;
    guilds.Seat(Character(kHwarang, kGuild, 13, 1, 12));
    // Only the first row plays the seated master. The other rows use a name that is on no roster,
    // which is what makes the sample guild turn the fourth one away.
    CharacterRecord me = Character(c.rank == 13 && c.guild == kGuild ? kHwarang : "Newcomer",
                                   c.guild, c.rank, 1, 20);
    const Packets lists = guilds.Place(me);
    EXPECT_EQ(me.GuildName(), c.keptGuild);
    EXPECT_EQ(me.guildRank, c.keptRank);
    // Has to be the stopping kind of check, because lists[0] is read below.
    ASSERT_EQ(lists.size(), c.lists ? 1u : 0u);
    if (!c.lists) return;
    CGuildData data;
    // The client's reader expects the data behind the type, hence the two bytes skipped at both
    // ends of the sum.
    ByteReader in(lists[0].data() + 2, lists[0].size() - 2);
    ASSERT_TRUE(data.OnGuildLists(in));
    const GuildMember* self = data.FindMember(me.Name().c_str());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->rank, c.keptRank);
    EXPECT_NE(self->online, 0) << "the placed character is online";
}

INSTANTIATE_TEST_SUITE_P(Rows, GuildPlace, ::testing::ValuesIn(kPlaces), [](const auto& info) { return RowName(info.param.name); });

TEST(GuildAnswers, TheSampleGuildsOfficersSeeItsApplicants) {
    GuildAnswers guilds;
    CharacterRecord master = Character(kHwarang, kGuild, 13, 1, 12);
    guilds.Seat(master);
    const Packets lists = guilds.Place(master);
    ASSERT_EQ(lists.size(), 1u);
    CGuildData data;
    ByteReader in(lists[0].data() + 2, lists[0].size() - 2);
    ASSERT_TRUE(data.OnGuildLists(in));
    // Both lookups must give the same entry, which shows that rank 13 belongs to the seated master
    // and not to some other member.
    EXPECT_EQ(data.FindMemberByRank(13), data.FindMember(kHwarang.c_str()));
    EXPECT_NE(data.FindMemberByRank(12), nullptr);
    EXPECT_NE(data.FindMemberByRank(5), nullptr);
    EXPECT_GT(data.CountOnline(), 1u);
    EXPECT_LT(data.CountOnline(), data.MemberCount()) << "some are offline";
    EXPECT_NE(data.FindApplicant(kYeonhwa.c_str()), nullptr);

    CharacterRecord member = Character(kCheolsu, kGuild, 1, 2, 9);
    const Packets own = guilds.Place(member);
    ASSERT_EQ(own.size(), 1u);
    // The packet's last byte is zero here because the list of applicants closes it and is empty.
    // The master's packet above, built from the same guild, did hold an applicant.
    EXPECT_EQ(own[0].back(), 0) << "no applicants for an ordinary member";
}

// '#apply' once: a second line finds the other player already waiting; '#warn' only for a member.
TEST(GuildAnswers, TheOtherPlayerAppliesOnceAndTheWarningNeedsAGuild) {
    GuildAnswers guilds;
    CharacterRecord master = Character(kHwarang, kGuild, 13, 1, 12);
    guilds.Seat(master);
    guilds.Place(master);
    const Packets applied = guilds.OtherPlayerApplies(master);
    ASSERT_EQ(applied.size(), 1u);
    // The 0 in the rank's place marks an application still to be decided; 1, 30 and 1 are the
    // other player's school, level and online value.
    EXPECT_EQ(applied[0], Record(0x771, kOther, 0, 1, 30, 1));
    EXPECT_TRUE(guilds.OtherPlayerApplies(master).empty());
    // Without an argument the first value is 3; the text "4" on the next line replaces it and
    // leaves the rest of the packet alone.
    EXPECT_EQ(guilds.Warn(master, ""), Packets{Bytes({0x8E, 0x07, 3, 48, 0})});
    EXPECT_EQ(guilds.Warn(master, "4"), Packets{Bytes({0x8E, 0x07, 4, 48, 0})});
    CharacterRecord loner = Character(kSeolhwa, "", 0, 2, 35);
    guilds.Place(loner);
    EXPECT_TRUE(guilds.OtherPlayerApplies(loner).empty());
    EXPECT_TRUE(guilds.Warn(loner, "").empty());
}

// ---- over the wire ----

// The game side on 127.0.0.1 and one connection to it. Each request is followed by a fence, the
// whisper-refusal list, whose answer ends what the request brought.
class GuildOnTheWire : public ::testing::Test {
protected:
    // Order matters. The game port is known only after Listen, and the account needs it; the game
    // responder refers to the loaded account; the thread uses all of them, so it starts when they
    // exist. The client goes straight to the game port, without a login.
    void SetUp() override {
        ASSERT_TRUE(login.Listen(0));
        ASSERT_TRUE(game.Listen(0));
        account = std::make_unique<LoginResponder>(dir.HostPath(LoginResponder::kAccountFile), game.Port());
        ASSERT_TRUE(account->Load());
        side = std::make_unique<GameResponder>(*account);
        serving = std::thread([this] { account->Serve(login, game, stop, side.get()); });
        ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", game.Port()), 1);
    }
    void TearDown() override {
        // Runs even when SetUp stopped early, hence the joinable test. The thread must be joined
        // before the members it uses are destroyed, and destroying a thread that is still joinable
        // would end the program.
        client.Close();
        stop = true;
        if (serving.joinable()) serving.join();
    }

    // The guild's answers to one request, up to the fence; everything received is checked against
    // the catalogue.
    Packets Ask(const std::vector<uint8_t>& request) {
        EXPECT_EQ(UncataloguedSend(request), "");
        client.Send(request.data(), request.size());
        // Type 0x741, low byte first. It travels on the same connection behind the request, so its
        // answer arrives after what the request brought, and a request that gets no answer still
        // ends without waiting for the timeout.
        const uint8_t fence[2] = {0x41, 0x07};
        client.Send(fence, sizeof fence);
        Packets got;
        // Generous: a loaded machine may take long, a lost answer fails the step.
        for (int i = 0; i < 4000; ++i) {
            platform::messagequeue::Message m;
            // Socket events reach the client as messages of this thread, so nothing is received
            // unless the queue is drained here. The low word of lParam holds the event.
            while (platform::messagepump::PeekMessage(m))
                if (m.message == kSocketMessage && (m.lParam & 0xFFFF) == platform::net::FD_READ) client.OnReadable();
            while (client.PacketCount()) {
                const CNetPacket* p = client.FrontPacket();
                // Copied before PopPacket, since the pointer belongs to the front of the client's
                // queue.
                std::vector<uint8_t> payload(p->Payload(), p->Payload() + p->Length());
                client.PopPacket();
                EXPECT_EQ(UncataloguedAnswer(payload), "");
                const uint16_t type = uint16_t(payload[0] | payload[1] << 8);
                // The fence itself is not returned. Packets queued behind it stay with the client
                // and are picked up by the next Ask.
                if (type == 0x741) return got;
                // The world around goes on by itself; the guild's answers and the entry are kept.
                if (type == 0x3E9 || type == 0x76F || (type >= 0x770 && type <= 0x77E) || type == 0x78E || type == 0x7D7)
                    got.push_back(std::move(payload));
            }
            // 4000 rounds of 5 ms give the answers at least 20 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failure that does not stop the test: the caller receives what had arrived, so callers
        // that index into it check the size first or use at().
        ADD_FAILURE() << "no fence after the request";
        return got;
    }
    // Keeps the order of arrival and copies the packets, so the result outlives the set it was
    // taken from.
    static std::vector<Packets::value_type> OfType(const Packets& all, uint16_t type) {
        Packets out;
        for (const auto& p : all)
            if ((p[0] | p[1] << 8) == type) out.push_back(p);
        return out;
    }
    // The guild lists as the dispatcher hands them to the client's guild data.
    void Lists(const Packets& all) {
        // Several lists are applied in the order they came, and data keeps the outcome between
        // steps, until ClearMembers or a later list changes it.
        for (const auto& p : OfType(all, 0x76F)) {
            ByteReader in(p.data() + 2, p.size() - 2);
            EXPECT_TRUE(data.OnGuildLists(in));
        }
    }

    // Members are destroyed in reverse order, so the game responder goes before the account it
    // refers to, and the directory with the account file goes last.
    ScratchDir dir;
    LoopbackServer login, game;
    std::unique_ptr<LoginResponder> account;
    std::unique_ptr<GameResponder> side;
    // Written by the test's thread and read by the serving one, hence atomic.
    std::atomic<bool> stop{false};
    std::thread serving;
    CNetClient client;
    CGuildData data;
};

// 24 bytes: type, a 16-bit number, the 14-byte name, the 16-bit map and a 32-bit number. Name and
// map come from the same account entry.
std::vector<uint8_t> Enter(const std::string& name, uint16_t map) {
    ByteWriter w;
    w.U16(0x3E9);
    w.U16(1005);
    w.FixedString(name, 14);
    w.U16(map);
    w.U32(7);
    return w.Data();
}

// Type 0x3E8 and then the bare text, with neither the '#' nor a closing zero: "warn" makes a
// packet of six bytes.
std::vector<uint8_t> HashLine(const std::string& text) {
    std::vector<uint8_t> p(text.size() + 2);
    p[0] = 0xE8;
    p[1] = 0x03;
    std::copy(text.begin(), text.end(), p.begin() + 2);
    return p;
}

TEST_F(GuildOnTheWire, AGuildIsFoundedRunAndDisbanded) {
    // A copy, so it keeps the state from before the founding while the server goes on changing the
    // account's own entry.
    const LoginResponder::Entry second = account->Entries()[1];
    ASSERT_EQ(second.record.guildRank, 0) << "the second sample character has no guild";
    // Entering has to be the first request, as the guild requests below act for the character that
    // entered. Without a guild, the entry brings no guild list.
    const Packets entered = Ask(Enter(second.record.Name(), second.map));
    ASSERT_FALSE(entered.empty());
    EXPECT_TRUE(OfType(entered, 0x76F).empty());
    const std::string me = second.record.Name();
    const std::string other = kOther;

    EXPECT_EQ(Ask(Named(0x77A, kCrimsonLotus)), Packets{Bytes({0x7A, 0x07, 0})});
    EXPECT_EQ(Ask(Named(0x77A, "Riverfolk")), Packets{Bytes({0x7A, 0x07, 1})});

    // A listed guild admits the applicant at once; an ordinary member may leave it.
    const Packets joined = Ask(Named(0x771, kCrimsonLotus));
    ASSERT_EQ(OfType(joined, 0x771).size(), 1u);
    EXPECT_EQ(OfType(joined, 0x771)[0][16], 1) << "applied";
    ASSERT_EQ(OfType(joined, 0x772).size(), 1u);
    // The name starts behind the two type bytes. For the applicant this packet carries the guild's
    // name, whereas an officer who admits someone gets the new member's name in the same place.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(OfType(joined, 0x772)[0].data()) + 2), kCrimsonLotus)
        << "the admission names the guild";
    Lists(joined);
    ASSERT_NE(data.FindMember(me.c_str()), nullptr);
    EXPECT_EQ(data.FindMember(me.c_str())->rank, 1);
    EXPECT_EQ(Ask(Bytes({0x95, 0x07})), Packets{Named(0x776, me, 3)});
    data.ClearMembers();   // as the client does when its player has left

    const Packets founded = Ask(Named(0x770, "Riverfolk"));
    ASSERT_FALSE(founded.empty());
    EXPECT_EQ(founded[0], ValueThenName(0x770, 1, "Riverfolk"));
    Lists(founded);
    ASSERT_NE(data.FindMember(me.c_str()), nullptr);
    EXPECT_EQ(data.FindMember(me.c_str())->rank, 13);
    // A second responder reads the file from disk, so this shows what was saved and not what the
    // running server holds in memory.
    LoginResponder reread(dir.HostPath(LoginResponder::kAccountFile), game.Port());
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Entries()[1].record.GuildName(), "Riverfolk") << "the account file keeps the guild";
    EXPECT_EQ(reread.Entries()[1].record.guildRank, 13);

    // The directory in chunks of ten, read by the client's window, the new guild in it.
    const Packets chunks = Ask(Bytes({0x7E, 0x07}));
    ASSERT_GT(chunks.size(), 1u);
    CGuildDirectoryMenu directory;
    uint32_t listed = 0;
    for (const auto& c : chunks) {
        ASSERT_EQ(c[0] | c[1] << 8, 0x77E);
        // Checked before the chunk is handed over, so it covers the state after every chunk but
        // the last; the window may open with that one alone.
        EXPECT_EQ(directory.openId, 0) << "opens only with the last chunk";
        directory.OnPacket(0x77E, c.data() + 2, uint32_t(c.size() - 2));
        listed += uint32_t(c[4] | c[5] << 8);
        // Six bytes stand before the entries, with the number of entries in the last two, and an
        // entry takes 36: a chunk of ten is 366 bytes.
        EXPECT_EQ(c.size(), 6u + 36u * uint32_t(c[4] | c[5] << 8)) << "a chunk is exactly its entries";
    }
    EXPECT_EQ(directory.openId, CGuildDirectoryMenu::kId);
    EXPECT_EQ(listed, directory.total);
    EXPECT_EQ(directory.entries.size(), directory.total);
    // Two guilds beyond the generated ones; "Riverfolk" is one of them and comes last, with its
    // founder as the sole member.
    EXPECT_EQ(directory.total, GuildAnswers::kDirectoryGuilds + 2);
    const GuildDirectoryEntry& last = directory.entries.back();
    EXPECT_STREQ(last.guildName, "Riverfolk");
    EXPECT_EQ(std::string(last.masterName), me);
    EXPECT_EQ(last.current, 1);

    // The other player applies ('#apply') and is admitted, appointed and expelled.
    const Packets applied = Ask(HashLine("apply"));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], Record(0x771, other, 0, 1, 30, 1));
    const Packets admitted = Ask(Named(0x772, other));
    ASSERT_EQ(OfType(admitted, 0x772).size(), 1u);
    EXPECT_EQ(OfType(admitted, 0x77B), Packets{ValueThenName(0x77B, 0, other)});
    EXPECT_EQ(OfType(admitted, 0x7D7).size(), 1u) << "its name plate shows the guild";
    // at() turns a missing answer into an exception, where plain indexing would read past the end.
    EXPECT_EQ(Ask(Bytes({0x7C, 0x07})).at(0).at(2), 11) << "posts 2..11 and the vice-mastership";
    EXPECT_EQ(Ask(Named(0x774, other, 12)), Packets{Named(0x774, other, 12)});
    const Packets candidates = Ask(Bytes({0x7D, 0x07}));
    ASSERT_EQ(candidates.size(), 1u);
    // Type and count take three bytes, and one candidate takes 15: a single byte and the 14-byte
    // name. That puts the name at byte 4.
    EXPECT_EQ(candidates[0].size(), 3u + 15u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(candidates[0].data()) + 4), other);
    // Filtered by type because other kept packets, such as a changed name plate, may come with the
    // removal.
    EXPECT_EQ(OfType(Ask(Named(0x776, other, 1)), 0x776), Packets{Named(0x776, other, 1)});
    EXPECT_EQ(Ask(HashLine("warn")), Packets{Bytes({0x8E, 0x07, 3, 48, 0})});

    // Disbanding has to free the player as well, or the second founding below would be refused as
    // coming from a guild member.
    EXPECT_EQ(Ask(Named(0x777, "Riverfolk")), Packets{Bytes({0x77, 0x07, 0})});
    EXPECT_EQ(Ask(Named(0x77A, "Riverfolk")), Packets{Bytes({0x7A, 0x07, 1})}) << "disbanded";

    // A second guild is handed over, and its old master leaves it.
    EXPECT_EQ(Ask(Named(0x770, "Hillfolk")).at(0), ValueThenName(0x770, 1, "Hillfolk"));
    // The other player was expelled and the first guild is gone, so he must apply and be admitted
    // anew before he can be made master.
    Ask(HashLine("apply"));
    Ask(Named(0x772, other));
    // The extra parentheses are for the preprocessor, which would otherwise split the macro's
    // arguments at the comma between the two packets.
    EXPECT_EQ(Ask(Named(0x774, other, 13)), (Packets{Named(0x774, other, 13), Named(0x774, me, 1)}));
    EXPECT_EQ(Ask(Named(0x777, "Hillfolk")), Packets{Bytes({0x77, 0x07, 1})}) << "no longer the master";
    EXPECT_EQ(Ask(Bytes({0x95, 0x07})), Packets{Named(0x776, me, 3)});
    // Loaded again into the same responder, whose entries must now show the empty guild and no
    // longer the "Riverfolk" read earlier.
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Entries()[1].record.GuildName(), "");
    EXPECT_EQ(reread.Entries()[1].record.guildRank, 0);
}

}  // namespace
