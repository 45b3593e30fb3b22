/*
 * Decodes a texture archive into 16-bit images and copies each into a texture of its own size. The
 * file is read and parsed before the old textures are freed, so an unreadable archive leaves the
 * earlier set in place. The list is sized to the archive's entry count, which keeps every texture
 * at its entry's index even when others fail. The two shared archives are created and freed
 * together.
 */
#include "gfx/CTexArchive.h"

#include "gfx/ImageArchive.h"
#include "platform/Files.h"

namespace {

// Copies an image unkeyed to (0, 0) of a surface; false when the surface cannot be written.
bool CopyToSurface(const Image16& image, Surface* surface) {
    Image16 target;
    if (!GetSurfaceImage(&target, surface)) return false;
    BlitImage16(&image, 0, 0, image.width, image.height, &target, 0, 0, 0);
    // A successful GetSurfaceImage leaves the surface locked, so it must be unlocked once the
    // pixels are written.
    surface->Unlock();
    return true;
}

}  // namespace

std::unique_ptr<CTexArchive> CharacterTextures;
std::unique_ptr<CTexArchive> WeaponTextures;

CTexArchive::~CTexArchive() { Free(); }

int32_t CTexArchive::Load(const char* path, uint8_t formatSelect) {
    auto bytes = platform::files::ReadWholeFile(path);
    if (!bytes) return 0;
    auto images = ParseTexArchive(*bytes, formatSelect);
    if (!images) return 0;
    Free();
    textures.resize(images->size());
    for (size_t i = 0; i < images->size(); ++i) {
        const TexImage& entry = (*images)[i];
        if (!entry.image) continue;
        Texture t = entry.argb4444 ? CreateAlphaTexture(entry.image->width, entry.image->height)
                                   : CreateTexture(entry.image->width, entry.image->height);
        // A texture whose copy fails is dropped here and its entry stays null; the load still
        // returns 1.
        if (t && CopyToSurface(*entry.image, t.get())) textures[i] = std::move(t);
    }
    return 1;
}

// Stricter than Load: a level that cannot be copied ends the load with 0, while textures of
// earlier groups stay in the list. A texture that cannot be created only leaves its entry null.
int32_t CTexArchive::LoadMipmapped(const char* path, uint8_t formatSelect) {
    auto bytes = platform::files::ReadWholeFile(path);
    if (!bytes) return 0;
    auto groups = ParseMipTexArchive(*bytes, formatSelect);
    if (!groups) return 0;
    Free();
    textures.resize(groups->size());
    for (size_t i = 0; i < groups->size(); ++i) {
        const MipLevels& levels = (*groups)[i];
        Texture t = CreateMipmapTexture(levels[0]->width, levels[0]->height, 4);
        if (!t) continue;
        bool ok = true;
        Surface* level = t.get();
        for (const auto& image : levels) {
            // A level larger than its surface is refused by the checked copy.
            if (!level || image->width > level->Width() || image->height > level->Height() ||
                !CopyToSurface(*image, level)) {
                ok = false;
                break;
            }
            // Images and surfaces advance together down the mip chain; an image with no surface
            // left fails the test above.
            level = level->AttachedMip();
        }
        if (!ok) return 0;
        textures[i] = std::move(t);
    }
    return 1;
}

void CTexArchive::Free() { textures.clear(); }

void LoadCharacterTextureArchives() {
    if (CharacterTextures || WeaponTextures) return;
    CharacterTextures = std::make_unique<CTexArchive>();
    CharacterTextures->Load(kCharacterTexturePath, 1);
    WeaponTextures = std::make_unique<CTexArchive>();
    WeaponTextures->Load(kWeaponTexturePath, 1);
}

void FreeCharacterTextureArchives() {
    WeaponTextures.reset();
    CharacterTextures.reset();
}
