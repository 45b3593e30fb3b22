/*
 * Applies the rules for the local player's items: whether one may be used or learned, where it
 * goes in the bag, and what is sent to the server. The functions fetch the player from the scene
 * link on each call and do nothing or return a fallback value when there is none. Bag slots are
 * numbered from 1 here, which leaves 0 free to mean failure. UseBagItem shows a notice for some
 * refusals, drops others silently, and leaves the bag count alone when it sends a request.
 */
#include "world/ItemRules.h"

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "world/CCharacter.h"
#include "world/CSceneLink.h"

namespace {

constexpr uint8_t kIdleAction = 1;
constexpr uint8_t kFreeMap = 4;             // binding works here whatever the school
constexpr uint8_t kWeaponSkillType = 7;
constexpr uint8_t kBookUseSkillType = 8;
constexpr int kOrdinarySlots = 13;          // martial-skill slots 0..12; 13..16 are the extra ones
constexpr int kAllSlots = 17;

// Text lines of the refusals.
constexpr int kPkModeLine = 145, kCombatLine = 146, kWrongMapLine = 148, kNoBindHereLine = 147;
constexpr int kBoundElsewhereLine = 150, kNothingBoundLine = 149, kLevelTooLowLine = 406;
constexpr int kNoBookSkillLine1 = 151, kNoBookSkillLine2 = 152;

CCharacter* Player() { return SceneLink().Player(); }

// A line missing from the script still takes notice line 0, empty.
void Notice(int line) {
    const char* text = TextScript ? TextScript->GetLine(line) : nullptr;
    SceneLink().ShowNoticeText(text ? text : "");
}

// Points into the live record, so writing through it changes the bag. Null without a player or for
// a slot outside 1..kBagSlotCount.
ItemSlot* BagSlot(uint8_t slot) {
    CCharacter* player = Player();
    if (!player || slot < 1 || slot > kBagSlotCount) return nullptr;
    return &player->record.bag[slot - 1u];
}

// Item ids start at 1 and table rows at 0; id 0 is an empty slot and has no record.
const ItemRecord* RecordOf(uint16_t itemId) { return itemId ? TableMgr.FindItem(itemId - 1) : nullptr; }

// Martial-skill slot 0..16 of the player (the record numbers them 1..17).
uint16_t SkillAt(const CCharacter& player, int slot) { return player.record.moogong[size_t(slot + 1)]; }

// Skill numbers are shifted the same way: skill 1 is row 0, and 0 means an empty skill slot.
const MoogongSkillRecord* SkillRecord(uint16_t skill) { return skill ? TableMgr.GetMoogongSkill(skill - 1) : nullptr; }

// The meaning depends on the caller: a map number for use kinds 11 and 13, a skill number in
// CanLearnMoogongBook, a skill type in FindExtraMoogongForBook.
uint16_t LinkValue(const ItemRecord& r) { return r.effectValues[0]; }
uint16_t UseKind(const ItemRecord& r) { return r.attributes[0]; }

}  // namespace

// Runs every check without stopping, and a later failure overwrites an earlier code. Codes rise in
// check order, so the highest one wins: wrong school plus too low a level gives 4, not 1. 0 means
// nothing failed, or that the table, player or item is absent.
uint8_t CanUseItem(const ItemSlot* item) {
    const CItemTable* table = TableMgr.GetItemTable();
    const CCharacter* player = Player();
    if (!table || !player || !item) return 0;
    const CharacterRecord& c = player->record;
    uint8_t code = 0;
    uint8_t school = 0, classMark = 0;
    if (table->GetByte77(item, &school) && school != 0 && school != c.school) code = 1;
    if (table->GetByte78(item, &classMark) && classMark != 0 && classMark != c.bodyType) code = 2;
    uint16_t need = 0;
    if (table->GetRequirement1(item, &need) && need > c.level) code = 4;
    // Requirements are unsigned, the stats signed: a negative stat fails any requirement.
    struct StatCheck { bool (CItemTable::*get)(const ItemSlot*, uint16_t*) const; int stat; uint8_t code; };
    // The requirement numbers do not follow the stat order, so each row pairs a getter with its
    // stat index: requirement 6 is checked against stats[1].
    const StatCheck checks[] = {
        {&CItemTable::GetRequirement2, 0, 5}, {&CItemTable::GetRequirement3, 3, 6},
        {&CItemTable::GetRequirement6, 1, 7}, {&CItemTable::GetRequirement4, 2, 8},
        {&CItemTable::GetRequirement5, 4, 9},
    };
    for (const StatCheck& k : checks) {
        need = 0;
        if ((table->*k.get)(item, &need) && int32_t(need) > int32_t(c.stats[size_t(k.stat)])) code = k.code;
    }
    return code;
}

