/*
 * Checks how CNetClient cuts a byte stream into packets, how CRingBuffer searches, wraps and
 * grows, and how a connection behaves against a loopback server. The cutting tests hand bytes
 * straight to ReceiveBytesForTests, so the read boundaries are exactly the ones a case spells out.
 * The LoopbackConnection tests run the server on a second thread while the test thread pumps
 * messages and calls OnReadable for read notices. Cut packets wait in the client's queue, where
 * tests look at them with FrontPacket and release them with PopPacket. A server script that
 * expects an answer needs the pump to run before its thread is joined.
 */
#include "net/CNetClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "support/RowName.h"
#include "tools/loopback/LoopbackServer.h"

namespace {

// Text that does not parse is recorded as a failure, but the test goes on with whatever bytes came
// back. EXPECT is used because ASSERT cannot return from a function with a result.
std::vector<uint8_t> Hex(const std::string& text) {
    bool ok = false;
    auto bytes = LoopbackServer::ParseHex(text, &ok);
    EXPECT_TRUE(ok) << text;
    return bytes;
}

// GCC 12 at -O2 reports the header's four bytes as overrun when the payload is appended (its bug
// 107852, inside std::vector::insert); the sizes here are exact.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// Wraps a payload as it travels: start mark EF 03, a 16-bit length, the payload, end mark ED 03.
// The payload starts with the two-byte type, so "0000" becomes EF03 0800 0000 ED03.
std::vector<uint8_t> Frame(const std::string& payloadHex) {
    auto payload = Hex(payloadHex);
    // The length field counts the whole frame, so the six extra bytes are the two marks and the
    // field itself. A payload may therefore hold at most 65529 bytes.
    size_t total = payload.size() + 6;
    // Sized once: growing a four-byte vector trips a false array-bounds warning of GCC 12 at -O2.
    std::vector<uint8_t> f(total);
    f[0] = 0xEF;
    f[1] = 0x03;
    // Low byte first: a total of 300 (0x012C) is stored as 2C 01.
    f[2] = uint8_t(total);
    f[3] = uint8_t(total >> 8);
    std::copy(payload.begin(), payload.end(), f.begin() + 4);
    f[total - 2] = 0xED;
    f[total - 1] = 0x03;
    return f;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The bytes run from 0x41 to 0x47 and repeat, so garbage of any length contains no EF, ED or 03
// and cannot form part of a mark by accident.
std::vector<uint8_t> Garbage(size_t n) {
    std::vector<uint8_t> g(n);
    for (size_t i = 0; i < n; ++i) g[i] = uint8_t(0x41 + i % 7);
    return g;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The split of the input into reads is part of a case, since the same bytes may take another path
// when a mark or header is cut in two. An empty reply means that the client must send nothing.
struct CutCase {
    const char* name;
    std::vector<std::vector<uint8_t>> reads;   // each is one socket read
    std::vector<std::string> queued;           // payloads in hex, in order
    std::string reply;                         // what the client sent back
};

class FrameCutter : public ::testing::TestWithParam<CutCase> {};

TEST_P(FrameCutter, CutsFramesAsTheServerSendsThem) {
    const CutCase& c = GetParam();
    CNetClient client;
    std::vector<uint8_t> sent;
    // The sink gathers everything the client would send, so an answer to a probe can be compared
    // without a connection.
    client.SetOutgoingSink([&](const uint8_t* f, size_t n) { sent.insert(sent.end(), f, f + n); });
    for (const auto& r : c.reads) client.ReceiveBytesForTests(r.data(), r.size());
    std::vector<std::string> queued;
    while (client.PacketCount() > 0) {
        CNetPacket* p = client.FrontPacket();
        // The hex copy is made before PopPacket, because the packet is not to be used once it has
        // left the queue.
        queued.push_back(LoopbackServer::ToHex(p->Payload(), p->Length()));
        client.PopPacket();
    }
    std::vector<std::string> want;
    // The expected text goes through Hex and back through ToHex, so that spaces in a case do not
    // count as a difference.
    for (const auto& q : c.queued) want.push_back(LoopbackServer::ToHex(Hex(q).data(), Hex(q).size()));
    EXPECT_EQ(queued, want);
    EXPECT_EQ(LoopbackServer::ToHex(sent.data(), sent.size()), LoopbackServer::ToHex(Hex(c.reply).data(), Hex(c.reply).size()));
}

const std::vector<uint8_t> kTwoFrames = Cat({Frame("3930 0102"), Frame("3A30")});
// A named vector, because the split case builds its four reads from iterator pairs that must all
// point into the same object.
const std::vector<uint8_t> kSplit = Frame("1234 AABBCCDDEEFF");

// Broken lengths are those below 8, the smallest frame with a type: 0400 cannot hold its own
// marks, and 0600 holds them but no type. A length that is merely too long for the bytes at hand,
// such as 2000 (32) with 8 buffered, has to wait for more. Garbage is searched once more than 200
// bytes are buffered, so 150 bytes plus an 8-byte frame stay put, while 230 bytes are dropped up
// to the start mark that directly follows an end mark. The row texts pass through RowName because
// GoogleTest allows only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameCutter,
    ::testing::Values(
        CutCase{"probe is answered, not queued", {Frame("0000")}, {}, "EF03 0800 0000 ED03"},
        CutCase{"type-only frame is queued with two bytes", {Frame("3412")}, {"3412"}, ""},
        CutCase{"two frames in one read", {kTwoFrames}, {"3930 0102", "3A30"}, ""},
        CutCase{"frame split over many reads",
                {{kSplit.begin(), kSplit.begin() + 1}, {kSplit.begin() + 1, kSplit.begin() + 5},
                 {kSplit.begin() + 5, kSplit.end() - 1}, {kSplit.end() - 1, kSplit.end()}},
                {"1234 AABBCCDDEEFF"}, ""},
        CutCase{"length beyond the buffered bytes waits", {Hex("EF03 2000 1234 0000")}, {}, ""},
        CutCase{"150 bytes of garbage wait untouched", {Cat({Garbage(150), Frame("0000")})}, {}, ""},
        CutCase{"garbage above 200 bytes resyncs at end mark then start mark",
                {Cat({Garbage(230), Hex("ED03"), Frame("5566 01")})}, {"5566 01"}, ""},
        CutCase{"garbage above 200 bytes without marks keeps waiting",
                {Cat({Garbage(300)}), Cat({Hex("ED03"), Frame("5566")})}, {"5566"}, ""},
        CutCase{"length below 8 does not stall the frames behind it",
                {Cat({Hex("EF03 0400"), Frame("7788 09")})}, {"7788 09"}, ""},
        CutCase{"length of 6 carries no type and is skipped", {Cat({Hex("EF03 0600 ED03"), Frame("7788")})},
                {"7788"}, ""},
        CutCase{"wrong end mark does not stall the frames behind it",
                {Cat({Hex("EF03 0900 1122 33 AAAA"), Frame("7788")})}, {"7788"}, ""},
        CutCase{"probe and data mixed in order", {Cat({Frame("0100"), Frame("0000"), Frame("0200")})},
                {"0100", "0200"}, "EF03 0800 0000 ED03"},
        // A search that found nothing resumes over the bytes that could still begin the marks.
        CutCase{"marks split one byte into the next read after a failed search",
                {Garbage(300), Hex("ED"), Hex("03EF 0308 0055 66ED 03")}, {"5566"}, ""},
        CutCase{"marks split three bytes into the next read after a failed search",
                {Cat({Garbage(300), Hex("ED03 EF")}), Hex("0308 0055 66ED 03")}, {"5566"}, ""},
        CutCase{"marks over three reads after failed searches",
                {Garbage(300), Hex("ED"), Hex("03"), Hex("EF"), Hex("03"), Hex("0800 5566 ED03")}, {"5566"}, ""},
        CutCase{"a run of broken frames does not hide the frame behind it",
                {Cat({Hex("EF03 0000 EF03 0300 EF03 0700 EF03 0000"), Frame("5566")})}, {"5566"}, ""},
        CutCase{"a broken frame whose next start mark is split over reads",
                {Hex("EF03 0000 4141 EF"), Cat({Hex("03"), Hex("0800 5566 ED03")})}, {"5566"}, ""}),
    [](const auto& info) { return RowName(info.param.name); });

// Sends 160000 bytes without a mark in them. The ring has to shed old bytes to stay under the
// limit, and must still find the next end mark and start mark pair afterwards.
TEST(FrameCutter, EndlessGarbageIsBounded) {
    CNetClient client;
    auto g = Garbage(4000);
    for (int i = 0; i < 40; ++i) client.ReceiveBytesForTests(g.data(), g.size());
    EXPECT_LE(client.RingCount(), 70000u);
    // The leading ED03 is needed: after garbage the client resumes at an end mark followed by a
    // start mark, not at a start mark alone.
    auto f = Cat({Hex("ED03"), Frame("4242")});
    client.ReceiveBytesForTests(f.data(), f.size());
    ASSERT_EQ(client.PacketCount(), 1u);
    EXPECT_EQ(client.FrontPacket()->Type(), 0x4242);
}

// 65535 is the largest total the 16-bit length can state, which leaves 65529 bytes of payload.
// Length() counts the two type bytes as well.
TEST(FrameCutter, LargestFrameIsDelivered) {
    CNetClient client;
    std::vector<uint8_t> payload(65535 - 6, 0x5A);
    payload[0] = 0x01;
    payload[1] = 0x02;
    auto f = Frame(LoopbackServer::ToHex(payload.data(), payload.size()));
    client.ReceiveBytesForTests(f.data(), f.size());
    ASSERT_EQ(client.PacketCount(), 1u);
    EXPECT_EQ(client.FrontPacket()->Length(), 65535u - 6);
}

// Frames of a type no scene takes, each of `payload` bytes (4 or more) with its index after the type.
std::vector<uint8_t> NumberedFrames(size_t count, size_t payload) {
    std::vector<uint8_t> all;
    all.reserve(count * (payload + 6));
    // One frame is built as a template and copied for each packet, with just the two index bytes
    // changing in between.
    std::vector<uint8_t> f(payload + 6, 0x5A);
    f[0] = 0xEF;
    f[1] = 0x03;
    f[2] = uint8_t(f.size());
    f[3] = uint8_t(f.size() >> 8);
    // Type 0x1234, low byte first.
    f[4] = 0x34;
    f[5] = 0x12;
    f[f.size() - 2] = 0xED;
    f[f.size() - 1] = 0x03;
    for (size_t i = 0; i < count; ++i) {
        // The index takes payload bytes 2 and 3. With the smallest payload of 4 the frame is 10
        // bytes long, so the index ends right before the end mark at bytes 8 and 9. It wraps after
        // 65535.
        f[6] = uint8_t(i);
        f[7] = uint8_t(i >> 8);
        all.insert(all.end(), f.begin(), f.end());
    }
    return all;
}

// Every queued packet whole and in the order sent: what a scene would apply.
void ExpectWholeInOrder(CNetClient& client, size_t count, size_t payload) {
    // The second condition keeps FrontPacket from being called on an empty queue. A queue that
    // runs out early ends the loop quietly, so the caller compares PacketCount with the count
    // beforehand.
    for (size_t i = 0; i < count && client.PacketCount() > 0; ++i) {
        const CNetPacket* p = client.FrontPacket();
        ASSERT_EQ(p->Length(), payload) << "packet " << i;
        ASSERT_EQ(p->Type(), 0x1234) << "packet " << i;
        // The frame stores 16 bits of the index, hence the comparison modulo 65536: packet 65537
        // carries 1.
        ASSERT_EQ(size_t(p->Payload()[2] | (p->Payload()[3] << 8)), i % 65536) << "packet " << i;
        client.PopPacket();
    }
    EXPECT_EQ(client.PacketCount(), 0u);
    // The byte total has to fall with each pop, or the byte cap would be reached by packets that
    // are long gone.
    EXPECT_EQ(client.QueuedBytes(), 0u);
}

// Two limits apply to the queue, and each row is sized so that one of them is reached before the
// other.
struct QueueCapCase {
    const char* name;
    size_t payload;   // bytes of each frame's payload
    size_t fits;      // packets the queue takes before the one that passes its cap
};

class QueueCap : public ::testing::TestWithParam<QueueCapCase> {};

// The whole flood arrives in one call with two frames more than fit: the first finds no room, the
// second shows that cutting stops there instead of trying the next frame.
TEST_P(QueueCap, AFloodNobodyTakesStopsAtTheCapWithWholePackets) {
    const QueueCapCase& c = GetParam();
    CNetClient client;
    const auto flood = NumberedFrames(c.fits + 2, c.payload);
    client.ReceiveBytesForTests(flood.data(), flood.size());
    EXPECT_EQ(client.PacketCount(), c.fits);
    EXPECT_LE(client.QueuedBytes(), kMaxQueuedBytes);
    EXPECT_EQ(client.RingCount(), 0u) << "nothing behind the frame that found no room is kept";
    // The queue is still full at this point, and the ring was emptied, so this frame would show up
    // in either count if the client still took input.
    const auto more = NumberedFrames(1, c.payload);
    client.ReceiveBytesForTests(more.data(), more.size());
    EXPECT_EQ(client.PacketCount(), c.fits) << "nothing more is cut once the queue has overflowed";
    ExpectWholeInOrder(client, c.fits, c.payload);
}

// The byte cap is divided by the payload size, without the six bytes of framing, and rounded down,
// because a packet is queued whole or not at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueCap,
    ::testing::Values(QueueCapCase{"the smallest frames stop at the packet cap", 4, kMaxQueuedPackets},
                      QueueCapCase{"the largest frames stop at the byte cap", 65535 - 6, kMaxQueuedBytes / (65535 - 6)}),
    [](const auto& info) { return RowName(info.param.name); });

// A failed search answers with the number of buffered bytes, not with a special value, so a row
// without a match has its byte count in want.
struct FindCase {
    const char* name;
    uint32_t skipFirst;          // bytes put in and taken out first, to move the read index
    std::string bytes;           // then buffered
    std::string pattern;
    uint32_t from;
    uint32_t want;               // offset from the read index; the count when none
};

class RingFind : public ::testing::TestWithParam<FindCase> {};

// The ring holds 16 bytes and skipFirst sets where the case starts in it. With 10 skipped, the
// bytes 41 42 43 44 45 EF 03 46 put EF in the last slot and 03 in the first, and the match is
// still reported at offset 5.
TEST_P(RingFind, FindsInPlaceAcrossTheEndOfTheBlock) {
    const FindCase& c = GetParam();
    CRingBuffer ring(16);
    // The filler is EF, the first byte of the start mark, so stale bytes outside the buffered
    // range could pass for the beginning of a match if the search strayed into them.
    std::vector<uint8_t> filler(c.skipFirst, 0xEF);
    ring.Append(filler.data(), int(filler.size()));
    ring.Skip(c.skipFirst);
    auto bytes = Hex(c.bytes);
    ring.Append(bytes.data(), int(bytes.size()));
    // Growth would give the bytes a new block, and the case would no longer test a pattern that
    // runs over its end.
    ASSERT_EQ(ring.GetCapacity(), 16u) << "the case must fit the block";
    auto pattern = Hex(c.pattern);
    EXPECT_EQ(ring.Find(c.from, pattern.data(), uint32_t(pattern.size())), c.want);
}

// The rows with no match cover a pattern missing its last byte, a start too close to the end, and
// a pattern longer than the data. They expect 6, 4 and 2, the counts of their bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingFind,
    ::testing::Values(
        FindCase{"pattern at the front", 0, "EF03 4142", "EF03", 0, 0},
        FindCase{"pattern split over the end of the block", 10, "4142 4344 45EF 0346", "EF03", 0, 5},
        FindCase{"first byte alone is no match", 12, "EF41 EF42 ED03 EF03", "ED03EF03", 0, 4},
        FindCase{"search starts at from", 0, "EF03 41EF 03", "EF03", 1, 3},
        FindCase{"pattern wholly in the last bytes", 14, "4142 43ED 03EF 03", "ED03EF03", 0, 3},
        FindCase{"a pattern cut short by the end is none", 14, "4142 43ED 03EF", "ED03EF03", 0, 6},
        FindCase{"from past the end is none", 0, "EF03 EF03", "EF03", 3, 4},
        FindCase{"a pattern longer than the bytes is none", 0, "ED03", "ED03EF03", 0, 2}),
    [](const auto& info) { return RowName(info.param.name); });

