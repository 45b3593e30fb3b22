#pragma once
// The glow images of upgraded weapons and the choice of image an item earns.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/Surface.h"

class CNxdMesh;
struct ItemSlot;

// Made by InitGame, released first by ShutdownGame; a null entry is an image that did not load.
constexpr int kWeaponGlowCount = 6;
extern std::array<std::unique_ptr<Surface>, kWeaponGlowCount> WeaponGlowTextures;

// Loads the six images; a failure leaves its entry null and its weapons unlit.
void LoadWeaponGlowTextures();
void FreeWeaponGlowTextures();

// The glow image a weapon gets: an index 0..5 into the weapon-glow textures, or -1 for none.
// Weapon type 2 takes the fist images 3..5; a school outside 1..3 gives none.
int ChooseWeaponGlow(const uint8_t optionType[4], const uint8_t optionLevel[4], int weaponType, int school);
// Gives the weapon mesh the glow its item earns, or none: the glow flag is cleared first, and a glow
// image that did not load leaves the weapon without glow.
void SelectWeaponGlow(CNxdMesh* mesh, const ItemSlot& item, int weaponType, int school);
