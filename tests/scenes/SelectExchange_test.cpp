// The select scene against a login server on 127.0.0.1: the list request, the character list in its
// good and lying forms, the stored last character, and the answers routed to the windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "data/CTableMgr.h"
#include "net/CNetClient.h"
#include "platform/ByteWriter.h"
#include "platform/MessagePump.h"
#include "platform/Registry.h"
#include "platform/RegistryAccess.h"
#include "platform/Window.h"
#include "scenes/CSelectScene.h"
#include "support/MessageBoxes.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/samplebase/SampleCodePage.h"
#include "tools/sampledata/SampleTables.h"

namespace {

// Four different bytes, so that a wrong byte order shows in the request's hex dump.
constexpr uint32_t kTicket = 0x11223344;
// How long either side waits for the other at most: the server runs on its own thread, which a
// loaded machine may hold back for a long while.
constexpr int kWaitMs = 120000;
constexpr uint16_t kGamePort = 0x2345;
constexpr uint16_t kPotionId = 9;   // the sample potion: maximum life +50

using Entries = std::vector<LoginResponder::Entry>;
using Payload = std::vector<uint8_t>;

// GCC 12 at -O2 reports the type's two bytes as overrun when the body is appended (its bug 107852,
// inside std::vector::insert); the sizes here are exact.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// Builds a payload as the client queues it: the type in two bytes, low byte first, then the body.
// An empty body gives just the type.
Payload Packet(uint16_t type, const Payload& body) {
    Payload p = {uint8_t(type), uint8_t(type >> 8)};
    p.insert(p.end(), body.begin(), body.end());
    return p;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Body offsets used below count from the start of this payload: two type bytes and one count byte
// come first, so the first entry starts at 3.
Payload List(const Entries& entries) { return Packet(0x0008, LoginResponder::ListBody(entries, kGamePort)); }

LoginResponder::Entry Character(uint16_t slot, const std::string& name, uint16_t map = 1) {
    LoginResponder::Entry e;
    e.slot = slot;
    e.map = map;
    e.record = LoginResponder::MakeRecord(1, 1, name, 20);
    return e;
}

// Works on its own copy of the list, which must hold at least one entry. The potion's id goes in
// at 3 + 22 + 148 + 24 = 197, low byte first.
Payload WithPotion(Payload list) {
    // Equipment slot 1 of the first entry's record (record at entry offset 22, equipment at 148).
    const size_t at = 3 + 22 + 148 + 24;
    list[at] = uint8_t(kPotionId);
    list[at + 1] = 0;
    return list;
}

// Overwrites four bytes from offset 101, lowest first; INT32_MAX becomes FF FF FF 7F. The value is
// made unsigned before it is shifted.
Payload WithHpMax(Payload list, int32_t hpMax) {
    const size_t at = 3 + 22 + 76;   // the first entry's record, its maximum life
    for (int i = 0; i < 4; ++i) list[at + size_t(i)] = uint8_t(uint32_t(hpMax) >> (8 * i));
    return list;
}

Payload WithKind(Payload list, uint8_t kind) {
    list[3 + 22] = kind;   // the first entry's record starts with its kind
    return list;
}

// The array type admits only a literal of exactly 16 characters plus its terminator. Just the 16
// are copied, so the address field is full and has no end of its own.
Payload WithAddress(Payload list, const char (&sixteen)[17]) {
    std::memcpy(list.data() + 3 + 4, sixteen, 16);
    return list;
}

// Shortens the payload from its end while the count byte stays as it was, so the list claims more
// than it carries. The cut must not exceed the payload's size, since the subtraction is unsigned.
Payload Cut(Payload p, size_t bytes) {
    p.resize(p.size() - bytes);
    return p;
}

std::string Name(const CharacterRecord& r) { return r.Name(); }

// The last started character as the registry keeps it, position and name; the cases below show
// that both must fit a listed character before it is selected.
struct Stored {
    uint32_t position;
    std::string name;
};

struct ListCase {
    const char* name;
    Payload list;                       // what the server answers to the list request; empty: the responder
    std::optional<Stored> stored;       // the last character started
    std::function<void(const CSelectScene&)> check;
};

// Found by GoogleTest through the argument's namespace, so a failure prints the case's name
// instead of the struct's raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// Holds a real socket server and the client's globals for one test. The scene is a local of each
// test body, so it is gone before TearDown closes the client and frees the tables that its
// previews point into.
class SelectExchange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TableMgr.LoadAll(SampleTableSource(MakeSampleTables())));
        // Port 0 lets the system choose a free port, which Exchange then asks for; tests running
        // at the same time do not collide.
        ASSERT_TRUE(server.Listen(0));
        platform::registry::SetFilePath(dir.HostPath("registry"));   // tests of this program run side by side
        // These globals outlive a test, so each one starts from the same ticket, slot and
        // sub-screen.
        LoginTicket = kTicket;
        SelectedSlot = 0;
        SelectSubScreen = 0;
        responder.SetEntries(LoginResponder::SampleCharacters());
    }
    void TearDown() override {
        NetClient.Close();
        TableMgr.FreeAll();
        platform::registry::SetFilePath("");
        SelectedSlot = 0;
    }

    // Must run before the scene starts. The name is written with its terminator, hence size + 1: a
    // name of 16 bytes takes 17.
    static void Store(const std::optional<Stored>& s) {
        if (!s) return;   // nothing stored: the first start on this machine
        const Stored& v = *s;
        ASSERT_TRUE(
            platform::registryaccess::RegWriteUserValue(kPlayerDataKey, "LastPlayerPos", REG_DWORD, &v.position, 4));
        ASSERT_TRUE(platform::registryaccess::RegWriteUserValue(kPlayerDataKey, "LastPlayerName", REG_SZ,
                                                                v.name.c_str(), uint32_t(v.name.size() + 1)));
    }

    // Runs the scene's start against the server: the list request is answered with `list` (or by the
    // responder), then `replies` are sent, then every request the client sends is answered by the
    // responder. Returns once `expected` packets are queued at the client.
    void Exchange(CSelectScene& scene, const Payload& list, const std::vector<Payload>& replies,
                  const std::vector<Payload>& requests, size_t expected) {
        // Shared by both threads: the server keeps its connection going until the client has
        // finished counting.
        std::atomic<bool> done{false};
        std::thread serverSide([&] {
            ASSERT_TRUE(server.Accept(kWaitMs));
            LoopbackServer::Frame f;
            ASSERT_TRUE(server.ReadFrame(f, kWaitMs));
            // Kept for the test to read after Exchange returns; joining the thread makes this
            // write visible there.
            listRequest = f.payload;
            // Empty means no payload at all. A list without characters still has its type and
            // count bytes, so it is sent as it stands and does not fall to the responder.
            if (!list.empty()) server.SendPayload(list);
            else for (const auto& a : responder.Answer(f.payload)) server.SendPayload(a);
            for (const auto& r : replies) server.SendPayload(r);
            // The count is tested before the read, so a run without requests does not wait for a
            // frame that will never come.
            for (size_t i = 0; i < requests.size() && server.ReadFrame(f, kWaitMs); ++i)
                for (const auto& a : responder.Answer(f.payload)) server.SendPayload(a);
            while (!done) server.ReadFrame(f, 20);
        });
        ASSERT_EQ(NetClient.Connect(nullptr, "127.0.0.1", server.Port()), 1);
        // The scene has to start before the requests below go out, because the server takes the
        // first frame it reads for the list request.
        scene.Init();
        for (const auto& r : requests) NetClient.Send(r.data(), r.size());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        // The test pumps the messages itself in place of the window. It only collects packets and
        // leaves them queued, so a test can set up state before ProcessPackets handles them.
        while (NetClient.PacketCount() < expected && std::chrono::steady_clock::now() < deadline) {
            platform::messagequeue::Message m;
            // The low 16 bits of lParam carry the socket event; messages other than a read event
            // are taken off the queue and ignored.
            while (platform::messagepump::PeekMessage(m))
                if (m.message == kSocketMessage && (m.lParam & 0xFFFF) == platform::net::FD_READ) NetClient.OnReadable();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Set before the join, or the server thread would go on reading for ever; its 20 ms reads
        // let it notice soon.
        done = true;
        serverSide.join();
        // The exact count catches a timeout, which leaves too few packets, as well as an answer
        // too many.
        EXPECT_EQ(NetClient.PacketCount(), expected);
    }

    MessageBoxes boxes;   // the scene's art is not in this folder
    ScratchDir dir;
    LoopbackServer server;
    LoginResponder responder{"", kGamePort};
    Payload listRequest;
};

