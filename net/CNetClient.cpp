#include "net/CNetClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"

CNetClient NetClient;
std::string LoginServerAddress;
int LoginServerPort = 0;
uint32_t LoginTicket = 0;

namespace {

constexpr uint32_t kBadHeaderWait = 200;       // a bad header waits for this many bytes before resyncing
constexpr uint32_t kMaxKeptGarbage = 65536;    // bytes kept at most while no start mark is found

}  // namespace

CNetClient::CNetClient() = default;

CNetClient::~CNetClient() { Close(); }

int CNetClient::Connect(WindowHandle window, const char* host, int port) {
    if (!host || !*host || port <= 0 || port > 65535) return 0;
    if (m_socket != platform::net::kInvalidSocket) Close();
    // A reconnect starts from a clean stream: nothing of the old server survives.
    m_queue.clear();
    m_queuedBytes = 0;
    m_flooded = false;
    m_ring.Clear();
    m_resyncFrom = 0;

    uint32_t address = 0;
    bool dotted = std::isdigit(static_cast<unsigned char>(host[0])) && platform::net::ParseDottedAddress(host, &address);
    if (!dotted && !platform::net::LookupHost(host, &address)) return 0;

    platform::net::Socket s = platform::net::CreateStreamSocket();
    if (s == platform::net::kInvalidSocket) return 0;
    if (!platform::net::BindAny(s)) { platform::net::CloseSocket(s); return 0; }
    platform::net::SetBufferSizes(s, 60000);
    if (!platform::net::ConnectBlocking(s, address, uint16_t(port))) { platform::net::CloseSocket(s); return 0; }
    platform::net::SelectMessages(s, window, kSocketMessage, platform::net::FD_READ | platform::net::FD_CLOSE);
    m_socket = s;
    m_window = window;
    return 1;
}

void CNetClient::Close() {
    if (m_socket != platform::net::kInvalidSocket) {
        platform::net::CloseSocket(m_socket);
        m_socket = platform::net::kInvalidSocket;
    }
    m_queue.clear();
    m_queuedBytes = 0;
    m_flooded = false;
    m_ring.Clear();
    m_resyncFrom = 0;
}

void CNetClient::PopPacket() {
    if (m_queue.empty()) return;
    m_queuedBytes -= m_queue.front()->Length();
    m_queue.pop_front();
}

// What is queued stays and is handled whole; the frame that found no room and everything behind
// it are dropped, as the peer's close would have cut them off.
void CNetClient::Flooded() {
    m_flooded = true;
    m_ring.Clear();
    m_resyncFrom = 0;
    if (m_socket != platform::net::kInvalidSocket) platform::net::Reset(m_socket);
}

void CNetClient::WriteFrame(const uint8_t* frame, size_t length) {
    if (m_sink) { m_sink(frame, length); return; }
    if (m_socket == platform::net::kInvalidSocket) return;
    platform::net::Send(m_socket, frame, length);   // the layer keeps what the socket did not take yet
}

void CNetClient::Send(const uint8_t* payload, size_t length) {
    if (m_socket == platform::net::kInvalidSocket && !m_sink) return;
    if (length > kMaxSendPayload || (length > 0 && !payload)) return;
    uint16_t total = uint16_t(length + 6);
    m_scratch[0] = uint8_t(kFrameStart);
    m_scratch[1] = uint8_t(kFrameStart >> 8);
    m_scratch[2] = uint8_t(total);
    m_scratch[3] = uint8_t(total >> 8);
    if (length) std::memcpy(m_scratch + 4, payload, length);
    m_scratch[4 + length] = uint8_t(kFrameEnd);
    m_scratch[5 + length] = uint8_t(kFrameEnd >> 8);
    WriteFrame(m_scratch, total);
}

