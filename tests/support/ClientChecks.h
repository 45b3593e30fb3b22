#pragma once
// Small helpers the scene and window tests share: a payload framed as the server sends it, whether
// the quit message was posted (the queue is emptied), and the last player the registry keeps.
#include <cstdint>
#include <string>
#include <vector>

#include "net/CNetClient.h"
#include "platform/ByteWriter.h"
#include "platform/MessagePump.h"
#include "platform/RegistryAccess.h"
#include "platform/Window.h"

inline std::vector<uint8_t> NetFrame(const std::vector<uint8_t>& payload) {
    ByteWriter out;
    out.U16(kFrameStart);
    out.U16(uint16_t(payload.size() + 6));
    out.Bytes(payload.data(), payload.size());
    out.U16(kFrameEnd);
    return out.Data();
}

inline bool QuitWasPosted() {
    platform::messagequeue::Message m;
    bool posted = false;
    while (platform::messagepump::PeekMessage(m))
        if (m.message == platform::messagequeue::WM_QUIT) posted = true;
    return posted;
}

struct LastPlayer {
    bool saved = false;   // both values were there
    uint32_t slot = 0;
    std::string name;     // as stored: without a terminator
};

inline LastPlayer ReadLastPlayer() {
    LastPlayer p;
    uint32_t size = 4;
    char name[32] = {};
    uint32_t nameSize = sizeof name;
    using platform::registryaccess::RegReadUserValue;
    p.saved = RegReadUserValue(kPlayerDataKey, "LastPlayerPos", REG_DWORD, &p.slot, &size) == 1 &&
              RegReadUserValue(kPlayerDataKey, "LastPlayerName", REG_SZ, name, &nameSize) == 1;
    if (p.saved) p.name.assign(name, nameSize);
    return p;
}