// Skip reports a request that is too large with false, yet still drops what there is. The second
// append proves that the ring is usable afterwards.
TEST(RingBuffer, SkippingMoreThanIsBufferedEmptiesIt) {
    CRingBuffer ring(16);
    std::vector<uint8_t> bytes(10, 7);
    ring.Append(bytes.data(), 10);
    EXPECT_FALSE(ring.Skip(40));
    EXPECT_EQ(ring.GetCount(), 0u) << "the read index must not pass the write index";
    ring.Append(bytes.data(), 10);
    EXPECT_EQ(ring.GetCount(), 10u);
}

// The block is never filled to the last byte: 16 bytes into a capacity of 16 double it to 32
// first.
TEST(RingBuffer, AppendingExactlyTheFreeSpaceGrowsFirst) {
    CRingBuffer ring(16);
    std::vector<uint8_t> bytes(16, 7);
    ring.Append(bytes.data(), 16);
    EXPECT_EQ(ring.GetCapacity(), 32u);
    EXPECT_EQ(ring.GetCount(), 16u);
}

TEST(RingBuffer, KeepsOrderAcrossWrapAndGrowth) {
    CRingBuffer ring(16);
    // Both counters run through the same sequence, one for bytes put in and one for bytes taken
    // out, so a lost, repeated or swapped byte shows as a mismatch.
    uint8_t next = 0, expect = 0;
    auto put = [&](int n) {
        std::vector<uint8_t> b(static_cast<size_t>(n));
        for (auto& x : b) x = next++;
        ring.Append(b.data(), n);
    };
    // Peek copies without consuming, so Skip has to follow. A failed ASSERT leaves this lambda
    // only, not the test.
    auto take = [&](uint32_t n) {
        std::vector<uint8_t> b(n);
        ring.Peek(b.data(), n);
        for (auto x : b) ASSERT_EQ(x, expect++);
        ring.Skip(n);
    };
    put(12);
    take(10);
    put(10);   // wraps: write index now below read index
    put(20);   // grows while wrapped
    // After 12 in, 10 out and 10 in, the ring holds 12 bytes. Another 20 make 32, which would fill
    // a block of 32 exactly, so the capacity goes on to 64.
    EXPECT_EQ(ring.GetCapacity(), 64u);
    take(32);
    EXPECT_EQ(ring.GetCount(), 0u);
    put(0);
    ring.Append(nullptr, -3);   // nothing for counts of zero or less
    EXPECT_EQ(ring.GetCount(), 0u);
}

