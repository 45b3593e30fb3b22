#pragma once
// The one connection to the login or game server: framing, the receive ring, the packet queue.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "net/CNetPacket.h"
#include "net/CRingBuffer.h"
#include "platform/ByteWriter.h"
#include "platform/MessageQueue.h"
#include "platform/Net.h"
#include "platform/System.h"

constexpr uint16_t kFrameStart = 0x03EF;
constexpr uint16_t kFrameEnd = 0x03ED;
constexpr uint32_t kSocketMessage = platform::messagequeue::WM_USER + 1;
constexpr uint32_t kMaxSendPayload = 4090;      // the frame is built in a 4096-byte buffer
// Bytes one socket message reads at most: what the frame cutter takes in about 2 ms on one core, so
// a flood cannot hold a frame off for longer.
constexpr uint32_t kReadBudget = 512 * 1024;
// Received packets kept at most until a scene takes them, by count and by payload bytes: far above
// anything the game sends (a map's whole burst is a few hundred packets) and above what a few socket
// messages between two frames bring, so a peer that passes either is flooding, and the connection
// ends as it does for an outgoing backlog past its cap.
constexpr size_t kMaxQueuedPackets = 4 * kReadBudget / 8;   // four messages' worth of the smallest frames
constexpr size_t kMaxQueuedBytes = 16 * 1024 * 1024;

class CNetClient {
public:
    CNetClient();
    virtual ~CNetClient();

    int  Connect(WindowHandle window, const char* host, int port);   // 1 connected, 0 failed
    void Send(const uint8_t* payload, size_t length);                // frames and queues the bytes
    void Send(const ByteWriter& packet) { Send(packet.Data().data(), packet.Size()); }
    void OnReadable();                                  // the socket's read event: up to kReadBudget
    int  ExtractFrame();                                             // 1 when it consumed bytes
    void Close();                                                    // socket, queue and ring

    size_t PacketCount() const { return m_queue.size(); }
    CNetPacket* FrontPacket() const { return m_queue.empty() ? nullptr : m_queue.front().get(); }
    void PopPacket();                   // removes and frees the front packet once it was handled
    size_t QueuedBytes() const { return m_queuedBytes; }   // payload bytes of the queued packets

    bool IsConnected() const { return m_socket != platform::net::kInvalidSocket; }
    platform::net::Socket SocketHandle() const { return m_socket; }

    // Tests: receive bytes as if read from the socket; take every outgoing frame instead of sending.
    void ReceiveBytesForTests(const uint8_t* bytes, size_t n);
    void SetOutgoingSink(std::function<void(const uint8_t* frame, size_t length)> sink) { m_sink = std::move(sink); }
    uint32_t RingCount() const { return m_ring.GetCount(); }

private:
    void WriteFrame(const uint8_t* frame, size_t length);
    int  ResyncAfterBadHeader(uint32_t buffered);
    int  SkipBrokenFrame(uint32_t buffered);
    void Consume(uint32_t n);           // drops n bytes from the front of the ring
    void Flooded();                     // the queue is full: the connection ends, nothing more is cut
    uint16_t RingU16(uint32_t offset) const;   // offset + 2 <= the buffered count

    std::deque<std::unique_ptr<CNetPacket>> m_queue;   // oldest at the front
    size_t m_queuedBytes = 0;
    bool m_flooded = false;             // set by Flooded until the next Connect or Close
    platform::net::Socket m_socket = platform::net::kInvalidSocket;
    WindowHandle m_window = nullptr;
    uint8_t m_scratch[4096] = {};
    CRingBuffer m_ring{8192};
    uint32_t m_resyncFrom = 0;          // garbage at the ring's front already searched for a mark
    std::function<void(const uint8_t*, size_t)> m_sink;
};

extern CNetClient NetClient;

// The login server and the ticket the launcher handed over; the select scene sends the ticket.
extern std::string LoginServerAddress;   // at most 51 characters
extern int LoginServerPort;
extern uint32_t LoginTicket;