// WithParamInterface adds the parameter alone, since SelectExchange is already a Test;
// TestWithParam would bring in that base a second time.
class SelectList : public SelectExchange, public ::testing::WithParamInterface<ListCase> {};

// Exactly one packet, the list, is queued and then processed; it must leave the queue even when it
// is refused.
TEST_P(SelectList, FillsTheSlotsFromTheList) {
    Store(GetParam().stored);
    CSelectScene scene;
    Exchange(scene, GetParam().list, {}, {}, 1);
    scene.ProcessPackets();
    EXPECT_EQ(NetClient.PacketCount(), 0u);
    GetParam().check(scene);
}

// Tells an accepted list from a refused one, which the slots cannot do when the list is empty.
bool Listed(const CSelectScene& s) { return s.selectWindow.openId == CCharSelectMenu::kListArrived; }

// Takes slot indices from 0, while a filled slot stores its index plus 1 and an empty one 0: {0,
// 2} expects the numbers 1, 0, 3. A preview must exist for just the filled slots.
void ExpectSlots(const CSelectScene& s, std::vector<int> occupied) {
    for (int i = 0; i < 3; ++i) {
        const bool want = std::find(occupied.begin(), occupied.end(), i) != occupied.end();
        EXPECT_EQ(s.slots[i].slotNumber, want ? i + 1 : 0) << "slot " << i;
        EXPECT_EQ(s.previews[i] != nullptr, want) << "slot " << i;
    }
}

