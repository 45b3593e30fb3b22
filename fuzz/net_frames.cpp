// The frame cutter over arbitrary received bytes, fed in two reads at a split the input chooses.
#include <cstddef>
#include <cstdint>

#include "net/CNetClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CNetClient client;
    size_t sent = 0;
    client.SetOutgoingSink([&](const uint8_t*, size_t n) { sent += n; });
    size_t split = data[0] % (size);
    client.ReceiveBytesForTests(data + 1, split);
    client.ReceiveBytesForTests(data + 1 + split, size - 1 - split);
    while (client.PacketCount() > 0) {
        CNetPacket* p = client.FrontPacket();
        if (p->Length() < 2) __builtin_trap();   // every queued packet carries its type
        client.PopPacket();
    }
    return 0;
}
