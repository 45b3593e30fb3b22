/*
 * Builds a character's visible look from its record: the body mesh, the part meshes attached to it
 * and the private textures that hold recoloured copies of archive art. LoadAppearance sets up the
 * kind record, body and textures and then builds the parts; ChangePart rebuilds a single part and
 * relies on what LoadAppearance left behind. Worn items and default looks both pass through
 * PartWeaponRecord, whose result names the mesh and the texture. The skill, weapon and motion
 * queries at the end read the same record, and the motion also depends on the style set when the
 * weapon was built.
 */
#include "world/CCharacter.h"

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "world/WeaponGlow.h"

namespace {

// Width x height of the private textures of parts 0..5.
constexpr uint16_t kPartTextureSize[CCharacter::kPartTextureCount][2] = {
    {64, 64}, {128, 128}, {128, 128}, {32, 64}, {32, 64}, {64, 64}};
constexpr uint8_t kCopyThenTint = 1;

// Texture numbers count from 1, so number 1 is the archive's entry 0, and 0 means no texture.
Surface* ArchiveTexture(const CTexArchive* archive, int number) {
    return archive && number >= 1 ? archive->TextureAt(size_t(number - 1)) : nullptr;
}

Surface* WeaponTextureOf(const WeaponRecord* w) { return w ? ArchiveTexture(WeaponTextures.get(), w->textureNumber) : nullptr; }

CNxdMesh* WeaponMeshOf(const WeaponRecord* w) { return w ? ResourceCache.GetWeaponMesh(int(w->meshNumber) - 1) : nullptr; }

// A part whose art is missing shows nothing rather than what it showed before.
void ClearTexture(Surface* texture) {
    if (!texture) return;
    BltFx fx;
    texture->Blt(nullptr, nullptr, nullptr, kBltColorFill, &fx);
}

// Copies the source into the private texture, recoloured by the row; clears it without a source.
void CopyPartTexture(Surface* source, Surface* target, uint8_t paletteRow) {
    if (!source) {
        ClearTexture(target);
        return;
    }
    CopySurfaceTinted(source, target, paletteRow, kCopyThenTint);
}

bool IsKnownKind(uint8_t kind) { return kind >= 1 && kind <= 6; }

}  // namespace

CCharacter::CCharacter() = default;

CCharacter::~CCharacter() {
    for (Texture& t : partTexture) {
        // The cache is given the raw pointer, so it has to be told before reset destroys the
        // texture.
        ResourceCache.ForgetTexture(t.get());
        t.reset();
    }
    waypoints.reset();
    balloonText.clear();
    ReleaseGridCell();
    body.Release();
}

void CCharacter::ForwardSetTilePosition(Vector3 tile) { SetTilePosition(tile.x, tile.y, tile.z); }
void CCharacter::ForwardSetWorldPosition(Vector3 world) { SetWorldPosition(world.x, world.y, world.z); }

// Finds the model shown for parts 1 to 6, or null when there is none. Numbers count from 1 and
// tables from 0: item 120 worn by kind 3 is looked up as 119, its weaponModels[2] is read, and a
// model of 45 there gives weapon entry 44.
const WeaponRecord* CCharacter::PartWeaponRecord(const CharacterRecord& record, const CharRecord* kindRecord, int part) {
    if (!kindRecord || !IsKnownKind(record.kind) || part < 1 || part > 6) return nullptr;
    const ItemSlot& slot = record.equipment[size_t(part)];
    int model = 0;
    if (slot.itemId == 0) {
        if (part == 6) return nullptr;   // no default weapon: an empty hand shows nothing
        // Parts 1 to 4 use defaultParts 0 to 3; part 5 has a field of its own.
        model = part == 5 ? kindRecord->defaultPart5 : kindRecord->defaultParts[size_t(part - 1)];
    } else {
        const ItemRecord* item = TableMgr.FindItem(int(slot.itemId) - 1);
        if (!item) return nullptr;
        model = item->weaponModels[size_t(record.kind - 1)];
    }
    return TableMgr.GetWeapon(model - 1);
}

void CCharacter::LoadAppearance(const CharacterRecord* source) {
    // With a null source the look is rebuilt from the record already held.
    if (source) record = *source;
    kindRecord = IsKnownKind(record.kind) ? TableMgr.GetChar(record.kind - 1) : nullptr;
    // A kind without a record or a body without a mesh leaves the body empty: it draws nothing.
    CNxdMesh* mesh = kindRecord ? ResourceCache.GetCharMesh(int(kindRecord->meshNumber) - 1) : nullptr;
    if (mesh) {
        body.CopyFrom(*mesh);
        body.BuildDrawBuffers();
    } else {
        body.Release();
    }
    // Textures from an earlier load are kept and overwritten, so only missing ones are created.
    for (int i = 0; i < kPartTextureCount; ++i)
        if (!partTexture[size_t(i)]) partTexture[size_t(i)] = CreateTexture(kPartTextureSize[i][0], kPartTextureSize[i][1]);
    // The parts come last because they attach to the body and fill the textures prepared above.
    for (int part = 0; part < kPartCount; ++part) BuildPart(part);
}

void CCharacter::ChangePart(int part) {
    if (part < 0 || part >= kPartCount) return;
    BuildPart(part);
    // The glow is chosen from the mesh and style that BuildPart has just set, so it must follow;
    // with an empty hand these are null and 0.
    if (part == 6) SelectWeaponGlow(weaponMesh, record.equipment[6], weaponStyle, record.school);
}

