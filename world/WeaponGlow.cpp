/*
 * Holds one shared set of glow images and gives a weapon mesh the one that its item's options,
 * weapon type and school select. Loading has to come before selection, since a null entry leaves
 * the weapon without glow.
 */
#include "world/WeaponGlow.h"

#include "data/ItemSlot.h"
#include "gfx/CNxdMesh.h"
#include "gfx/Textures.h"

std::array<std::unique_ptr<Surface>, kWeaponGlowCount> WeaponGlowTextures;

namespace {

// The order is the index ChooseWeaponGlow returns: schools 1..3 at 0..2, then again at 3..5 for
// weapon type 2.
constexpr const char* kWeaponGlowFiles[kWeaponGlowCount] = {
    "save3\\SEffect\\ItemEffect\\j_glowimage.bmp",      "save3\\SEffect\\ItemEffect\\s_glowimage.bmp",
    "save3\\SEffect\\ItemEffect\\m_glowimage.bmp",      "save3\\SEffect\\ItemEffect\\j_glowimage_kwon.bmp",
    "save3\\SEffect\\ItemEffect\\s_glowimage_kwon.bmp", "save3\\SEffect\\ItemEffect\\m_glowimage_kwon.bmp",
};

}  // namespace

void LoadWeaponGlowTextures() {
    for (int i = 0; i < kWeaponGlowCount; ++i) WeaponGlowTextures[size_t(i)] = LoadTextureFile(kWeaponGlowFiles[i]);
}

void FreeWeaponGlowTextures() {
    for (auto& texture : WeaponGlowTextures) texture.reset();
}

int ChooseWeaponGlow(const uint8_t optionType[4], const uint8_t optionLevel[4], int weaponType, int school) {
    if (school < 1 || school > 3) return -1;
    for (int i = 0; i < 4; ++i) {
        // Type 3 and a level of at least 20 must sit in the same option slot. School 2 then gives
        // 1, or 4 with weapon type 2.
        if (optionType[i] == 3 && optionLevel[i] >= 20) return weaponType == 2 ? school + 2 : school - 1;
    }
    return -1;
}

void SelectWeaponGlow(CNxdMesh* mesh, const ItemSlot& item, int weaponType, int school) {
    if (!mesh) return;
    mesh->SetGlowFlag(false);
    int glow = ChooseWeaponGlow(item.optionType.data(), item.optionLevel.data(), weaponType, school);
    // The -1 must stop here, before the cast to size_t makes it a huge index.
    if (glow < 0) return;
    Surface* texture = WeaponGlowTextures[size_t(glow)].get();
    if (!texture) return;   // the image did not load: the weapon stays without glow
    mesh->SetGlowTexture(texture);
    mesh->SetGlowFlag(true);
}