// Exactly four decimal parts from 0 to 255 pass. Short and hexadecimal forms, which system
// resolvers often take, are refused here; Connect deals with them separately.
TEST(DottedAddress, StrictFourPartsOnly) {
    struct Case { const char* text; bool ok; };
    const Case cases[] = {{"127.0.0.1", true}, {"0.0.0.0", true}, {"255.255.255.255", true},
                          {"256.0.0.1", false}, {"1.2.3", false}, {"1.2.3.4.", false}, {"1a.2.3.4", false},
                          {"0x7f.1", false}, {"1..2.3", false}, {"", false}, {"1234.1.1.1", false}};
    for (const auto& c : cases) {
        uint32_t a = 0;
        EXPECT_EQ(platform::net::ParseDottedAddress(c.text, &a), c.ok) << c.text;
    }
}

// The connection against a scripted server on loopback, driven through the message pump.
class LoopbackConnection : public ::testing::Test {
protected:
    // The window and message state is shared by the process, so it is reset on both sides of a
    // test to keep notices of one connection out of the next. Port 0 lets the system choose a free
    // port, which tests read from server.Port().
    void SetUp() override {
        platform::window::ResetForTests();
        ASSERT_TRUE(server.Listen(0));
    }
    void TearDown() override { platform::window::ResetForTests(); }