// What a refusal leaves: the window not opened, and no slot filled from the good entries that came
// before the fault.
void ExpectNothing(const CSelectScene& s) {
    EXPECT_FALSE(Listed(s));
    ExpectSlots(s, {});
    EXPECT_EQ(SelectedSlot, 0);
}

// Each slot number lies in 0..2, so no entry is out of range by itself; the list has one entry
// more than there are slots.
const Entries kFour = {Character(0, "One"), Character(1, "Two"), Character(2, "Three"), Character(1, "Four")};

INSTANTIATE_TEST_SUITE_P(
    Table, SelectList,
    ::testing::Values(
        ListCase{"sample slots 0 and 2 leave slot 1 empty and without preview", {}, std::nullopt,
                 [](const CSelectScene& s) {
                     // The previews stand on a circle of radius 700 at steps of 120 degrees. Slot
                     // 2 is at 240: x = -700 x sin 240 = 606.2 and z = -700 x cos 240 = 350, while
                     // slot 0 is in front at z = -700.
                     EXPECT_TRUE(Listed(s));
                     ExpectSlots(s, {0, 2});
                     EXPECT_STREQ(s.slots[2].serverAddress, "127.0.0.1");
                     EXPECT_EQ(s.slots[2].port, kGamePort);
                     EXPECT_EQ(s.slots[2].map, 2);
                     EXPECT_EQ(Name(s.slots[2].record), InSampleCodePage(LoginResponder::kSecondSampleName));
                     EXPECT_EQ(SelectedSlot, 0);
                     EXPECT_FLOAT_EQ(s.stageAngle, 0.0f);
                     // Slot 0 stands in front in its front pose, slot 2 idles; both on the circle.
                     const CharRecord* kind = TableMgr.GetChar(0);
                     EXPECT_EQ(s.previews[0]->motion, kind->Motion(0, 32));
                     EXPECT_EQ(s.previews[2]->motion, TableMgr.GetChar(4)->Motion(0, 1));
                     EXPECT_NEAR(s.previews[0]->position[2], -700.0f, 0.01f);
                     EXPECT_NEAR(s.previews[2]->position[0], 606.2f, 0.1f);
                     EXPECT_NEAR(s.previews[2]->position[2], 350.0f, 0.1f);
                 }},
        ListCase{"stored position 2 with its character's name selects slot 2 and turns it to the front", {},
                 Stored{2, InSampleCodePage(LoginResponder::kSecondSampleName)},
                 [](const CSelectScene& s) {
                     EXPECT_EQ(SelectedSlot, 2);
                     // Two steps of 120 degrees, in radians about 4.1888; the front pose moves to
                     // slot 2 along with the selection, and slot 0 goes idle.
                     EXPECT_NEAR(s.stageAngle, 240.0f * 0.017453292f, 1e-4f);
                     EXPECT_EQ(s.previews[2]->motion, TableMgr.GetChar(4)->Motion(0, 32));
                     EXPECT_EQ(s.previews[0]->motion, TableMgr.GetChar(0)->Motion(0, 1));
                 }},
        ListCase{"stored position 2 with a different name selects nothing new", {}, Stored{2, InSampleCodePage(LoginResponder::kFirstSampleName)},
                 [](const CSelectScene&) { EXPECT_EQ(SelectedSlot, 0); }},
        ListCase{"a stored name of 16 bytes matches nothing, not even its first 14",
                 List({Character(0, "One"), Character(1, "ABCDEFGHIJKLMN")}), Stored{1, "ABCDEFGHIJKLMNOP"},
                 [](const CSelectScene& s) {
                     // Slot 1 is filled with a name equal to the stored one's first 14 bytes, so a
                     // comparison that stopped at 14 would select it.
                     ExpectSlots(s, {0, 1});
                     EXPECT_EQ(SelectedSlot, 0);
                 }},
        ListCase{"a stored position past 2 selects nothing", List({Character(0, "One")}), Stored{3, "One"},
                 [](const CSelectScene&) { EXPECT_EQ(SelectedSlot, 0); }},
        ListCase{"an empty list still enables the stage", List({}), std::nullopt,
                 [](const CSelectScene& s) {
                     // A list of no entries is a valid answer, unlike a malformed one: the window
                     // opens although no slot is filled.
                     EXPECT_TRUE(Listed(s));
                     ExpectSlots(s, {});
                 }},
        ListCase{"four entries are refused whole", List(kFour), std::nullopt, ExpectNothing},
        ListCase{"a body one byte short is refused whole", Cut(List(LoginResponder::SampleCharacters()), 1),
                 std::nullopt, ExpectNothing},
        ListCase{"a count byte alone with entries missing is refused", Cut(List({Character(0, "One")}), 2022),
                 std::nullopt, ExpectNothing},
        ListCase{"no count byte at all is refused", Packet(0x0008, {}), std::nullopt, ExpectNothing},
        ListCase{"an entry for slot 3 is skipped, the others kept", List({Character(0, "One"), Character(3, "Ghost")}),
                 std::nullopt,
                 [](const CSelectScene& s) {
                     // A bad slot number costs only its own entry, whereas a wrong length or count
                     // refuses the whole list.
                     EXPECT_TRUE(Listed(s));
                     ExpectSlots(s, {0});
                 }},
        ListCase{"an entry on map 5 is skipped", List({Character(0, "One", 5), Character(1, "Two", 4)}), std::nullopt,
                 [](const CSelectScene& s) { ExpectSlots(s, {1}); }},
        ListCase{"an entry on map 0 is skipped", List({Character(2, "Two", 0)}), std::nullopt,
                 [](const CSelectScene& s) { ExpectSlots(s, {}); }},
        ListCase{"an address of 16 bytes without an end is cut to 15 and ended",
                 WithAddress(List({Character(0, "One")}), "1234567890123456"), std::nullopt,
                 [](const CSelectScene& s) { EXPECT_STREQ(s.slots[0].serverAddress, "123456789012345"); }},
        ListCase{"a kind outside 1..6 gets a preview without a model or motion", WithKind(List({Character(0, "Odd")}), 9),
                 std::nullopt,
                 [](const CSelectScene& s) {
                     // The character keeps its slot even though no record exists for kind 9, so
                     // code that uses a preview has to expect a null charRecord.
                     ExpectSlots(s, {0});
                     EXPECT_EQ(s.previews[0]->charRecord, nullptr);
                     EXPECT_EQ(s.previews[0]->motion, 0);
                     EXPECT_TRUE(s.previews[0]->look.body.Materials().empty());
                 }},
        ListCase{"an equipped item's life bonus is added to the maximum", WithPotion(List({Character(0, "One")})),
                 std::nullopt,
                 [](const CSelectScene& s) {
                     // School 1: 18 + 2.5 x stat 3 (22), then the potion's 50.
                     EXPECT_EQ(s.slots[0].record.hpMax, 18 + 55 + 50);
                 }},
        ListCase{"a listed maximum life at the top of its range is derived anew before the bonus, no overflow",
                 WithPotion(WithHpMax(List({Character(0, "One")}), INT32_MAX)), std::nullopt,
                 [](const CSelectScene& s) { EXPECT_EQ(s.slots[0].record.hpMax, 18 + 55 + 50); }}),
    [](const auto& info) { return RowName(info.param.name); });

