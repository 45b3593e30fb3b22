#pragma once
// The one store of the shared heavy resources: the meshes and animations of weapons and parts,
// characters, npcs, monsters, ground items and skill-effect parts, and the menu images. Each slot
// is loaded on its first request and kept; a slot number outside its category gives null.
#include <memory>
#include <vector>

#include "data/ResourcePaths.h"

class CNxaAnim;
class CNxdMesh;
class Surface;

class CResourceCache {
public:
    CResourceCache();
    virtual ~CResourceCache();
    CResourceCache(const CResourceCache&) = delete;
    CResourceCache& operator=(const CResourceCache&) = delete;

    CNxdMesh* GetWeaponMesh(int slot);
    CNxdMesh* GetCharMesh(int slot);
    CNxaAnim* GetCharAnim(int slot);
    CNxdMesh* GetNpcMesh(int slot);
    CNxaAnim* GetNpcAnim(int slot);
    CNxdMesh* GetMobMesh(int slot);
    CNxaAnim* GetMobAnim(int slot);
    CNxdMesh* GetItemMesh(int slot);
    CNxdMesh* GetEffectMesh(int slot);
    Surface* GetExternMenuImage(int slot);
    Surface* GetGameMenuImage(int slot);
    // Releases the image surfaces and forgets which images were missing.
    void FreeMenuImages();
    // Takes a texture about to be freed off every weapon and worn-part mesh: a character dresses
    // these shared meshes in its own textures, and a mesh may serve another character in another
    // role (a part of one is the weapon of the next), which sets fewer of its materials.
    void ForgetTexture(const Surface* texture);

    // Replaces the path table and empties every slot (tests, other asset sets).
    void SetPaths(const ResourcePaths& paths);
    const ResourcePaths& Paths() const { return m_paths; }

private:
    enum class MeshKind { kPlain, kBody, kWeapon };
    struct ImageSlot {
        std::unique_ptr<Surface> surface;
        bool missing = false;   // reported once; not tried again until FreeMenuImages
    };

    CNxdMesh* Mesh(std::vector<std::unique_ptr<CNxdMesh>>& slots, const std::vector<std::string>& paths, int slot,
                   MeshKind kind);
    CNxaAnim* Anim(std::vector<std::unique_ptr<CNxaAnim>>& slots, const std::vector<std::string>& paths, int slot);
    Surface* Image(std::vector<ImageSlot>& slots, const std::vector<std::string>& paths, int slot);
    void Clear();

    ResourcePaths m_paths;
    std::vector<std::unique_ptr<CNxdMesh>> m_weaponMeshes, m_charMeshes, m_npcMeshes, m_mobMeshes, m_itemMeshes,
        m_effectMeshes;
    std::vector<std::unique_ptr<CNxaAnim>> m_charAnims, m_npcAnims, m_mobAnims;
    std::vector<ImageSlot> m_externImages, m_gameImages;
};

extern CResourceCache ResourceCache;
