#pragma once
// The textures of one ".tex" archive, loaded whole. Texture number i of the game's data is entry
// i - 1; an entry whose texture could not be made is null.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/CBaseObject.h"
#include "gfx/Textures.h"

class CTexArchive : public CBaseObject {
public:
    ~CTexArchive() override;

    // 1 when loaded (a missing file is reported by the whole-file reader), 0 when the file is missing
    // or refused. The device argument of the original is gone: there is one device.
    int32_t Load(const char* path, uint8_t formatSelect);
    int32_t LoadMipmapped(const char* path, uint8_t formatSelect);
    void Free();

    Surface* TextureAt(size_t i) const { return i < textures.size() ? textures[i].get() : nullptr; }
    uint16_t Count() const { return uint16_t(textures.size()); }

    std::vector<Texture> textures;
};

// The character and weapon archives: null until the first select scene loads them, then kept for
// the run; shutdown releases the weapon archive first.
extern std::unique_ptr<CTexArchive> CharacterTextures;
extern std::unique_ptr<CTexArchive> WeaponTextures;
constexpr const char* kCharacterTexturePath = "save\\character\\character.tex";
constexpr const char* kWeaponTexturePath = "save\\weapon\\weapon.tex";
// Loads both when neither is loaded yet; an archive that does not read stays empty (its box was shown).
void LoadCharacterTextureArchives();
void FreeCharacterTextureArchives();