    // Pumps messages like the main loop until `done` or the time is up; counts close notices.
    template <class F>
    void PumpUntil(CNetClient& client, F done, int ms = 3000) {
        // Each round sleeps 5 ms, so the default of 3000 gives 600 rounds, and handling time comes
        // on top. The condition is looked at between rounds, after the message queue has been
        // drained.
        for (int i = 0; i < ms / 5 && !done(); ++i) {
            platform::messagequeue::Message m;
            while (platform::messagepump::PeekMessage(m)) {
                // The low 16 bits of lParam name the socket event. Bytes reach the client's ring
                // through OnReadable, so without this call nothing would be received.
                if (m.message == kSocketMessage && (m.lParam & 0xFFFF) == platform::net::FD_READ) client.OnReadable();
                if (m.message == kSocketMessage && (m.lParam & 0xFFFF) == platform::net::FD_CLOSE) ++closes;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    LoopbackServer server;
    // PumpUntil adds to this and never resets it, so a test can pump again and see whether a
    // second close notice follows.
    int closes = 0;
};

TEST_F(LoopbackConnection, ProbesAreAnsweredAndPacketsQueuedUntilTheServerCloses) {
    std::thread script([&] {
        std::string error;
        EXPECT_TRUE(server.RunScript("accept 3000\nprobe\nexpect 0000 3000\nsend 3412 0102\nsend 3512\nwait 300\nclose\n",
                                     &error)) << error;
    });
    CNetClient client;
    ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", server.Port()), 1);
    // The pump has to run before the join: the script waits for the answer to its probe, and the
    // client produces that answer while handling read notices.
    PumpUntil(client, [&] { return closes > 0; });
    script.join();
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(client.PacketCount(), 2u);
    EXPECT_EQ(client.FrontPacket()->Type(), 0x1234);
    client.PopPacket();
    // The bytes 35 12 on the wire read as 0x1235, low byte first.
    EXPECT_EQ(client.FrontPacket()->Type(), 0x1235);
    // Once closed, nothing more arrives and sends fail silently.
    uint8_t payload[2] = {1, 2};
    client.Send(payload, 2);
    PumpUntil(client, [] { return false; }, 100);
    EXPECT_EQ(closes, 1);
}

// The first script leaves one whole packet and a frame that claims 16 bytes but brings 6. If those
// 6 stayed in the ring, the 8-byte frame of the second connection would make 14, and the client
// would go on waiting for the old frame.
TEST_F(LoopbackConnection, ReconnectDropsQueuedPacketsAndBufferedBytes) {
    std::thread script([&] {
        std::string error;
        EXPECT_TRUE(server.RunScript("accept 3000\nsend 0101\nraw EF03 1000 0202\nwait 300\n", &error)) << error;
    });
    CNetClient client;
    ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", server.Port()), 1);
    PumpUntil(client, [&] { return client.PacketCount() == 1 && client.RingCount() > 0; });
    script.join();
    ASSERT_EQ(client.PacketCount(), 1u);
    std::thread again([&] {
        std::string error;
        EXPECT_TRUE(server.RunScript("accept 3000\nsend 0303\nwait 300\n", &error)) << error;
    });
    ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", server.Port()), 1);
    // Checked before any message is pumped, so the zeros come from Connect itself and not from
    // later reads.
    EXPECT_EQ(client.PacketCount(), 0u);
    EXPECT_EQ(client.RingCount(), 0u);
    PumpUntil(client, [&] { return client.PacketCount() == 1; });
    again.join();
    ASSERT_EQ(client.PacketCount(), 1u);
    EXPECT_EQ(client.FrontPacket()->Type(), 0x0303);
}

// ParseDottedAddress refuses this text, as the DottedAddress test shows, so a successful Connect
// has to have resolved it in another way.
TEST_F(LoopbackConnection, NumericHostThatIsNoDottedAddressFallsBackToLookup) {
    std::thread script([&] { server.Accept(3000); });
    CNetClient client;
    EXPECT_EQ(client.Connect(nullptr, "0x7f.1", server.Port()), 1);   // 127.0.0.1 written the old way
    script.join();
}

// Connect returns 0 for an empty host, for port 0 and for a server that has stopped listening. The
// same client makes the attempts one after another, and must not count as connected after them.
TEST_F(LoopbackConnection, RefusedConnectionsHoldNoSocket) {
    CNetClient client;
    EXPECT_EQ(client.Connect(nullptr, "", server.Port()), 0);
    EXPECT_EQ(client.Connect(nullptr, "127.0.0.1", 0), 0);
    server.Stop();
    EXPECT_EQ(client.Connect(nullptr, "127.0.0.1", server.Port()), 0);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(LoopbackConnection, ReadsAtMostOneShareAMessageAndLosesNothing) {
    // Far more than one share, sent as fast as the socket takes it: each message reads a bounded
    // part and the rest is read by later messages, in order.
    const uint32_t frames = 4 * kReadBudget / 16;
    std::thread script([&] {
        // A failed ASSERT here ends the thread's lambda, not the test.
        ASSERT_TRUE(server.Accept(3000));
        std::vector<uint8_t> bytes;
        bytes.reserve(size_t(frames) * 16);
        for (uint32_t i = 0; i < frames; ++i) {
            // A 16-byte frame of type 0x1234 with a 24-bit index behind the type, low byte first,
            // so each packet's place in the stream can be checked.
            const uint8_t f[] = {0xEF, 0x03, 0x10, 0x00, 0x34, 0x12, uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16),
                                 0, 0, 0, 0, 0, 0xED, 0x03};
            bytes.insert(bytes.end(), f, f + sizeof f);
        }
        EXPECT_TRUE(server.SendRaw(bytes));
    });
    CNetClient client;
    ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", server.Port()), 1);
    uint32_t next = 0;
    size_t largestRead = 0;
    // The limit on rounds lets the test fail on the count below instead of hanging when data is
    // missing.
    for (int i = 0; i < 2000 && next < frames; ++i) {
        platform::messagequeue::Message m;
        while (platform::messagepump::PeekMessage(m)) {
            if (m.message != kSocketMessage || (m.lParam & 0xFFFF) != platform::net::FD_READ) continue;
            client.OnReadable();
            // The queue is emptied after every message, so the packets counted here, at 16 bytes
            // each, and the bytes left in the ring are what one message brought. The ring may also
            // hold part of a frame from the message before, which is why the final bound allows 16
            // bytes more than the budget.
            largestRead = std::max<size_t>(largestRead, client.PacketCount() * 16 + client.RingCount());
            for (; client.PacketCount() > 0; client.PopPacket(), ++next) {
                const uint8_t* p = client.FrontPacket()->Payload();
                ASSERT_EQ(uint32_t(p[2] | (p[3] << 8) | (p[4] << 16)), next);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    script.join();
    EXPECT_EQ(next, frames);
    EXPECT_LE(largestRead, size_t(kReadBudget) + 16);
}

TEST_F(LoopbackConnection, AFloodNobodyTakesEndsTheConnectionOnceAtTheQueuesCap) {
    // Valid frames of a type nobody handles, as fast as the socket takes them, while nothing drains
    // the queue (as in the logo): unbounded, it took the client to a gigabyte.
    std::thread script([&] {
        if (server.Accept(3000)) server.Flood(Hex("EF03 0800 3412 ED03"), 0, 20000);
    });
    CNetClient client;
    ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", server.Port()), 1);
    PumpUntil(client, [&] { return closes > 0; }, 20000);
    script.join();
    EXPECT_EQ(closes, 1) << "the connection ends as at the outgoing cap, with "
                         << client.PacketCount() << " packets queued";
    // These payloads are 2 bytes long, so the limit on packets is what stops them.
    EXPECT_EQ(client.PacketCount(), kMaxQueuedPackets);
    // Pumps on after the close so that a second notice or a late packet would have time to appear.
    PumpUntil(client, [] { return false; }, 200);
    EXPECT_EQ(closes, 1) << "the disconnection is told once";
    EXPECT_EQ(client.PacketCount(), kMaxQueuedPackets) << "nothing arrives after it";
    uint8_t payload[2] = {1, 2};
    client.Send(payload, 2);
    EXPECT_EQ(platform::net::PendingOutput(client.SocketHandle()), 0u) << "nothing more is sent";
    // The packets queued before the cut-off stay available and whole after the connection has
    // ended.
    for (size_t i = 0; i < kMaxQueuedPackets && client.PacketCount() > 0; ++i) {
        ASSERT_EQ(client.FrontPacket()->Length(), 2u);
        ASSERT_EQ(client.FrontPacket()->Type(), 0x1234);
        client.PopPacket();
    }
}

TEST_F(LoopbackConnection, FramesLargerThanTheSocketTakesAtOnceArriveWhole) {
    // The server reads nothing until the client has queued far more than the socket buffers hold
    // (yet less than the outgoing cap, past which a peer counts as gone).
    CNetClient client;
    std::thread accept([&] { server.Accept(3000); });
    ASSERT_EQ(client.Connect(nullptr, "127.0.0.1", server.Port()), 1);
    // Joined before anything is sent, so the server has its connection but no one reads from it
    // yet.
    accept.join();
    // With six bytes of framing each frame is 4096 bytes, and 200 of them make 819200.
    std::vector<uint8_t> payload(4090, 0x33);
    const int frames = 200;
    for (int i = 0; i < frames; ++i) {
        payload[0] = uint8_t(i);
        payload[1] = uint8_t(i >> 8);
        client.Send(payload.data(), payload.size());
    }
    // Proves that the sends did outrun the socket; otherwise the rest of the test would not
    // exercise pending output.
    EXPECT_GT(platform::net::PendingOutput(client.SocketHandle()), 0u);
    // Written by the reader thread and read here after the join, so it needs no lock.
    int got = 0;
    std::thread reader([&] {
        LoopbackServer::Frame f;
        // The count is tested first, so no read waits for a frame beyond the last one. A read that
        // fails ends the loop and leaves the count short.
        while (got < frames && server.ReadFrame(f, 3000)) {
            EXPECT_EQ(f.type, got);
            EXPECT_EQ(f.payload.size(), 4090u);
            ++got;
        }
    });
    // The reader makes room while this thread keeps pumping. PumpUntil itself acts on read and
    // close notices only, so the pending output has to be sent beneath it.
    PumpUntil(client, [&] { return platform::net::PendingOutput(client.SocketHandle()) == 0; }, 5000);
    reader.join();
    EXPECT_EQ(got, frames);
}

}  // namespace