uint16_t GetEquipPacketType(uint16_t control) {
    // The equipment index of the slot each control shows; the request goes by that index's type.
    static constexpr uint8_t kEquipIndex[9] = {5, 7, 1, 2, 4, 6, 3, 8, 9};
    // Control 3, for example, shows equipment index 1 and gets that index's packet type; a control
    // outside 1..9 gives 0.
    return control >= 1 && control <= 9 ? packet::EquipSlotUpdate(kEquipIndex[control - 1]) : 0;
}

// Counts the slots that could take the item: empty ones and, if it stacks, those already holding
// it. Three empty slots and one matching stack give 4.
uint8_t CountFreeBagSlots(uint16_t itemId) {
    const CCharacter* player = Player();
    if (!itemId || !player) return 0;
    const ItemRecord* r = RecordOf(itemId);
    bool stacks = r && r->stackLimit >= 2;
    uint8_t n = 0;
    for (const ItemSlot& s : player->record.bag)
        if (s.itemId == 0 || (stacks && s.itemId == itemId)) ++n;
    return n;
}

// Returns the slot the item ended up in, or 0 if it was not placed.
uint8_t PutItemInBag(const ItemSlot* item, uint8_t slot) {
    CCharacter* player = Player();
    if (!item || item->itemId == 0 || !player) return 0;
    auto& bag = player->record.bag;
    const ItemRecord* r = RecordOf(item->itemId);
    uint32_t limit = r ? r->stackLimit : 0;
    if (limit >= 2) {
        // An existing stack takes precedence over the requested slot. The search runs backwards,
        // so the highest matching slot receives the count.
        for (int i = kBagSlotCount - 1; i >= 0; --i)
            if (bag[size_t(i)].itemId == item->itemId) {
                bag[size_t(i)].count += item->count;
                return uint8_t(i + 1);
            }
    }
    int target = -1;
    // The requested slot is used only if empty; otherwise the lowest free one is taken. An item
    // without a record has limit 0 and gets no such fallback.
    if (slot >= 1 && slot <= kBagSlotCount && bag[slot - 1u].itemId == 0) target = slot - 1;
    else if (limit >= 1)
        for (int i = 0; i < kBagSlotCount && target < 0; ++i)
            if (bag[size_t(i)].itemId == 0) target = i;
    if (target < 0) return 0;
    bag[size_t(target)] = *item;
    return uint8_t(target + 1);
}

uint8_t SubtractBagItemAmount(uint8_t slot, uint32_t amount) {
    ItemSlot* s = BagSlot(slot);
    if (!s) return 0;
    // An empty slot still counts as handled; 0 is returned only when the slot itself is invalid.
    if (s->itemId == 0) return slot;
    // Taking 8 from a count of 5 empties the slot, which also keeps the unsigned subtraction below
    // from wrapping.
    if (amount >= s->count) *s = ItemSlot{};
    else s->count -= amount;
    return slot;
}

void SendUseItem(uint8_t slot, const ItemSlot* item) {
    if (!item) return;
    ByteWriter out;
    out.U16(packet::kUseItem);
    out.U8(slot);
    item->Write(out);
    NetClient.Send(out);
}

// The record of the item held in the slot selects the rule, while the passed item is the one
// checked and sent, so both should describe the same item.
void UseBagItem(uint8_t slot, const ItemSlot* item) {
    CCharacter* player = Player();
    const ItemSlot* held = BagSlot(slot);
    if (!player || !held) return;
    // The order decides which line appears when both modes are on. Being busy with another action
    // is refused without a notice.
    if (player->pkMode != 0) return Notice(kPkModeLine);
    if (player->combatMode != 0) return Notice(kCombatLine);
    if (player->action != kIdleAction) return;
    const ItemRecord* r = RecordOf(held->itemId);
    if (!r) return;
    CharacterRecord& c = player->record;
    switch (UseKind(*r)) {
    case 11:
        if (player->mapNumber != LinkValue(*r)) return Notice(kWrongMapLine);
        // A school 2 character can bind on map 2 or on map 4, provided the item's own map matches
        // as well.
        if (player->mapNumber != kFreeMap && player->mapNumber != c.school) return Notice(kNoBindHereLine);
        c.markedMap = player->mapNumber;
        c.markedX = uint16_t(int32_t(player->worldPos.x));
        c.markedZ = uint16_t(int32_t(player->worldPos.z));
        SendUseItem(slot, item);
        player->ResetAction();
        return;
    case 12:
        // Works only on the map where the mark was set; otherwise the notice tells a mark on
        // another map from no mark at all.
        if (c.markedMap == player->mapNumber) {
            SendUseItem(slot, item);
            player->ResetAction();
        } else {
            Notice(c.markedMap != 0 ? kBoundElsewhereLine : kNothingBoundLine);
        }
        return;
    case 13: {
        uint8_t code = CanUseItem(item);
        // Only a level that is too low is explained to the player; the other refusals are silent.
        if (code == 4) return Notice(kLevelTooLowLine);
        if (code != 0) return;
        // The local map number changes before the request is sent, without waiting for a reply.
        player->mapNumber = uint8_t(LinkValue(*r));
        SendUseItem(slot, item);
        player->ResetAction();
        return;
    }
    case 14:
        SendUseItem(slot, item);
        return;
    default:
        return;
    }
}

