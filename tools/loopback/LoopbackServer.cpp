/*
 * Holds one listening socket and at most one client connection, and moves length-prefixed frames
 * over it. Incoming bytes go through Fill into m_in, from which CutFrame takes one whole frame at
 * a time; ReadFrame alternates the two until its deadline and sends due keep-alive probes in
 * between. Outgoing payloads are framed by SendPayload and written by SendRaw, while Flood writes
 * to the socket itself. RunScript drives all this from text and stops at the first command that
 * fails. Listen has to succeed before Accept, and Accept before anything is sent or read.
 */
#include "tools/loopback/LoopbackServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "platform/Net.h"

namespace {

// The steady clock keeps deadlines and probe intervals right when the wall clock is set.
uint64_t NowMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Listen(uint16_t port) {
    m_listener = platform::net::ListenLoopback(port, &m_port);
    if (m_listener >= 0) return true;
    Stop();
    return false;
}

bool LoopbackServer::Accept(int timeoutMs) {
    if (m_listener < 0) return false;
    const int client = platform::net::Accept(m_listener, timeoutMs);
    if (client < 0) return false;
    // The old client goes only once a new one is there, so a time-out leaves the present
    // connection in use.
    CloseClient();
    m_client = client;
    m_clientClosed = false;
    // Half a frame left from the old connection would otherwise be joined to the first bytes of
    // the new one. m_received is kept across connections.
    m_in.clear();
    m_lastProbeMs = NowMs();
    Log("accepted");
    return true;
}

bool LoopbackServer::SendRaw(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (m_client >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would by default end the process. A send may take only part of the bytes, hence
        // the loop.
        ssize_t n = ::send(m_client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return m_client >= 0;
}

size_t LoopbackServer::Flood(const std::vector<uint8_t>& unit, size_t bytes, int ms) {
    if (m_client < 0 || unit.empty()) return 0;
    // Whole units back to back, so any offset into the pattern is a contiguous run to send from.
    std::vector<uint8_t> block;
    while (block.size() < 65536) block.insert(block.end(), unit.begin(), unit.end());
    // One spare unit covers the starting offset. With a 3-byte unit the block is 65538 + 3 bytes,
    // so a run of 65538 from offset 2 still ends inside it.
    block.insert(block.end(), unit.begin(), unit.end());
    uint64_t deadline = ms > 0 ? NowMs() + uint64_t(ms) : UINT64_MAX;
    size_t sent = 0;
    while ((bytes == 0 || sent < bytes) && NowMs() < deadline) {
        // The 50 ms limit lets the deadline be checked while the client's window is full.
        // POLLRDHUP is asked for because nothing is read here that would show the client closing.
        pollfd p{m_client, short(POLLOUT | POLLRDHUP), 0};
        if (::poll(&p, 1, 50) < 0 && errno != EINTR) break;
        if (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) break;   // the client has gone
        if (!(p.revents & POLLOUT)) continue;
        // A partial send can end inside a unit: after 100 bytes of a 7-byte unit the next run
        // starts at offset 2, so the client sees an unbroken pattern.
        size_t at = sent % unit.size();
        size_t n = block.size() - unit.size();
        if (bytes) n = std::min(n, bytes - sent);
        // POLLOUT promises only some room, so a blocking send of the whole run could last past the
        // deadline.
        ssize_t w = ::send(m_client, block.data() + at, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (w <= 0) break;
        sent += size_t(w);
    }
    Log("flooded " + std::to_string(sent) + " bytes");
    return sent;
}

bool LoopbackServer::SendPayload(const std::vector<uint8_t>& payload) {
    // The 6 bytes are the start mark, the length itself and the end mark, so the length counts the
    // whole frame. The largest payload is 65529 bytes.
    size_t total = payload.size() + 6;
    if (total > 0xFFFF) return false;
    std::vector<uint8_t> frame = {0xEF, 0x03, uint8_t(total), uint8_t(total >> 8)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0xED);
    frame.push_back(0x03);
    Log("sent " + ToHex(payload.data(), payload.size()));
    return SendRaw(frame);
}

// A payload of type 0 without a body, on the wire EF 03 08 00 00 00 ED 03.
bool LoopbackServer::SendProbe() { return SendPayload({0x00, 0x00}); }

void LoopbackServer::ProbeIfDue() {
    if (!m_keepAliveMs || m_client < 0 || m_clientClosed) return;
    if (NowMs() - m_lastProbeMs >= m_keepAliveMs) {
        // Noted before sending, so a failed probe is not tried again until the next interval. Only
        // ReadFrame calls this, so no probes go out during a flood.
        m_lastProbeMs = NowMs();
        SendProbe();
    }
}

// False stands for no client, a time-out, a poll error and a closed connection alike;
// m_clientClosed tells the last one apart.
bool LoopbackServer::Fill(int timeoutMs) {
    if (m_client < 0 || m_clientClosed) return false;
    pollfd p{m_client, POLLIN, 0};
    int r = ::poll(&p, 1, timeoutMs);
    if (r <= 0) return false;
    uint8_t buf[4096];
    ssize_t n = ::recv(m_client, buf, sizeof buf, 0);
    // An orderly end (0) and an error both count as closed. The descriptor stays open until
    // CloseClient, and whole frames already in m_in can still be cut.
    if (n <= 0) {
        m_clientClosed = true;
        Log("client closed");
        return false;
    }
    m_in.insert(m_in.end(), buf, buf + n);
    return true;
}

bool LoopbackServer::CutFrame(Frame& out) {
    // Our own client never sends garbage: anything off the frame format is a test failure to see.
    if (m_in.size() < 4) return false;
    size_t length = size_t(m_in[2] | (m_in[3] << 8));
    // A length below 6 would put the payload's end before its start. There is no search for the
    // next start mark: the whole buffer is dropped.
    if (m_in[0] != 0xEF || m_in[1] != 0x03 || length < 6) {
        Log("bad frame start " + ToHex(m_in.data(), m_in.size() < 16 ? m_in.size() : 16));
        m_in.clear();
        return false;
    }
    if (m_in.size() < length) return false;
    out.payload.assign(m_in.begin() + 4, m_in.begin() + long(length) - 2);
    out.type = out.payload.size() >= 2 ? uint16_t(out.payload[0] | (out.payload[1] << 8)) : 0;
    // A wrong end mark is only logged, since the length already fixes where the next frame begins.
    // It has to be read before the erase below.
    bool endOk = m_in[length - 2] == 0xED && m_in[length - 1] == 0x03;
    m_in.erase(m_in.begin(), m_in.begin() + long(length));
    Log(std::string(endOk ? "received " : "received (bad end mark) ") + ToHex(out.payload.data(), out.payload.size()));
    m_received.push_back(out);
    return true;
}

bool LoopbackServer::ReadFrame(Frame& out, int timeoutMs) {
    uint64_t deadline = NowMs() + uint64_t(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        // Cutting comes before reading because one recv can bring several frames; a buffered one
        // is returned even with a time-out of 0.
        if (CutFrame(out)) return true;
        ProbeIfDue();
        uint64_t now = NowMs();
        if (now >= deadline) return false;
        // Short slices bring the loop back to ProbeIfDue during a long wait.
        int slice = int(deadline - now < 50 ? deadline - now : 50);
        if (!Fill(slice) && m_clientClosed) return false;
    }
}

void LoopbackServer::CloseClient() {
    if (m_client >= 0) {
        ::close(m_client);
        m_client = -1;
        Log("closed");
    }
}

void LoopbackServer::Stop() {
    CloseClient();
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}

void LoopbackServer::Log(const std::string& line) {
    if (m_log) m_log(line);
}

std::vector<uint8_t> LoopbackServer::ParseHex(const std::string& text, bool* ok) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        digits += c;
    }
    *ok = digits.size() % 2 == 0;
    // Blanks are gone before the digits are paired, so "0 102" reads as 01 02. After a bad pair
    // such as "1G" the result is partly filled, so callers look at ok first.
    for (size_t i = 0; *ok && i < digits.size(); i += 2) {
        char* end = nullptr;
        std::string pair = digits.substr(i, 2);
        long v = std::strtol(pair.c_str(), &end, 16);
        if (*end) *ok = false;
        out.push_back(uint8_t(v));
    }
    return out;
}

std::string LoopbackServer::ToHex(const uint8_t* bytes, size_t n) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += d[bytes[i] >> 4];
        s += d[bytes[i] & 15];
    }
    return s;
}

