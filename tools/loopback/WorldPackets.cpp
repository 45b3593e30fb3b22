/*
 * Each function appends its arguments to a fresh ByteWriter in wire order and returns the bytes,
 * so nothing is shared between calls. The packets carry no field names or offsets, so the order
 * and width of the writes are the format. Changing one shifts everything after it and breaks the
 * sizes the header gives.
 */
#include "tools/loopback/WorldPackets.h"

#include "platform/ByteWriter.h"

std::vector<uint8_t> CharacterAppearPacket(const CharacterAppearFields& f) {
    ByteWriter w;
    w.U16(0x3EB);
    w.U16(f.id);
    w.U8(f.kind);
    w.U16(f.x);
    w.U16(f.z);
    w.FixedString(f.name, 14);
    // Six slots of 24 bytes take 144 of the 206 bytes; the fields before them take 23 and those
    // after them 39.
    for (const ItemSlot& s : f.equipment) s.Write(w);
    w.Bytes(f.tint.data(), f.tint.size());
    w.U8(f.direction);
    w.U8(f.pkMode);
    w.I32(f.pkValue);
    w.I32(f.fame);
    w.U8(f.combatMode);
    w.U16(f.action);
    w.U8(f.moveMode);
    w.U8(f.slot);
    w.U16(f.skill);
    w.U8(f.stance);
    w.FixedString(f.guildName, 14);
    w.U8(f.guildRank);
    return w.Data();
}

std::vector<uint8_t> CharacterMovePacket(uint16_t id, uint16_t x, uint16_t z, uint8_t mode) {
    ByteWriter w;
    w.U16(0x44E);
    w.U16(id);
    w.U16(x);
    w.U16(z);
    w.U8(mode);
    return w.Data();
}

std::vector<uint8_t> MonsterAppearPacket(uint16_t id, uint8_t kind, uint16_t x, uint16_t z, int32_t hp,
                                         uint8_t direction) {
    ByteWriter w;
    w.U16(0x578);
    w.U16(id);
    w.U8(kind);
    w.U16(x);
    w.U16(z);
    w.I32(hp);
    w.U8(direction);
    return w.Data();
}

std::vector<uint8_t> MonsterStepPacket(uint16_t id, uint16_t x, uint16_t z, uint8_t kind) {
    ByteWriter w;
    w.U16(0x57C);
    w.U16(id);
    w.U16(x);
    w.U16(z);
    w.U16(x);
    w.U16(z);
    // Kind comes last here, whereas the appear packet puts it straight after the id, so the two
    // layouts can't share a reader.
    w.U8(kind);
    return w.Data();
}

std::vector<uint8_t> NpcAppearPacket(uint16_t id, uint8_t kind, uint16_t x, uint16_t z, uint8_t direction,
                                     const std::string& name) {
    ByteWriter w;
    w.U16(0x514);
    w.U16(id);
    w.U8(kind);
    w.U16(x);
    w.U16(z);
    w.U8(direction);
    w.FixedString(name, 20);
    return w.Data();
}

std::vector<uint8_t> GroundItemAppearPacket(uint16_t groundId, uint16_t x, uint16_t z, const ItemSlot& item) {
    ByteWriter w;
    w.U16(0x6A4);
    w.U16(groundId);
    w.U16(x);
    w.U16(z);
    item.Write(w);
    return w.Data();
}
