#pragma once
// The shared bag rules: the usability check with its requirement codes, the equip request types,
// free slots and stacking, storing into and subtracting from the bag, using a bag item by its use
// kind, the use and discard requests, the martial-skill book checks and the player's money. They act
// on the scene link's player (every rule is inert without one), show their refusals on its notice
// line 0 and send the discard request only while its in-game flag is 1.
#include <cstdint>

#include "data/ItemSlot.h"

constexpr uint8_t kBagSlotCount = 32;
// The use kind (an item's first attribute) whose use the question box asks about first.
constexpr uint16_t kQuestionedUseKind = 14;

// 0 when the player meets every requirement of the item, else the code of the last failing check
// (1 school, 2 second class, 4..9 requirements 1, 2, 3, 6, 4, 5). 0 without the item table.
uint8_t CanUseItem(const ItemSlot* item);
// The equip request of inventory equipment control 1..9, 0 for any other control.
uint16_t GetEquipPacketType(uint16_t control);
// The bag slots that can take the item: the empty ones, and those holding it when it stacks.
uint8_t CountFreeBagSlots(uint16_t itemId);
// Stores the item into the bag; the 1-based slot used, or 0 when it found none.
uint8_t PutItemInBag(const ItemSlot* item, uint8_t slot);
// Lowers the count of bag slot 1..32, clearing the slot when nothing would remain; the slot, or 0
// for a slot outside the bag.
uint8_t SubtractBagItemAmount(uint8_t slot, uint32_t amount);
// 0x722 {slot, the 24 bytes of the item}.
void SendUseItem(uint8_t slot, const ItemSlot* item);
// The rules of use kinds 11..14 for the item in bag slot 1..32.
void UseBagItem(uint8_t slot, const ItemSlot* item);
// Subtracts locally, then 0x720 {slot, amount, the slot as it remains} while in the world.
void DiscardItem(uint8_t slot, uint32_t amount);
// 0x722 only when a martial skill of type 8 is learned.
void UseItemRequiringMoogong(uint8_t slot, const ItemSlot* item);
// 0 when the book can be learned, else 1 no free slot, 2 level, 3 weapon skill, 4 known, 5 school.
uint8_t CanLearnMoogongBook(const ItemSlot* book);
// The extra martial skill an extra book belongs to; -1 when none matches, -2 with no extra skill.
int32_t FindExtraMoogongForBook(const ItemSlot* book);
// The count of the first bag slot holding money, 0 without one.
uint32_t GetPlayerMoney();
