#pragma once
// Another player as the server shows it: made from its appear packet, refreshed by later ones,
// walked by the move packet and removed by the removal packet. It never sends anything.
#include <cstdint>
#include <memory>

#include "world/CCharacter.h"

class ByteReader;

class COtherCharacter : public CCharacter {
public:
    static constexpr size_t kAppearSize = 206;   // 0x3EB with its type
    static constexpr size_t kMoveSize = 9;       // 0x44E with its type

    COtherCharacter() = default;
    ~COtherCharacter() override = default;

    // From a 0x3EB body read from its kind on (the reader stands after the id). Null for a short
    // body or a kind without a char.tbl record; nothing is taken on the walk grid then.
    static std::unique_ptr<COtherCharacter> CreateFromPacket(ByteReader& in);
    // A later 0x3EB for this character; false, nothing changed, for the same faults.
    bool Refresh(ByteReader& in);
    // The move packet's walk toward a tile with a move mode.
    void MoveByPacket(uint16_t x, uint16_t z, uint8_t mode);

    void Update() override;

private:
    struct Appear;
    static bool ReadAppear(ByteReader& in, Appear& out);
    void Apply(const Appear& a, bool refresh);
    void DeriveLook();
};
