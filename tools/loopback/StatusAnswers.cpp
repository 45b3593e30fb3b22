#include "tools/loopback/StatusAnswers.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

void StatusAnswers::Place(const CharacterRecord& record, uint16_t x, uint16_t z) {
    stats = record.stats;
    freePoints = record.freeStatPoints;
    hpMax = record.hpMax;
    tileX = x;
    tileZ = z;
}

std::optional<StatusAnswers::Packets> StatusAnswers::Answer(const std::vector<uint8_t>& request) {
    ByteReader in(request.data(), request.size());
    const uint16_t type = in.U16();
    if (type == kRevive) {
        ByteWriter out;
        out.U16(kReset);
        out.U16(tileX);
        out.U16(tileZ);
        out.I32(hpMax);
        return Packets{out.Data()};
    }
    if (type != kRaise) return std::nullopt;
    const uint8_t stat = in.U8();
    // A stat outside 1..5 or no point to spend: the values stand as they were.
    if (in.Ok() && stat >= 1 && stat <= 5 && freePoints > 0) {
        ++stats[size_t(stat - 1)];
        --freePoints;
    }
    ByteWriter out;
    out.U16(kRaise);
    for (int16_t s : stats) out.U16(uint16_t(s));
    out.U16(freePoints);
    // Derived values follow the stats: twice each, in stat order.
    for (int16_t s : stats) out.U16(uint16_t(s * 2));
    return Packets{out.Data()};
}
