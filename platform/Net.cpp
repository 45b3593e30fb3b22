#include "platform/Net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "platform/MessageQueue.h"

namespace platform::net {
namespace {

struct SocketState {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uint32_t events = 0;
    bool readNoticeQueued = false;   // one FD_READ at a time, re-armed by the next receive
    bool closeNoticed = false;       // FD_CLOSE is posted once
    bool givenUp = false;            // the peer stopped reading: nothing more is sent
    std::vector<uint8_t> out;        // bytes accepted by Send; those before outStart are written
    size_t outStart = 0;
};

// The written part is dropped once it is this large and outweighs the unsent rest, so the buffer
// follows the backlog and each byte is moved at most about once.
constexpr size_t kCompactAt = 64 * 1024;

std::map<Socket, SocketState>& States() {
    static auto* states = new std::map<Socket, SocketState>;   // never destroyed, see CloseSocket
    return *states;
}

void PostNotice(Socket s, SocketState& st, uint32_t event) {
    if (!(st.events & event)) return;
    messagequeue::PostMessage(st.window, st.message, uintptr_t(s), intptr_t(event));
}

void NoticeClose(Socket s, SocketState& st) {
    if (st.closeNoticed) return;
    st.closeNoticed = true;
    PostNotice(s, st, FD_CLOSE);
}

// Writes queued bytes until the socket would block; false on a socket error.
bool Flush(Socket s, SocketState& st) {
    while (st.outStart < st.out.size()) {
        ssize_t n = ::send(s, st.out.data() + st.outStart, st.out.size() - st.outStart, MSG_NOSIGNAL);
        if (n > 0) { st.outStart += size_t(n); continue; }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        st.out.clear();
        st.outStart = 0;
        return false;
    }
    if (st.outStart == st.out.size()) {
        st.out.clear();
        st.outStart = 0;
    } else if (st.outStart >= kCompactAt && st.outStart >= st.out.size() - st.outStart) {
        st.out.erase(st.out.begin(), st.out.begin() + std::ptrdiff_t(st.outStart));
        st.outStart = 0;
    }
    return true;
}

// The bytes waiting to be read; -1 when the query fails.
int ReadableBytes(Socket s) {
    int n = 0;
    if (ioctl(s, FIONREAD, &n) != 0) return -1;
    return n;
}

// A backlog beyond the cap means the peer has stopped reading: the connection ends as if the peer
// had closed it, and the memory it held is given back.
void GiveUp(Socket s, SocketState& st) {
    st.givenUp = true;
    std::vector<uint8_t>().swap(st.out);
    st.outStart = 0;
    // A FIN would wait behind the unread bytes, so the connection is reset: connecting to no
    // address dissolves it at once, and the descriptor stays valid until its owner closes it.
    sockaddr none{};
    none.sa_family = AF_UNSPEC;
    ::connect(s, &none, sizeof none);
    NoticeClose(s, st);
}

}  // namespace

bool ParseDottedAddress(const std::string& text, uint32_t* address) {
    int parts = 0;
    uint32_t value = 0;
    size_t i = 0;
    while (parts < 4) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
        unsigned part = 0;
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            part = part * 10 + unsigned(text[i] - '0');
            if (++digits > 3 || part > 255) return false;
            ++i;
        }
        value = (value << 8) | part;
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != '.') return false;
            ++i;
        }
    }
    if (i != text.size()) return false;
    *address = htonl(value);
    return true;
}

bool LookupHost(const std::string& name, uint32_t* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
    *address = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(res);
    return true;
}

Socket CreateStreamSocket() {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return s < 0 ? kInvalidSocket : s;
}

bool BindAny(Socket s) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = 0;
    return ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

void SetBufferSizes(Socket s, int bytes) {
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

bool ConnectBlocking(Socket s, uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    int r;
    do { r = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a); } while (r != 0 && errno == EINTR);
    if (r != 0) return false;
    int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int flags = fcntl(s, F_GETFL, 0);
    fcntl(s, F_SETFL, flags | O_NONBLOCK);
    States()[s];
    return true;
}

void SelectMessages(Socket s, WindowHandle window, uint32_t message, uint32_t events) {
    SocketState& st = States()[s];
    st.window = window;
    st.message = message;
    st.events = events;
}

int Receive(Socket s, void* buffer, int size) {
    auto it = States().find(s);
    if (it != States().end()) it->second.readNoticeQueued = false;
    ssize_t n;
    do { n = ::recv(s, buffer, size_t(size), 0); } while (n < 0 && errno == EINTR);
    if (n == 0 && size > 0 && it != States().end()) NoticeClose(s, it->second);
    if (n < 0) return -1;
    return int(n);
}

bool Send(Socket s, const void* data, size_t size) {
    SocketState& st = States()[s];
    if (st.givenUp) return false;
    if (st.out.size() - st.outStart + size > kMaxPendingOutput && !Flush(s, st)) return false;
    if (st.out.size() - st.outStart + size > kMaxPendingOutput) {
        GiveUp(s, st);   // the frame is not queued at all, so none is sent in part
        return false;
    }
    auto p = static_cast<const uint8_t*>(data);
    st.out.insert(st.out.end(), p, p + size);
    return Flush(s, st);
}

void Reset(Socket s) {
    auto it = States().find(s);
    if (it != States().end() && !it->second.givenUp) GiveUp(s, it->second);
}

size_t PendingOutput(Socket s) {
    auto it = States().find(s);
    return it == States().end() ? 0 : it->second.out.size() - it->second.outStart;
}

size_t OutputBufferBytes(Socket s) {
    auto it = States().find(s);
    return it == States().end() ? 0 : it->second.out.size();
}

void CloseSocket(Socket s) {
    if (s == kInvalidSocket) return;
    auto it = States().find(s);
    if (it != States().end()) {
        messagequeue::RemoveMessages(it->second.message, uintptr_t(s));
        States().erase(it);
    }
    ::close(s);
}

void Pump() {
    for (auto& [s, st] : States()) {
        if (st.closeNoticed && st.out.empty()) continue;
        pollfd p{s, short(POLLIN | (st.out.empty() ? 0 : POLLOUT)), 0};
        if (::poll(&p, 1, 0) <= 0) continue;
        if (p.revents & POLLOUT) Flush(s, st);
        if (st.closeNoticed) continue;
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            int readable = ReadableBytes(s);
            if (readable > 0) {
                if (!st.readNoticeQueued) {
                    st.readNoticeQueued = true;
                    PostNotice(s, st, FD_READ);
                }
            } else if (!st.readNoticeQueued) {
                NoticeClose(s, st);   // readable with nothing to read: the peer has closed
            }
        }
    }
}

int ListenLoopback(uint16_t port, uint16_t* boundPort) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    int one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    socklen_t len = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(s);
        return -1;
    }
    if (boundPort) *boundPort = ntohs(a.sin_port);
    return s;
}

Socket Accept(int listener, int timeoutMs) {
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return kInvalidSocket;
    int s = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return s < 0 ? kInvalidSocket : s;
}

}  // namespace platform::net
