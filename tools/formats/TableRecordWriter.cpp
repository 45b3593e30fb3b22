/*
 * Turns a table record struct back into its fixed-size byte image. Each SerializeRecord overload
 * starts a RecordPatch on the record's stored bytes, writes the decoded fields over them at fixed
 * byte offsets and takes the result. Bytes that no field covers therefore keep their stored
 * values, and a changed field wins over the stored copy. The offsets are the file layout, so they
 * must agree with the code that reads the same tables.
 */
#include "tools/formats/TableRecordWriter.h"

#include <array>
#include <string>

#include "platform/ByteWriter.h"

namespace {

// Puts fields over a copy of a record's stored bytes.
class RecordPatch {
public:
    // N comes from the record's bytes array, so the output has its full length before the first
    // field is put.
    template <size_t N>
    explicit RecordPatch(const std::array<uint8_t, N>& bytes) { m_out.Bytes(bytes.data(), N); }

    // at() throws std::out_of_range for an offset past the end of the record instead of growing
    // the output.
    void U8(size_t at, uint8_t v) { m_out.Data().at(at) = v; }
    // The cast keeps the two's complement bits: -2 is stored as 0xFFFE.
    void I16(size_t at, int16_t v) { m_out.PutU16At(at, uint16_t(v)); }
    void U16(size_t at, uint16_t v) { m_out.PutU16At(at, v); }
    void U32(size_t at, uint32_t v) { m_out.PutU32At(at, v); }
    void I32(size_t at, int32_t v) { m_out.PutU32At(at, uint32_t(v)); }
    template <size_t N> void U8s(size_t at, const std::array<uint8_t, N>& v) { for (size_t i = 0; i < N; ++i) U8(at + i, v[i]); }
    // N is the length of the array in the record struct, so lengthening that array there would
    // make this loop run over the fields that follow.
    template <size_t N> void U16s(size_t at, const std::array<uint16_t, N>& v) { for (size_t i = 0; i < N; ++i) U16(at + 2 * i, v[i]); }
    template <size_t N> void U32s(size_t at, const std::array<uint32_t, N>& v) { for (size_t i = 0; i < N; ++i) U32(at + 4 * i, v[i]); }
    // A text field of `width` bytes: cut to the width and padded with NULs.
    void Text(size_t at, size_t width, const std::string& s) {
        // A string as long as the width or longer leaves no terminating NUL: with width 20, 20
        // characters fill the whole field.
        for (size_t i = 0; i < width; ++i) U8(at + i, i < s.size() ? uint8_t(s[i]) : 0);
    }
    // Moves the buffer out, so it has to be the last call on a patch.
    std::vector<uint8_t> Take() { return std::move(m_out.Data()); }

private:
    ByteWriter m_out;
};

}  // namespace