void CNetClient::OnReadable() {
    if (m_socket == platform::net::kInvalidSocket || m_flooded) return;
    // At most one frame's share: whatever else has arrived stays in the socket, and the layer
    // notices it again after the frame has been drawn. Frames are cut between rounds, so the ring
    // holds one socket buffer at a time while the peer refills the socket.
    uint32_t total = 0;
    for (;;) {
        uint32_t before = total;
        while (total < kReadBudget) {
            int room = int(std::min<uint32_t>(sizeof m_scratch, kReadBudget - total));
            int n = platform::net::Receive(m_socket, m_scratch, room);
            if (n <= 0) break;   // nothing more for now; 0 is the peer's close, reported as FD_CLOSE
            m_ring.Append(m_scratch, n);
            total += uint32_t(n);
        }
        while (ExtractFrame()) {}
        if (total == before || total >= kReadBudget || m_flooded) return;
    }
}

void CNetClient::ReceiveBytesForTests(const uint8_t* bytes, size_t n) {
    if (m_flooded) return;
    while (n > 0) {
        int chunk = int(n < sizeof m_scratch ? n : sizeof m_scratch);
        m_ring.Append(bytes, chunk);
        bytes += chunk;
        n -= size_t(chunk);
    }
    while (ExtractFrame()) {}
}

int CNetClient::ExtractFrame() {
    uint32_t n = m_ring.GetCount();
    if (n < 6) return 0;
    if (RingU16(0) != kFrameStart) return ResyncAfterBadHeader(n);

    uint32_t length = RingU16(2);
    if (length < 8) return SkipBrokenFrame(n);   // cannot hold a type
    if (length > n) return 0;                    // incomplete: wait for the rest
    if (RingU16(length - 2) != kFrameEnd) return SkipBrokenFrame(n);

    if (RingU16(4) == packet::kKeepAliveProbe) {
        ByteWriter probeReply;
        probeReply.U16(packet::kKeepAliveProbe);
        Send(probeReply);
    } else {
        uint32_t payloadLength = length - 6;
        if (m_queue.size() >= kMaxQueuedPackets || m_queuedBytes + payloadLength > kMaxQueuedBytes) {
            Flooded();
            return 0;
        }
        std::vector<uint8_t> payload(payloadLength);
        m_ring.PeekAt(4, payload.data(), payloadLength);
        m_queue.push_back(std::make_unique<CNetPacket>(std::move(payload)));
        m_queuedBytes += payloadLength;
    }
    Consume(length);
    return 1;
}

// Garbage at the front: wait for more than 200 bytes, then drop everything before the first start
// mark that directly follows an end mark. The search resumes where the last one gave up, so garbage
// arriving in many reads is looked at once.
int CNetClient::ResyncAfterBadHeader(uint32_t buffered) {
    if (buffered <= kBadHeaderWait) return 0;
    static constexpr uint8_t kEndThenStart[4] = {uint8_t(kFrameEnd), uint8_t(kFrameEnd >> 8),
                                                 uint8_t(kFrameStart), uint8_t(kFrameStart >> 8)};
    uint32_t at = m_ring.Find(m_resyncFrom, kEndThenStart, 4);
    if (at < buffered) {
        Consume(at + 2);
        return 1;
    }
    // No way back into the stream yet; keep only a bounded tail that could still hold the marks.
    if (buffered > kMaxKeptGarbage) {
        Consume(buffered - 3);
        return 1;
    }
    m_resyncFrom = buffered - 3;   // the last three bytes may begin a mark that ends in the next read
    return 0;
}

// A start mark whose frame cannot be right (a length below 8 or a wrong end mark): step past it to
// the next start mark, so the frames behind it are not held up.
int CNetClient::SkipBrokenFrame(uint32_t buffered) {
    static constexpr uint8_t kStart[2] = {uint8_t(kFrameStart), uint8_t(kFrameStart >> 8)};
    uint32_t next = m_ring.Find(2, kStart, 2);
    if (next == buffered && m_ring.At(buffered - 1) == kStart[0]) next = buffered - 1;   // it may begin a start mark
    Consume(next);
    return 1;
}

uint16_t CNetClient::RingU16(uint32_t offset) const {
    return uint16_t(m_ring.At(offset) | (m_ring.At(offset + 1) << 8));
}

void CNetClient::Consume(uint32_t n) {
    m_ring.Skip(n);
    m_resyncFrom = 0;   // a new front: nothing of it has been searched yet
}