void DiscardItem(uint8_t slot, uint32_t amount) {
    // The bag is reduced first, so the packet carries what is left in the slot: an empty one after
    // a full discard. A nonzero result also guarantees that BagSlot below is not null.
    if (!SubtractBagItemAmount(slot, amount)) return;
    const uint32_t* inGame = SceneLink().InGameFlag();
    // Outside the running game the change stays local.
    if (!inGame || *inGame != 1) return;
    ByteWriter out;
    out.U16(packet::kDiscardItem);
    out.U8(slot);
    out.U32(amount);
    BagSlot(slot)->Write(out);
    NetClient.Send(out);
}

void UseItemRequiringMoogong(uint8_t slot, const ItemSlot* item) {
    const CCharacter* player = Player();
    if (!player) return;
    // One skill of the required type in any of the 17 slots is enough; the notices appear only
    // after all have been searched.
    for (int k = 0; k < kAllSlots; ++k) {
        const MoogongSkillRecord* s = SkillRecord(SkillAt(*player, k));
        if (s && s->type == kBookUseSkillType) return SendUseItem(slot, item);
    }
    Notice(kNoBookSkillLine1);
    Notice(kNoBookSkillLine2);
}

// The first failing test decides the code: 1 no free slot (also no player or book), 2 skill
// unknown or level too low, 3 weapon type mismatch, 4 already known, 5 wrong school, 0 learnable.
uint8_t CanLearnMoogongBook(const ItemSlot* book) {
    const CCharacter* player = Player();
    if (!player || !book) return 1;
    const ItemRecord* r = RecordOf(book->itemId);
    uint16_t skill = r ? LinkValue(*r) : 0;
    const MoogongSkillRecord* wanted = SkillRecord(skill);
    const MoogongSkillRecord* weaponSkill = nullptr;
    // The first weapon skill found in the ordinary slots sets the weapon type the book is compared
    // with.
    for (int k = 0; k < kOrdinarySlots && !weaponSkill; ++k) {
        const MoogongSkillRecord* s = SkillRecord(SkillAt(*player, k));
        if (s && s->type == kWeaponSkillType) weaponSkill = s;
    }
    bool freeSlot = false, known = false;
    for (int k = 0; k < kAllSlots; ++k) {
        uint16_t held = SkillAt(*player, k);
        if (held == 0) freeSlot = true;
        else if (held == skill) known = true;
    }
    if (!freeSlot) return 1;
    // A book naming a skill the table does not hold cannot be checked, so it is refused.
    if (!wanted) return 2;
    if (wanted->minLevel > player->record.level) return 2;
    if (wanted->weaponType != 0 && (!weaponSkill || weaponSkill->weaponType != wanted->weaponType)) return 3;
    if (known) return 4;
    if (CanUseItem(book) == 1) return 5;
    return 0;
}

// Returns the number of the extra skill whose type the book names, -1 if there are extra skills
// but none matches, and -2 if there are none or no player. Skill numbers are unsigned 16-bit, so
// they cannot collide with the negative codes.
int32_t FindExtraMoogongForBook(const ItemSlot* book) {
    const CCharacter* player = Player();
    const ItemRecord* r = book ? RecordOf(book->itemId) : nullptr;
    if (!player) return -2;
    bool counted = false;
    for (int k = kOrdinarySlots; k < kAllSlots; ++k) {
        uint16_t held = SkillAt(*player, k);
        const MoogongSkillRecord* s = SkillRecord(held);
        if (!s) continue;
        counted = true;
        if (r && s->type == LinkValue(*r)) return held;
    }
    return counted ? -1 : -2;
}

uint32_t GetPlayerMoney() {
    const CCharacter* player = Player();
    if (!player) return 0;
    // The first money slot gives the whole answer; counts are not added across slots.
    for (const ItemSlot& s : player->record.bag)
        if (s.itemId == ItemSlot::kMoneyId) return s.count;
    return 0;
}
