#pragma once
// One received payload: the u16 packet type followed by its body.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CNetPacket {
public:
    explicit CNetPacket(std::vector<uint8_t>&& payload) : m_payload(std::move(payload)) {}
    virtual ~CNetPacket() = default;

    uint32_t Length() const { return uint32_t(m_payload.size()); }
    const uint8_t* Payload() const { return m_payload.data(); }
    uint16_t Type() const { return m_payload.size() >= 2 ? uint16_t(m_payload[0] | (m_payload[1] << 8)) : 0; }
    std::span<const uint8_t> Body() const {                 // the bytes behind the type
        return m_payload.size() >= 2 ? std::span<const uint8_t>(m_payload).subspan(2) : std::span<const uint8_t>();
    }

private:
    std::vector<uint8_t> m_payload;
};