bool LoopbackServer::RunScript(const std::string& script, std::string* error) {
    std::istringstream in(script);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd) || cmd[0] == '#') continue;
        std::string rest;
        std::getline(words, rest);
        // No number gives 0, which the commands below take as their default: 30 seconds for
        // accept, no time limit for wait and serve.
        long arg = std::strtol(rest.c_str(), nullptr, 10);
        if (cmd == "accept") {
            if (!Accept(arg > 0 ? int(arg) : 30000)) return fail("no client connected");
        } else if (cmd == "send" || cmd == "raw") {
            bool ok = false;
            auto bytes = ParseHex(rest, &ok);
            if (!ok) return fail("bad hex");
            if (!(cmd == "send" ? SendPayload(bytes) : SendRaw(bytes))) return fail("send failed");
        } else if (cmd == "probe") {
            if (!SendProbe()) return fail("send failed");
        } else if (cmd == "expect") {
            std::istringstream a(rest);
            std::string type;
            long ms = 10000;
            a >> type >> ms;
            uint16_t want = uint16_t(std::strtoul(type.c_str(), nullptr, 16));
            Frame f;
            bool found = false;
            uint64_t deadline = NowMs() + uint64_t(ms);
            // One deadline covers all the skipped frames, so a stream of other types cannot
            // prolong the wait.
            while (!found && NowMs() < deadline) {
                if (!ReadFrame(f, int(deadline - NowMs()))) break;
                found = f.type == want;
            }
            if (!found) return fail("no packet of type " + type);
        } else if (cmd == "wait" || cmd == "serve") {
            uint64_t deadline = arg > 0 ? NowMs() + uint64_t(arg) : UINT64_MAX;
            Frame f;
            while (NowMs() < deadline && !m_clientClosed && m_client >= 0) {
                // The cap also keeps the value within an int when the deadline is UINT64_MAX.
                uint64_t left = deadline - NowMs();
                ReadFrame(f, int(left < 200 ? left : 200));
            }
        } else if (cmd == "flood") {
            std::istringstream a(rest);
            size_t bytes = 0;
            long ms = 0;
            std::string hex;
            if (!(a >> bytes >> ms) || !std::getline(a, hex)) return fail("flood needs BYTES MS HEX");
            bool ok = false;
            auto unit = ParseHex(hex, &ok);
            if (!ok || unit.empty()) return fail("bad hex");
            // The count sent is not looked at: a client that leaves during the flood does not fail
            // the script.
            Flood(unit, bytes, int(ms));
        } else if (cmd == "keepalive") {
            m_keepAliveMs = uint32_t(arg);
        } else if (cmd == "close") {
            CloseClient();
        } else {
            return fail("unknown command " + cmd);
        }
    }
    return true;
}
