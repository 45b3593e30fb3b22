// The loopback server's login side: what it answers and what it keeps in the account file.
#include "tools/loopback/LoginResponder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/samplebase/SampleCodePage.h"

namespace {

// The creation answer in the table below spells this port out low byte first: 4321 is 0x10E1, so
// E1 10. A new number here needs a new row there.
constexpr uint16_t kGamePort = 4321;
// The sample account's characters in slots 0 and 2. Requests carry names as code-page bytes, so
// they are converted before use.
const std::string kHwarang = InSampleCodePage(LoginResponder::kFirstSampleName),
                  kSeolhwa = InSampleCodePage(LoginResponder::kSecondSampleName);

// Lays out a request by its type. The name check 0x0B holds the text alone, 2 + 14 = 16 bytes;
// deletion 0x0F puts a 32-bit number and the slot before it, 2 + 4 + 2 + 14 = 22; the delete check
// 0x10 has no slot, so 20; creation 0x0C adds a 16-bit 1 and, after the text, a character record.
// The slot argument is ignored for 0x0B and 0x10.
std::vector<uint8_t> Request(uint16_t type, int16_t slot, const std::string& text, size_t size) {
    ByteWriter w;
    w.U16(type);
    if (type == 0x000B) {
        w.FixedString(text, 14);
    } else {
        w.U32(7);   // ticket
        if (type != 0x0010) w.I16(slot);
        if (type == 0x000C) w.U16(1);
        w.FixedString(text, 14);
        if (type == 0x000C) {
            LoginResponder::MakeRecord(1, 1, text, 1).Serialize(w);
        }
    }
    // A cut keeps the front intact: 300 bytes of a creation hold the 24 up to the end of the name
    // and part of the record, and 9 bytes of a delete check hold only 3 of the 14 text bytes.
    w.Data().resize(size, 0);   // padded to the request's size, or cut short
    return w.Data();
}

std::string Hex(const std::vector<uint8_t>& b) { return LoopbackServer::ToHex(b.data(), b.size()); }

struct AnswerCase {
    const char* name;
    std::vector<uint8_t> request;
    std::string answer;   // hex of the one answer; empty for none
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class LoginAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(LoginAnswers, AnswerTheSampleAccount) {
    // Each case has its own directory and responder, so a row that creates or deletes a character
    // cannot change the account another row sees.
    ScratchDir dir;
    LoginResponder responder(dir.HostPath(LoginResponder::kAccountFile), kGamePort);
    ASSERT_TRUE(responder.Load());
    auto answers = responder.Answer(GetParam().request);
    // No answer becomes an empty string, which lets the rows that expect silence share the
    // comparison without indexing an empty list.
    std::string got = answers.empty() ? "" : Hex(answers[0]);
    EXPECT_EQ(got, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginAnswers,
    ::testing::Values(
        AnswerCase{"name of an account character is taken, reason 3", Request(0x0B, 0, kSeolhwa, 16), "0B 00 00 03"},
        AnswerCase{"a new name is free", Request(0x0B, 0, "Newcomer", 16), "0B 00 01 00"},
        AnswerCase{"creation in a taken slot is the short form, reason 4", Request(0x0C, 2, "Newcomer", 2026),
                   "0C 00 00 04"},
        AnswerCase{"creation with a slot past 2 is refused", Request(0x0C, 3, "Newcomer", 2026), "0C 00 00 04"},
        AnswerCase{"a cut creation request is refused, not read past its end", Request(0x0C, 1, "Newcomer", 300),
                   "0C 00 00 00"},
        AnswerCase{"creation in the free slot names the game side",
                   Request(0x0C, 1, "Newcomer", 2026),
                   "0C 00 31 32 37 2E 30 2E 30 2E 31 00 00 00 00 00 00 00 E1 10"},
        AnswerCase{"deleting a character answers 1", Request(0x0F, 2, kSeolhwa, 22), "0F 00 01 00"},
        AnswerCase{"deleting an empty slot answers 0", Request(0x0F, 1, "", 22), "0F 00 00 00"},
        AnswerCase{"the check word passes the delete check", Request(0x10, 0, LoginResponder::kCheckWord, 20),
                   "10 00 00"},
        AnswerCase{"another text fails it", Request(0x10, 0, "nope", 20), "10 00 01"},
        AnswerCase{"a cut delete check fails it", Request(0x10, 0, LoginResponder::kCheckWord, 9), "10 00 01"},
        AnswerCase{"other types get no answer", {0x34, 0x12, 0x00}, ""}),
    [](const auto& info) { return RowName(info.param.name); });

// The delete check's word, in the 14 bytes of the request's text field as the client sends them.
std::vector<uint8_t> DeleteCheck(const std::string& field) { return Request(0x10, 0, field, 20); }
// Two bytes a syllable: substr(0, 2) is the first syllable alone, and three copies plus one more
// syllable make 14 bytes, which fill the field and leave no room for a terminating zero.
const std::string kSakje = "\xBB\xE8\xC1\xA6";   // 삭제 in CP949
// Here 0 is the yes and 1 the no, the reverse of the name check and deletion answers.
constexpr const char* kPasses = "10 00 00";
constexpr const char* kFails = "10 00 01";

INSTANTIATE_TEST_SUITE_P(
    DeleteCheckWords, LoginAnswers,
    ::testing::Values(
        AnswerCase{"the Latin word passes", DeleteCheck("delete"), kPasses},
        AnswerCase{"the Korean word in CP949 passes", DeleteCheck(kSakje), kPasses},
        AnswerCase{"the Korean word in UTF-8 is not the client's bytes", DeleteCheck("삭제"), kFails},
        AnswerCase{"half the Korean word fails", DeleteCheck(kSakje.substr(0, 2)), kFails},
        AnswerCase{"a Korean word that begins with it fails", DeleteCheck(kSakje + "\xC7\xCF\xB1\xE2"), kFails},
        AnswerCase{"the Latin word in capitals fails", DeleteCheck("DELETE"), kFails},
        AnswerCase{"a word that begins with it and fills the field fails", DeleteCheck("deletedeletede"), kFails},
        AnswerCase{"the Korean word over the whole field fails", DeleteCheck(kSakje + kSakje + kSakje + "\xBB\xE8"),
                   kFails},
        AnswerCase{"an empty field fails", DeleteCheck(""), kFails}),
    [](const auto& info) { return RowName(info.param.name); });

// The list names slots 0 and 2 of the sample account, each at the game port, with 2022-byte entries.
TEST(LoginResponder, SampleListNamesTwoSlotsAtTheGamePort) {
    ScratchDir dir;
    LoginResponder responder(dir.HostPath(LoginResponder::kAccountFile), kGamePort);
    ASSERT_TRUE(responder.Load());
    auto answers = responder.Answer({0x08, 0x00, 1, 0, 0, 0});
    ASSERT_EQ(answers.size(), 1u);
    const auto& list = answers[0];
    // Two bytes of type and one of count come before the entries: 3 + 2 * 2022 = 4047 bytes.
    ASSERT_EQ(list.size(), 3u + 2 * LoginResponder::kEntrySize);
    ByteReader in(list.data(), list.size());
    EXPECT_EQ(in.U16(), 0x0008);
    EXPECT_EQ(in.U8(), 2);
    int levels30 = 0;
    for (uint16_t want : {0, 2}) {
        // The entry gets a reader of its own, so the Seek below counts from the entry's start and
        // not from the list's.
        ByteReader e(in.View(LoginResponder::kEntrySize));
        EXPECT_EQ(e.U16(), want);
        uint16_t map = e.U16();
        EXPECT_TRUE(map >= 1 && map <= 4);
        EXPECT_EQ(e.FixedString(16), "127.0.0.1");
        EXPECT_EQ(e.U16(), kGamePort);
        uint8_t kind = e.U8(), bodyType = e.U8(), school = e.U8();
        EXPECT_EQ(bodyType, want == 0 ? 1 : 2);
        // Body type 1 leaves the kind equal to the school and body type 2 adds 3: school 1 with
        // body type 2 is kind 4.
        EXPECT_EQ(kind, 3 * (bodyType - 1) + school);
        // Slot, map, address and port take 2 + 2 + 16 + 2 = 22 bytes; the character record
        // follows, and its byte 47 is the one compared with 30.
        e.Seek(22 + 47);
        levels30 += e.U8() >= 30;
    }
    EXPECT_EQ(levels30, 1);
}

// What a session creates or deletes is still there when the server starts again.
TEST(LoginResponder, AccountFileKeepsCreationAndDeletion) {
    ScratchDir dir;
    const std::string path = dir.HostPath(LoginResponder::kAccountFile);
    {
        // The first responder is gone before the second loads, so the file alone can carry the
        // changes over.
        LoginResponder first(path, kGamePort);
        ASSERT_TRUE(first.Load());
        first.Answer(Request(0x0C, 1, "Newcomer", 2026));
        // One character added and one removed leave the count at two, as in the sample, so the
        // slots 1 and 2 checked below are what shows the change.
        first.Answer(Request(0x0F, 0, kHwarang, 22));
    }
    LoginResponder second(path, kGamePort + 1);
    ASSERT_TRUE(second.Load());
    ASSERT_EQ(second.Entries().size(), 2u);
    EXPECT_EQ(second.Entries()[0].slot, 1);
    EXPECT_EQ(second.Entries()[1].slot, 2);
    EXPECT_EQ(second.Answer(Request(0x0B, 0, "Newcomer", 16))[0], (std::vector<uint8_t>{0x0B, 0, 0, 3}));
}

// Where the account file cannot be written, creating and deleting answer no and change nothing,
// rather than answer yes for a change the next start would not see.
TEST(LoginResponder, AChangeTheAccountFileDoesNotTakeIsRefused) {
    ScratchDir dir;
    LoginResponder responder(dir.HostPath("missing-folder/" + std::string(LoginResponder::kAccountFile)), kGamePort);
    EXPECT_FALSE(responder.Load());
    // Load reports the failure but still fills the account in memory, so the server can list
    // characters without a file.
    ASSERT_EQ(responder.Entries().size(), 2u);
    // The same request succeeds in the table above, and the reason here is 0 rather than the 4 of
    // a taken slot: only the failed write refuses it.
    EXPECT_EQ(Hex(responder.Answer(Request(0x0C, 1, "Newcomer", 2026))[0]), "0C 00 00 00");
    EXPECT_EQ(Hex(responder.Answer(Request(0x0F, 0, kHwarang, 22))[0]), "0F 00 00 00");
    EXPECT_EQ(responder.Entries().size(), 2u);
}

// A damaged account file is replaced by the sample account rather than half read.
TEST(LoginResponder, DamagedAccountFileStartsAgainFromTheSample) {
    ScratchDir dir;
    // The file must be there before Load, which then returns true: falling back to the sample
    // counts as success.
    dir.Write(LoginResponder::kAccountFile, std::vector<uint8_t>{3, 0, 0, 1});
    LoginResponder responder(dir.HostPath(LoginResponder::kAccountFile), kGamePort);
    ASSERT_TRUE(responder.Load());
    EXPECT_EQ(responder.Entries().size(), 2u);
}

}  // namespace

namespace {

// The server as the client meets it: the login side answers every connection in turn (the client
// reconnects after each return from the world), and the game side takes its own connection.
TEST(LoginResponder, ServesEveryReconnectAndTheGameSide) {
    ScratchDir dir;
    std::vector<std::string> gameLog;   // outlives the servers, which log their last close
    // The server thread appends to gameLog while this thread polls it. Like the log, the mutex is
    // declared before the servers so that it is destroyed after them.
    std::mutex logLock;
    LoopbackServer login, game;
    // Port 0 lets the system pick a free port, so Port() can be read only after Listen, and the
    // responder, which hands out the game port, is built after both.
    ASSERT_TRUE(login.Listen(0));
    ASSERT_TRUE(game.Listen(0));
    game.SetLog([&](const std::string& line) {
        std::lock_guard<std::mutex> hold(logLock);
        gameLog.push_back(line);
    });
    LoginResponder responder(dir.HostPath(LoginResponder::kAccountFile), game.Port());
    ASSERT_TRUE(responder.Load());
    std::atomic<bool> stop{false};
    std::thread serverSide([&] { responder.Serve(login, game, stop); });

    // Sends one list request and waits up to 600 * 5 ms = 3 seconds for the packet. Socket events
    // reach the client as messages and no window loop runs here, so the queue is drained by hand
    // and FD_READ passed on.
    auto listOnce = [&](CNetClient& client) {
        const uint8_t request[6] = {0x08, 0x00, 1, 0, 0, 0};
        client.Send(request, sizeof request);
        for (int i = 0; i < 600 && client.PacketCount() == 0; ++i) {
            platform::messagequeue::Message m;
            while (platform::messagepump::PeekMessage(m))
                if (m.message == kSocketMessage && (m.lParam & 0xFFFF) == platform::net::FD_READ) client.OnReadable();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return client.PacketCount() == 1 && client.FrontPacket()->Length() == 3 + 2 * LoginResponder::kEntrySize;
    };
    CNetClient client;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", login.Port()), 1) << round;
        EXPECT_TRUE(listOnce(client)) << "round " << round;
    }
    ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", game.Port()), 1);
    // Waits at most a second for the log line. The inner block releases the lock before the sleep,
    // or the server thread could not write in the meantime.
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard<std::mutex> hold(logLock);
            if (!gameLog.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.Close();
    // The flag goes up before the join, since Serve runs until it sees it. After the join no other
    // thread touches gameLog, so it is read without the lock.
    stop = true;
    serverSide.join();
    ASSERT_FALSE(gameLog.empty());
    EXPECT_EQ(gameLog[0], "accepted");
}

}  // namespace
