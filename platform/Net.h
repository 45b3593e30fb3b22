#pragma once
// TCP sockets for the one server connection: a blocking connect, then non-blocking use. The pump
// (MessagePump.h) has the socket message posted (FD_READ or FD_CLOSE in the low word of lParam, the
// socket in wParam) and each socket's outgoing buffer flushed while it is writable, so a frame handed
// to Send is never half sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/System.h"

namespace platform::net {

using Socket = int;
constexpr Socket kInvalidSocket = -1;
constexpr uint32_t FD_READ = 0x01;
constexpr uint32_t FD_CLOSE = 0x20;

// A strict dotted IPv4 address ("a.b.c.d", each 0..255); the address in network byte order.
bool ParseDottedAddress(const std::string& text, uint32_t* address);
// The first IPv4 address of a host name; false when the name does not resolve.
bool LookupHost(const std::string& name, uint32_t* address);

Socket CreateStreamSocket();
bool BindAny(Socket s);
void SetBufferSizes(Socket s, int bytes);
bool ConnectBlocking(Socket s, uint32_t address, uint16_t port);   // non-blocking afterwards
// Asks for `message` to `window` on the given events.
void SelectMessages(Socket s, WindowHandle window, uint32_t message, uint32_t events);
int  Receive(Socket s, void* buffer, int size);       // >0 bytes, 0 peer closed, -1 nothing or error
// Bytes queued and not yet written may not pass this: far above anything the game sends, so a
// peer that lets that much wait has stopped reading.
constexpr size_t kMaxPendingOutput = 1024 * 1024;

// Queues and writes; false on a socket error. A backlog that would pass kMaxPendingOutput queues
// nothing of the bytes and ends the connection as a peer's close does (FD_CLOSE, once).
bool Send(Socket s, const void* data, size_t size);
size_t PendingOutput(Socket s);
// Ends the connection at once as a backlog past the cap does: reset, FD_CLOSE once, nothing more sent.
void Reset(Socket s);
size_t OutputBufferBytes(Socket s);                   // the buffer's bytes, written part included
void CloseSocket(Socket s);                           // also drops its queued socket messages

void Pump();                                          // called by the pump each round

// The loopback server's side: a socket listening on 127.0.0.1 (port 0 takes a free one, told in
// boundPort; -1 on failure) and a blocking accept that waits at most timeoutMs. They keep no state,
// so the server's own thread may call them; every other call here shares the client's socket table
// and belongs to the main thread.
int ListenLoopback(uint16_t port, uint16_t* boundPort);
Socket Accept(int listener, int timeoutMs);

}  // namespace platform::net
