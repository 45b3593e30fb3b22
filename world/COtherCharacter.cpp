/*
 * Turns appearance and move packets into the state of another player's character. ReadAppear fills
 * a temporary and checks it, then Apply writes it to the character, either as a new one or as a
 * refresh that keeps record fields the packet does not carry. Apply puts kind and equipment in
 * place before DeriveLook works out the part models from them. Movement afterwards comes through
 * MoveByPacket, and Update adds a trade countdown to the base class's work.
 */
#include "world/COtherCharacter.h"

#include <algorithm>

#include "data/CTableMgr.h"
#include "data/CharRecord.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "world/CSceneLink.h"
#include "world/CWorldMap.h"

struct COtherCharacter::Appear {
    uint8_t kind = 0;
    uint16_t x = 0, z = 0;
    std::array<char, CharacterRecord::kNameSize> name{};
    std::array<ItemSlot, 6> equipment{};
    std::array<uint8_t, 6> tint{};
    uint8_t direction = 0, pkMode = 0;
    int32_t pkValue = 0, fame = 0;
    uint8_t combatMode = 0;
    uint16_t action = 0;
    uint8_t moveMode = 0, slot = 0;
    uint16_t skill = 0;
    uint8_t stance = 0;
    std::string guildName;
    uint8_t guildRank = 0;
};

namespace {
constexpr uint32_t kDying = 4, kDead = 7, kStanding = 1;
}  // namespace

// The reads follow the packet's byte order, so moving one shifts each field after it. Nothing of
// the character is touched here, which lets a failed refresh leave it as it was. The kind check
// also matters later, as kind - 1 is used as an array index.
bool COtherCharacter::ReadAppear(ByteReader& in, Appear& a) {
    a.kind = in.U8();
    a.x = in.U16();
    a.z = in.U16();
    in.Bytes(a.name.data(), a.name.size());
    for (ItemSlot& s : a.equipment) s = ItemSlot::Read(in);
    in.Bytes(a.tint.data(), a.tint.size());
    a.direction = in.U8();
    a.pkMode = in.U8();
    a.pkValue = in.I32();
    a.fame = in.I32();
    a.combatMode = in.U8();
    a.action = in.U16();
    a.moveMode = in.U8();
    a.slot = in.U8();
    a.skill = in.U16();
    a.stance = in.U8();
    // At most 13 bytes and a NUL: the rank byte follows the field.
    a.guildName = in.FixedString(CharacterRecord::kGuildNameSize);
    if (a.guildName.size() >= CharacterRecord::kGuildNameSize) a.guildName.resize(CharacterRecord::kGuildNameSize - 1);
    a.guildRank = in.U8();
    return in.Ok() && a.kind != 0 && TableMgr.GetChar(int(a.kind) - 1) != nullptr;
}

std::unique_ptr<COtherCharacter> COtherCharacter::CreateFromPacket(ByteReader& in) {
    Appear a;
    if (!ReadAppear(in, a)) return nullptr;
    auto c = std::make_unique<COtherCharacter>();
    c->Apply(a, false);
    return c;
}

bool COtherCharacter::Refresh(ByteReader& in) {
    Appear a;
    if (!ReadAppear(in, a)) return false;
    Apply(a, true);
    return true;
}

