/*
 * Converts a character record to and from its fixed byte layout, and holds small helpers for its
 * texts, skill slots and kind numbers. Parse and Serialize name the same fields in the same order.
 * Nothing in the data marks where a field begins, so a field added, moved or resized in one must
 * change identically in the other.
 */
#include "world/CharacterRecord.h"

#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

// Fills a local record and hands it out only if the reader is still good after the last field, so
// a caller never sees a half-read one.
CharacterRecord CharacterRecord::Parse(ByteReader& in) {
    CharacterRecord r;
    r.kind = in.U8();
    r.bodyType = in.U8();
    r.school = in.U8();
    // The three texts are fixed-width blocks without a length prefix, so their padding is consumed
    // too.
    in.Bytes(r.name.data(), r.name.size());
    in.Bytes(r.statusText.data(), r.statusText.size());
    in.Bytes(r.guildName.data(), r.guildName.size());
    r.guildRank = in.U8();
    r.level = in.U8();
    r.experience = in.U32();
    r.nextLevelExperience = in.U32();
    r.fame = in.I32();
    for (int16_t& s : r.stats) s = in.I16();
    r.freeStatPoints = in.U16();
    r.hp = in.I32();
    r.hpMax = in.I32();
    r.energy = in.I16();
    r.energyMax = in.I16();
    r.unused84 = in.U16();
    r.stamina = in.I16();
    r.staminaMax = in.I16();
    r.unused90 = in.U16();
    r.pkValue = in.I32();
    r.gmFlag = in.U8();
    r.unused97 = in.U8();
    r.chatBan = in.I16();
    r.activeMoogongSlot = in.U8();
    r.stanceMoogongSlot = in.U8();
    // Reads 18 values, entry 0 included; skipping it would shift every later field by two bytes.
    for (uint16_t& m : r.moogong) m = in.U16();
    r.creationTileX = in.U16();
    r.creationTileZ = in.U16();
    in.Bytes(r.tint.data(), r.tint.size());
    // A slot takes 24 bytes: ten equipment slots from offset 148 end at 388, where the bag starts.
    for (ItemSlot& s : r.equipment) s = ItemSlot::Read(in);
    for (ItemSlot& s : r.bag) s = ItemSlot::Read(in);
    for (ItemSlot& s : r.storage) s = ItemSlot::Read(in);
    for (uint16_t& v : r.look) v = in.U16();
    r.markedMap = in.U8();
    r.unused1937 = in.U8();
    r.markedX = in.U16();
    r.markedZ = in.U16();
    in.Bytes(r.unused1942.data(), r.unused1942.size());
    return in.Ok() ? r : CharacterRecord{};
}

void CharacterRecord::Serialize(ByteWriter& out) const {
    out.U8(kind);
    out.U8(bodyType);
    out.U8(school);
    out.Bytes(name.data(), name.size());
    out.Bytes(statusText.data(), statusText.size());
    out.Bytes(guildName.data(), guildName.size());
    out.U8(guildRank);
    out.U8(level);
    out.U32(experience);
    out.U32(nextLevelExperience);
    out.I32(fame);
    for (int16_t s : stats) out.I16(s);
    out.U16(freeStatPoints);
    out.I32(hp);
    out.I32(hpMax);
    out.I16(energy);
    out.I16(energyMax);
    out.U16(unused84);
    out.I16(stamina);
    out.I16(staminaMax);
    out.U16(unused90);
    out.I32(pkValue);
    out.U8(gmFlag);
    out.U8(unused97);
    out.I16(chatBan);
    out.U8(activeMoogongSlot);
    out.U8(stanceMoogongSlot);
    for (uint16_t m : moogong) out.U16(m);
    out.U16(creationTileX);
    out.U16(creationTileZ);
    out.Bytes(tint.data(), tint.size());
    for (const ItemSlot& s : equipment) s.Write(out);
    for (const ItemSlot& s : bag) s.Write(out);
    for (const ItemSlot& s : storage) s.Write(out);
    for (uint16_t v : look) out.U16(v);
    out.U8(markedMap);
    out.U8(unused1937);
    out.U16(markedX);
    out.U16(markedZ);
    out.Bytes(unused1942.data(), unused1942.size());
}

uint16_t CharacterRecord::MoogongAt(int slot) const {
    // Slot bytes come from the server; 18 and above would reach the creation tile behind the table.
    if (slot < kFirstMoogongSlot || slot > kLastMoogongSlot) return 0;
    // The slot number is the index itself, with no minus one, because entry 0 is part of the
    // array.
    return moogong[size_t(slot)];
}

// The length search stops at the width because a completely filled field has no terminator.
std::string CharacterRecord::Text(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

void CharacterRecord::SetText(char* field, size_t width, const std::string& text) {
    const size_t n = text.size() < width ? text.size() : width;
    // Clearing first removes the tail of a longer old text. A text that fills the field leaves no
    // NUL.
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), n);
}

// Body type 1 gives kinds 1..3 and body type 2 gives 4..6: school 2 with body type 2 is 3 * 1 + 2
// = 5.
uint8_t CharacterKindOf(uint8_t school, uint8_t bodyType) {
    if (school < 1 || school > 3 || bodyType < 1 || bodyType > 2) return 0;
    return uint8_t(3 * (bodyType - 1) + school);
}

// Undoes CharacterKindOf for the school: kind 5 gives 4 % 3 + 1 = 2.
uint8_t SchoolOfKind(uint8_t kind) { return kind >= 1 && kind <= 6 ? uint8_t((kind - 1) % 3 + 1) : 0; }
