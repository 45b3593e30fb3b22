/*
 * Checks how unsent output is held for a client socket connected over loopback to a scripted
 * server in the same process. The fixture connects and asks for socket notices in SetUp, so a test
 * only sends numbered frames and watches PendingOutput and OutputBufferBytes from the sending
 * side. One test keeps a slow reader behind the sender and bounds the memory used; the other reads
 * nothing until the send is refused and expects a single close notice. Notices are counted only
 * while the fixture's Pump runs, so a count means something only after pumping.
 */
#include "platform/Net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "tools/loopback/LoopbackServer.h"

namespace {

constexpr uint32_t kSocketNotice = platform::messagequeue::WM_USER + 1;
constexpr size_t kFrameBytes = 4096;

// One 4096-byte frame whose type is its sequence number.
std::vector<uint8_t> NumberedFrame(int i) {
    std::vector<uint8_t> f(kFrameBytes, 0x5A);
    f[0] = 0xEF;
    f[1] = 0x03;
    // The length covers the whole frame, low byte first: 4096 is 0x1000, so these two bytes are
    // 0x00 and 0x10.
    f[2] = uint8_t(kFrameBytes);
    f[3] = uint8_t(kFrameBytes >> 8);
    // Sixteen bits, low byte first: frame 300 is 0x012C and gives 0x2C, 0x01. The counts used
    // here, up to 4000, do not wrap.
    f[4] = uint8_t(i);
    f[5] = uint8_t(i >> 8);
    f[kFrameBytes - 2] = 0xED;
    f[kFrameBytes - 1] = 0x03;
    return f;
}

// A connected client socket against the scripted server, its notices queued for the null window.
class OutgoingBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        platform::window::ResetForTests();
        ASSERT_TRUE(server.Listen(0));
        // ConnectBlocking holds this thread, so the accept needs its own; the join after the
        // connect means the server is ready before a test uses it.
        std::thread accept([&] { server.Accept(3000); });
        s = platform::net::CreateStreamSocket();
        ASSERT_NE(s, platform::net::kInvalidSocket);
        platform::net::SetBufferSizes(s, 60000);
        uint32_t loopback = 0;
        ASSERT_TRUE(platform::net::ParseDottedAddress("127.0.0.1", &loopback));
        EXPECT_TRUE(platform::net::ConnectBlocking(s, loopback, server.Port()));
        accept.join();
        platform::net::SelectMessages(s, nullptr, kSocketNotice, platform::net::FD_READ | platform::net::FD_CLOSE);
    }
    void TearDown() override {
        platform::net::CloseSocket(s);
        platform::window::ResetForTests();
    }

    // Pumps like the main loop for `ms`; counts the close notices.
    void Pump(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The body runs before the clock is checked, so the queue is emptied at least once however
        // short the wait.
        do {
            platform::messagequeue::Message m;
            while (platform::messagepump::PeekMessage(m))
                if (m.message == kSocketNotice && (m.lParam & 0xFFFF) == platform::net::FD_CLOSE) ++closes;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < end);
    }

    LoopbackServer server;
    platform::net::Socket s = platform::net::kInvalidSocket;
    int closes = 0;
};

TEST_F(OutgoingBuffer, FollowsTheBacklogUnderASlowReaderNotTheTraffic) {
    // The backlog never drains to nothing, so a buffer kept until it empties would hold all 8 MB.
    const int frames = 2048;
    // Equal to 64 frames. The sender stops adding at this level, so at most one frame goes over
    // it.
    const size_t backlog = 256 * 1024;
    std::atomic<int> got{0};
    std::thread reader([&] {
        LoopbackServer::Frame f;
        // A missing frame ends the reader by timeout instead of hanging the join below; the count
        // then shows the loss.
        while (got < frames && server.ReadFrame(f, 3000)) {
            EXPECT_EQ(f.type, got.load());
            // A pause after every sixteenth frame, 64 KB, keeps the reader behind the sender.
            if (++got % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    size_t largest = 0;
    // Only a send advances i; at the backlog limit the loop pumps and tries the same frame again.
    for (int i = 0; i < frames;) {
        if (platform::net::PendingOutput(s) < backlog) {
            auto f = NumberedFrame(i++);
            ASSERT_TRUE(platform::net::Send(s, f.data(), f.size()));
        } else {
            platform::net::Pump();
        }
        largest = std::max(largest, platform::net::OutputBufferBytes(s));
    }
    // This must come before the join, because the reader is still waiting for the frames left in
    // the buffer.
    for (int i = 0; i < 5000 && platform::net::PendingOutput(s) > 0; ++i) {
        platform::net::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reader.join();
    EXPECT_EQ(got, frames);
    // The limit is 524288 + 65536 + 4096 = 593920 bytes, about 7% of the 8388608 sent.
    EXPECT_LE(largest, 2 * backlog + 64 * 1024 + kFrameBytes);
    EXPECT_EQ(platform::net::OutputBufferBytes(s), 0u) << "a drained buffer holds nothing";
}

TEST_F(OutgoingBuffer, PeerThatStoppedReadingIsClosedOnceAtTheCap) {
    int sent = 0;
    bool refused = false;
    // The frame limit ends the loop even if no send is ever refused.
    while (sent < 4000 && !refused) {
        auto f = NumberedFrame(sent);
        if (!platform::net::Send(s, f.data(), f.size())) {
            refused = true;
            break;
        }
        ++sent;
        ASSERT_LE(platform::net::PendingOutput(s), platform::net::kMaxPendingOutput);
    }
    ASSERT_TRUE(refused) << "16 MB went into a socket nobody reads";
    // Everything accepted counts here, including what had already left the buffer, so the sum
    // cannot be below the cap when the refusal is due to it.
    EXPECT_GE(size_t(sent) * kFrameBytes, platform::net::kMaxPendingOutput) << "refused before the cap";
    EXPECT_EQ(platform::net::PendingOutput(s), 0u) << "the refused frame is not queued, the backlog is let go";
    // The refusal lasts: a later send fails too and queues nothing, although the backlog is now
    // empty.
    auto f = NumberedFrame(sent);
    EXPECT_FALSE(platform::net::Send(s, f.data(), f.size()));
    EXPECT_EQ(platform::net::PendingOutput(s), 0u);
    Pump(100);
    EXPECT_EQ(closes, 1) << "the same single close notice as a peer's close";

    // The server sees its connection end once it reads again.
    LoopbackServer::Frame frame;
    // Frames that had already left the buffer come out first; the loop ends when the connection
    // does, or after three seconds without a frame.
    while (server.ReadFrame(frame, 3000)) {}
    EXPECT_TRUE(server.ClientClosed());
    // The server has now seen the end as well, and that must not raise a second notice.
    Pump(50);
    EXPECT_EQ(closes, 1);
}

}  // namespace