std::vector<uint8_t> SerializeRecord(const ExternMenuRecord& r) {
    RecordPatch p(r.bytes);
    p.U8(0, r.groupNumber);
    p.U8(1, r.frameCount);
    p.U8s(2, r.textures);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const WaterRecord& r) {
    RecordPatch p(r.bytes);
    p.I16(674, r.surfaceHeight);
    p.U16(676, r.waveRow);
    p.U16(678, r.swayFactor);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const BuildingRecord& r) {
    RecordPatch p(r.bytes);
    p.U16(1602, r.groupNumber);
    // From 1604 to the flags at 1636 there are 32 bytes, room for 16 texture numbers.
    p.U16s(1604, r.objectTextures);
    p.U8s(1636, r.fadeFlags);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const NatureRecord& r) {
    RecordPatch p(r.bytes);
    p.U16(902, r.groupNumber);
    p.U16s(904, r.objectTextures);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const CharRecord& r) {
    RecordPatch p(r.bytes);
    // One byte here, unlike the 16-bit meshNumber of NPC and mob records; byte 1 keeps its stored
    // value.
    p.U8(0, r.meshNumber);
    p.U16(2, r.defaultPart5);
    p.U16(6, r.labelHeight);
    p.U16(8, r.bodyTexture);
    p.U16s(10, r.defaultParts);
    p.U16s(46, r.motions);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const AniRecord& r) {
    RecordPatch p(r.bytes);
    p.U16(0, r.lastFrame);
    p.U16s(2, r.hitFrames);
    p.U16s(22, r.soundFrames);
    p.U16s(42, r.soundNumbers);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const NpcRecord& r) {
    RecordPatch p(r.bytes);
    p.U16(0, r.meshNumber);
    p.U16s(2, r.motions);
    p.U16(22, r.textureNumber);
    p.U16(42, r.labelHeight);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const MobRecord& r) {
    RecordPatch p(r.bytes);
    // The name takes bytes 2 to 27, right up to maxHp at 28; bytes 0, 1, 34 and 35 stay as stored.
    p.Text(2, 26, r.name);
    p.I32(28, r.maxHp);
    p.U16(32, r.meshNumber);
    p.U16s(36, r.motions);
    p.U16(56, r.textureNumber);
    p.U8(76, r.walkSpeed);
    p.U8(77, r.runSpeed);
    p.U16(148, r.labelHeight);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const ItemUpgradeRecord& r) {
    RecordPatch p(r.bytes);
    p.U8(0, r.optionType);
    p.U8(1, r.upgradeClass);
    p.U8(2, r.maxLevel);
    p.U8(3, r.addRate);
    p.U8s(4, r.raiseRates);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const WeaponRecord& r) {
    RecordPatch p(r.bytes);
    p.U16(0, r.meshNumber);
    p.U16(2, r.textureNumber);
    p.U16(4, r.trailLength);
    p.U8(6, r.trailSide);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const MoogongSkillRecord& r) {
    RecordPatch p(r.bytes);
    p.Text(0, 20, r.name);
    p.U8(20, r.type);
    p.U8(21, r.minLevel);
    p.U8(22, r.iconNumber);
    p.U8(23, r.weaponType);
    // Bytes 28, 29, 31, 34 and 37 to 39 have no field and stay as stored.
    p.U16(24, r.infoValue1);
    p.U16(26, r.infoValue2);
    p.U8(30, r.infoValue3);
    p.U16(32, r.energyCost);
    p.U8(35, r.casterEffect);
    p.U8(36, r.targetEffect);
    p.U32(40, r.trailColour);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const DialogRecord& r) {
    RecordPatch p(r.bytes);
    p.U8(44, r.buttonCount);
    p.U16s(46, r.buttonLabels);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const DialogTextRecord& r) {
    RecordPatch p(r.bytes);
    p.Text(0, 300, r.text);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const DialogButtonRecord& r) {
    RecordPatch p(r.bytes);
    p.Text(0, 20, r.label);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const ItemRecord& r) {
    RecordPatch p(r.bytes);
    p.U16(0, r.id);
    p.U8(2, r.kind);
    p.U16(4, r.groundModel);
    p.U16(6, r.textureNumber);
    p.U16(8, r.iconNumber);
    // Six 16-bit values fit between 14 and 26, and four between 26 and the name at 34.
    p.U16s(14, r.weaponModels);
    p.U16s(26, r.sounds);
    p.Text(34, 21, r.name);
    p.U8(55, r.weaponType);
    p.U16(58, r.maxDurability);
    p.U32s(60, r.prices);
    p.U32(68, r.stackLimit);
    p.U8(77, r.schoolRequirement);
    p.U8(78, r.classRequirement);
    p.U16s(82, r.requirements);
    p.U8s(94, r.effectKinds);
    p.U16s(98, r.effectValues);
    p.U16s(122, r.attributes);
    return p.Take();
}

std::vector<uint8_t> SerializeRecord(const ItemOptionRecord& r) {
    RecordPatch p(r.bytes);
    p.U8(2, r.optionType);
    p.U8(3, r.level);
    p.Text(4, 10, r.name);
    p.U16(14, r.value);
    p.U16s(16, r.requirementAdds);
    p.U32s(28, r.priceAdds);
    return p.Take();
}