void CCharacter::BuildPart(int part) {
    // Part 6 has no private texture: the weapon is shown with the archive's own.
    Surface* own = part < kPartTextureCount ? partTexture[size_t(part)].get() : nullptr;
    switch (part) {
    case 0: {
        Surface* source = kindRecord ? ArchiveTexture(CharacterTextures.get(), kindRecord->bodyTexture) : nullptr;
        CopyPartTexture(source, own, record.tint[0]);
        break;
    }
    case 1:
        BuildWornPart(part, partMesh1, kPart1Channel);
        break;
    case 2:
        BuildWornPart(part, partMesh2, kPart2Channel);
        break;
    case 3:
    case 4:
        // The second materials of the part-1 and part-2 meshes: never recoloured.
        CopyPartTexture(WeaponTextureOf(PartWeaponRecord(record, kindRecord, part)), own, 0);
        break;
    case 5: {
        const WeaponRecord* w = PartWeaponRecord(record, kindRecord, part);
        // Only the default look is copied and tinted. A worn item uses the archive texture
        // directly through the override, which must be null again when the default returns.
        if (record.equipment[5].itemId == 0) {
            CopyPartTexture(WeaponTextureOf(w), own, record.tint[5]);
            part5TextureOverride = nullptr;
        } else {
            part5TextureOverride = WeaponTextureOf(w);
            // Without this, a worn item lacking a texture would leave the earlier look in the
            // private one.
            if (!part5TextureOverride) ClearTexture(own);
        }
        partMesh5 = WeaponMeshOf(w);
        if (partMesh5) body.AttachPart(partMesh5, kPart5Channel);
        else body.DetachPart(kPart5Channel);
        break;
    }
    case 6:
        BuildWeapon();
        break;
    default:
        break;
    }
}

// mesh refers to the caller's member, so the stored pointer and the attached channel change
// together; a missing mesh empties both.
void CCharacter::BuildWornPart(int part, CNxdMesh*& mesh, int channel) {
    const WeaponRecord* w = PartWeaponRecord(record, kindRecord, part);
    // The default look takes the record's tint; a worn item keeps its own colours.
    const uint8_t row = record.equipment[size_t(part)].itemId == 0 ? record.tint[size_t(part)] : 0;
    CopyPartTexture(WeaponTextureOf(w), partTexture[size_t(part)].get(), row);
    mesh = WeaponMeshOf(w);
    if (mesh) body.AttachPart(mesh, channel);
    else body.DetachPart(channel);
}

void CCharacter::BuildWeapon() {
    // The previous weapon may hang in either channel, so both are emptied. The fields are reset
    // before the early returns, so that an empty hand or an unknown item keeps nothing of the old
    // weapon.
    body.DetachPart(kShoulderWeaponChannel);
    body.DetachPart(kHandWeaponChannel);
    weaponMesh = nullptr;
    weaponTexture = nullptr;
    weaponStyle = 0;
    if (record.equipment[6].itemId == 0) return;
    const ItemRecord* item = TableMgr.FindItem(int(record.equipment[6].itemId) - 1);
    const WeaponRecord* w = PartWeaponRecord(record, kindRecord, 6);
    if (!item || !w) return;
    weaponMesh = WeaponMeshOf(w);
    weaponTexture = WeaponTextureOf(w);
    if (weaponMesh)
        body.AttachPart(weaponMesh, item->weaponType == kShoulderWeaponType ? kShoulderWeaponChannel : kHandWeaponChannel);
    // The style is set even when the mesh is missing, so motions still follow the weapon's type.
    weaponStyle = item->weaponType;
}

// k is 0 for the active slot and 1 for the stance slot. The result is 0 for another k, an empty
// slot or an unknown skill.
uint8_t CCharacter::GetMoogongType(int k) const {
    if (k != 0 && k != 1) return 0;
    const uint16_t skill = record.MoogongAt(k == 0 ? record.activeMoogongSlot : record.stanceMoogongSlot);
    if (skill == 0) return 0;
    const MoogongSkillRecord* r = TableMgr.GetMoogongSkill(int(skill) - 1);
    return r ? r->type : 0;
}

uint8_t CCharacter::GetStanceMoogongType() const {
    const uint8_t type = GetMoogongType(1);
    // Only types 9 to 13 pass: type 8 in the stance slot gives 0, type 9 gives 9.
    return type >= 9 && type <= 13 ? type : 0;
}

const MoogongSkillRecord* CCharacter::GetActiveMoogongRecord() const {
    const uint16_t skill = record.MoogongAt(record.activeMoogongSlot);
    return skill ? TableMgr.GetMoogongSkill(int(skill) - 1) : nullptr;
}

bool CCharacter::IsWeaponSuited() const {
    const uint16_t weaponId = record.equipment[6].itemId;
    if (weaponId == 0) return false;
    const ItemRecord* item = TableMgr.FindItem(int(weaponId) - 1);
    if (!item) return false;
    // Only items of kind 7 are matched against the active skill; others suit any skill.
    if (item->kind != 7) return true;
    const MoogongSkillRecord* skill = GetActiveMoogongRecord();
    // Having no active skill suits too; otherwise a skill of weapon type 2 with an item of type 3
    // gives false.
    return !skill || skill->weaponType == item->weaponType;
}

// The result depends on weaponStyle, which is 0 with an empty hand, so a weapon change alters the
// motion of the same slot.
uint16_t CCharacter::MotionFor(int slot) const { return kindRecord ? kindRecord->Motion(weaponStyle, slot) : 0; }