void COtherCharacter::Apply(const Appear& a, bool refresh) {
    if (!refresh) record = CharacterRecord{};
    record.kind = a.kind;
    record.school = SchoolOfKind(a.kind);
    const Vector3 tile{float(a.x), 0.0f, float(a.z)};
    // A new character also gets its own tile as destination. A refresh is placed through PlaceAt
    // and then tested against the region's size.
    if (!refresh) {
        ForwardSetTilePosition(tile);
        destTile = tile;
    } else {
        PlaceAt(tile);
        // The region's 400-unit grid; the walk grid is built to its size where no map is shown.
        const CWorldMap* map = SceneLink().Map();
        const CPathGrid* grid = ActiveGrid();
        const uint32_t w2 = map ? map->CellsWide() : grid ? grid->Width() : 0;
        const uint32_t h2 = map ? map->CellsHigh() : grid ? grid->Height() : 0;
        // The coordinates are unsigned, so only the upper bound needs a test: with a width of 400,
        // x 399 is inside and 400 is not. With neither map nor grid both sizes are 0 and each tile
        // counts as outside.
        const bool inside = a.x < w2 && a.z < h2;
        if (!inside) {
            // Drawn where the packet put it and every tile test sees (1, 0, 1), a tile it does not
            // take: it holds no cell of the walk grid until it is placed inside again.
            ReleaseGridCell();
            tilePos = Vector3{1.0f, 0.0f, 1.0f};
        }
    }
    std::copy(a.name.begin(), a.name.end(), record.name.begin());
    record.statusText[0] = 0;   // record byte 17 ends a name of all 14 bytes
    // Packet entry 0 goes to record slot 1 and entry 5 to slot 6. Slot 0 is not written.
    for (size_t i = 0; i < a.equipment.size(); ++i) record.equipment[i + 1] = a.equipment[i];
    record.tint = a.tint;
    DeriveLook();
    SetDirection(a.direction);
    pkMode = a.pkMode;
    record.pkValue = a.pkValue;
    record.fame = a.fame;
    combatMode = a.combatMode;
    moveMode = a.moveMode;
    // The skill is stored only for a slot in this range, which also keeps the array index valid.
    // Otherwise the active slot and its skill stay as they were.
    if (a.slot >= CharacterRecord::kFirstMoogongSlot && a.slot <= CharacterRecord::kLastMoogongSlot) {
        record.activeMoogongSlot = a.slot;
        record.moogong[a.slot] = a.skill;
    }
    stance = a.stance;
    LoadAppearance(nullptr);
    uint32_t act = a.action;
    // A refresh keeps only dying and dead from the packet: action 2 becomes 1, while 4 and 7 pass.
    // A new character takes the action as sent.
    if (refresh && act != kDying && act != kDead) act = kStanding;
    SetAction(act);
    record.SetGuildName(a.guildName);
    record.guildRank = a.guildRank;
}

// Part models 0..5: the kind's body texture, then each worn item's model for this kind or the
// kind's default for an empty slot.
void COtherCharacter::DeriveLook() {
    const CharRecord* kindRecord = TableMgr.GetChar(int(record.kind) - 1);
    if (!kindRecord) return;
    record.look[0] = kindRecord->bodyTexture;
    for (int slot = 1; slot <= 5; ++slot) {
        // Slots 1 to 4 read defaultParts[0] to [3]; slot 5 has a field of its own.
        const uint16_t fallback = slot <= 4 ? kindRecord->defaultParts[size_t(slot - 1)] : kindRecord->defaultPart5;
        const ItemSlot& worn = record.equipment[size_t(slot)];
        const ItemRecord* item = worn.itemId ? TableMgr.FindItem(int(worn.itemId) - 1) : nullptr;
        // The default is for an empty slot only. A worn item missing from the table gives model 0,
        // and a known one is indexed by kind, so kind 2 reads weaponModels[1].
        if (worn.itemId == 0) record.look[size_t(slot)] = fallback;
        else record.look[size_t(slot)] = item ? item->weaponModels[size_t(record.kind - 1)] : 0;
    }
}

// Step time and motion are set only when the mode changes, so a run of packets in one mode does
// not set the motion again at each step. A mode outside 1..4 is stored but leaves both alone.
void COtherCharacter::MoveByPacket(uint16_t x, uint16_t z, uint8_t mode) {
    if (mode != moveMode) {
        switch (mode) {
        case 1: SetStepDuration(1); SetMotion(4); break;
        case 2: SetStepDuration(2); SetMotion(5); break;
        case 3: SetStepDuration(1); SetMotion(15); break;
        case 4: SetStepDuration(2); SetMotion(16); break;
        default: break;
        }
        moveMode = mode;
    }
    WalkTo(Vector3{float(x), 0.0f, float(z)});
}

void COtherCharacter::Update() {
    CCharacter::Update();
    // Counts down in seconds and stops at 0: with 0.01 left, a frame of 0.016 gives 0, not a
    // negative rest.
    tradeCooldown = tradeCooldown > 0.0f ? std::max(tradeCooldown - FrameSeconds, 0.0f) : 0.0f;
}
