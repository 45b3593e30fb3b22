// The frame cutter over arbitrary received bytes: fed in two reads at a split the input chooses, and
// again in many small reads of a size it chooses, so searches that resume across reads are tried.
#include <cstddef>
#include <cstdint>

#include "net/CNetClient.h"

namespace {

void DrainChecked(CNetClient& client) {
    while (client.PacketCount() > 0) {
        CNetPacket* p = client.FrontPacket();
        if (p->Length() < 2) __builtin_trap();   // every queued packet carries its type
        client.PopPacket();
    }
    if (client.RingCount() > 65536) __builtin_trap();   // what waits for the rest stays bounded
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t sent = 0;
    {
        CNetClient client;
        client.SetOutgoingSink([&](const uint8_t*, size_t n) { sent += n; });
        size_t split = data[0] % (size);
        client.ReceiveBytesForTests(data + 1, split);
        client.ReceiveBytesForTests(data + 1 + split, size - 1 - split);
        DrainChecked(client);
    }
    {
        CNetClient client;
        client.SetOutgoingSink([&](const uint8_t*, size_t n) { sent += n; });
        size_t chunk = size_t(data[0] % 16) + 1;
        for (size_t at = 1; at < size; at += chunk) {
            client.ReceiveBytesForTests(data + at, at + chunk <= size ? chunk : size - at);
            DrainChecked(client);
        }
    }
    return 0;
}