TEST_F(SelectExchange, ListRequestIsTheTypeAndTheTicket) {
    Store(std::nullopt);
    CSelectScene scene;
    Exchange(scene, {}, {}, {}, 1);
    // Type 0x0008 and then ticket 0x11223344, both low byte first, with nothing after them.
    EXPECT_EQ(LoopbackServer::ToHex(listRequest.data(), listRequest.size()), "08 00 44 33 22 11");
}

// A second list (the server may send one again) replaces each listed slot's preview.
TEST_F(SelectExchange, SecondListReplacesThePreviews) {
    Store(std::nullopt);
    CSelectScene scene;
    // The first list comes from the responder and the second follows it at once, so both are
    // queued and one ProcessPackets call handles them in order.
    Exchange(scene, {}, {List({Character(0, "Other")})}, {}, 2);
    scene.ProcessPackets();
    ASSERT_NE(scene.previews[0], nullptr);
    // The preview carries a record of its own, so it is checked apart from the slot's; either
    // could be left at the first list's name.
    EXPECT_EQ(Name(scene.previews[0]->record), "Other");
    EXPECT_EQ(Name(scene.slots[0].record), "Other");
}

// A case feeds the scene either with ready-made replies, which can be malformed, or with requests
// that the responder answers as it would in use.
struct AnswerCase {
    const char* name;
    std::vector<Payload> replies;     // sent by the server after the list
    std::vector<Payload> requests;    // sent by the client and answered by the responder
    std::function<void(const CSelectScene&)> check;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SelectAnswers : public SelectExchange, public ::testing::WithParamInterface<AnswerCase> {};

// The expected count is the list, one packet for each reply and one answer for each request. The
// list is handled first, so the slots are already filled when the answers arrive.
TEST_P(SelectAnswers, ReachTheWindows) {
    Store(std::nullopt);
    CSelectScene scene;
    Exchange(scene, {}, GetParam().replies, GetParam().requests,
             1 + GetParam().replies.size() + GetParam().requests.size());
    // Set by hand because the requests did not go through the windows. A flag that drops to 0
    // shows the answer was handled, and one still at 1 shows it was dropped.
    scene.createWindow.requestPending = 1;
    scene.selectWindow.requestPending = 1;
    scene.selectWindow.deleteCheckBox.requestPending = 1;
    scene.ProcessPackets();
    GetParam().check(scene);
}

// Builds the whole payload, type included, so it must not go through Packet as well: 2 + 4 + 14 =
// 20 bytes.
Payload DeleteCheck(const std::string& text) {
    ByteWriter w;
    w.U16(0x0010);
    w.U32(kTicket);
    w.FixedString(text, 14);
    return w.Data();
}

// Body of the given size with its first bytes set and the rest zero. The list of first bytes must
// not be longer than the body, as the copy does not check.
Payload Zeros(uint16_t type, size_t body, std::initializer_list<uint8_t> first) {
    Payload b(body, 0);
    std::copy(first.begin(), first.end(), b.begin());
    return Packet(type, b);
}

constexpr uint8_t kNotShown = CMsgBoxBase::kNotShown;

// Bodies here are counted without the type. The sizes sit on both sides of each limit, so that a
// short answer is seen to be dropped and one of full length to be handled.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectAnswers,
    ::testing::Values(
        AnswerCase{"creation answer of 17 bytes is the refusal form: reason 3 shows message 2",
                   {Zeros(0x000C, 17, {0, 3})}, {},
                   [](const CSelectScene& s) {
                       // Byte 0 is the status and byte 1 the reason. At 17 bytes the body is one
                       // short of an address of 16 and a port of 2, so it is read as a refusal.
                       EXPECT_EQ(s.createWindow.requestPending, 0u);
                       EXPECT_EQ(s.createWindow.messageDialog.kind, 2);
                       EXPECT_STREQ(s.slots[0].serverAddress, "127.0.0.1");   // not read as an address
                   }},
        AnswerCase{"refusal for another reason shows message 4", {Zeros(0x000C, 2, {0, 9})}, {},
                   [](const CSelectScene& s) { EXPECT_EQ(s.createWindow.messageDialog.kind, 4); }},
        AnswerCase{"refusal with a status other than 0 does nothing", {Zeros(0x000C, 17, {1, 3})}, {},
                   [](const CSelectScene& s) {
                       // The request stays pending, since this answer neither refuses nor creates
                       // anything.
                       EXPECT_EQ(s.createWindow.requestPending, 1u);
                       EXPECT_EQ(s.createWindow.messageDialog.kind, kNotShown);
                   }},
        AnswerCase{"refusal of one byte is not read past its end", {Zeros(0x000C, 1, {0})}, {},
                   [](const CSelectScene& s) {
                       // Status 0 alone would pass for a refusal, but there is no reason byte to
                       // choose a message by, so the answer is ignored.
                       EXPECT_EQ(s.createWindow.requestPending, 1u);
                       EXPECT_EQ(s.createWindow.messageDialog.kind, kNotShown);
                   }},
        AnswerCase{"creation answer of 18 bytes goes to the creation window", {Zeros(0x000C, 18, {'1'})}, {},
                   [](const CSelectScene& s) {
                       // At 18 bytes the same type is read as address and port: '1' followed by
                       // zeros gives the address "1", and the last two bytes the port 0. It
                       // replaces the address the list had put in slot 0.
                       EXPECT_STREQ(s.slots[0].serverAddress, "1");
                       EXPECT_EQ(s.slots[0].port, 0);
                       EXPECT_EQ(s.createWindow.requestPending, 0u);
                       EXPECT_EQ(s.createWindow.messageDialog.kind, kNotShown);
                   }},
        AnswerCase{"the responder's check word opens the delete question", {}, {DeleteCheck(LoginResponder::kCheckWord)},
                   [](const CSelectScene& s) {
                       // The word was right, so the question opens and no message box does; the
                       // wrong word below gives the reverse.
                       EXPECT_EQ(s.selectWindow.deleteCheckBox.requestPending, 0u);
                       EXPECT_EQ(s.selectWindow.confirmDialog.kind, 3);
                       EXPECT_EQ(s.selectWindow.messageDialog.kind, kNotShown);
                   }},
        AnswerCase{"a wrong check word shows message 7", {}, {DeleteCheck("wrong")},
                   [](const CSelectScene& s) {
                       EXPECT_EQ(s.selectWindow.messageDialog.kind, 7);
                       EXPECT_EQ(s.selectWindow.confirmDialog.kind, CMsgBoxBase::kNotShown);
                   }},
        AnswerCase{"delete-check result 2 shows message 4", {Zeros(0x0010, 1, {2})}, {},
                   [](const CSelectScene& s) { EXPECT_EQ(s.selectWindow.messageDialog.kind, 4); }},
        AnswerCase{"an empty delete-check answer is dropped unread", {Packet(0x0010, {})}, {},
                   [](const CSelectScene& s) {
                       // Without a result byte there is nothing to act on, so even the pending
                       // flag is left alone.
                       EXPECT_EQ(s.selectWindow.deleteCheckBox.requestPending, 1u);
                       EXPECT_EQ(s.selectWindow.messageDialog.kind, kNotShown);
                   }},
        AnswerCase{"a name-check answer goes to the creation window", {Zeros(0x000B, 2, {1})}, {},
                   [](const CSelectScene& s) {
                       // Both bytes have to be there for the answer to count: with two the window
                       // moves on and shows message 1, with one it does not react.
                       EXPECT_EQ(s.createWindow.openId, CCharCreateMenu::kNameEntered);
                       EXPECT_EQ(s.createWindow.messageDialog.kind, 1);
                   }},
        AnswerCase{"a name-check answer of one byte is dropped", {Zeros(0x000B, 1, {0})}, {},
                   [](const CSelectScene& s) {
                       EXPECT_EQ(s.createWindow.requestPending, 1u);
                       EXPECT_EQ(s.createWindow.messageDialog.kind, kNotShown);
                   }},
        AnswerCase{"a deletion answer reaches the select window", {Zeros(0x000F, 2, {1})}, {},
                   [](const CSelectScene& s) { EXPECT_EQ(s.selectWindow.requestPending, 0u); }},
        AnswerCase{"a deletion answer of one byte is dropped", {Zeros(0x000F, 1, {1})}, {},
                   [](const CSelectScene& s) { EXPECT_EQ(s.selectWindow.requestPending, 1u); }},
        AnswerCase{"other types are dropped and the queue still empties", {Zeros(0x3FD, 4, {1}), Zeros(0x0001, 0, {})},
                   {},
                   [](const CSelectScene&) { EXPECT_EQ(NetClient.PacketCount(), 0u); }}),
    [](const auto& info) { return RowName(info.param.name); });

}  // namespace
