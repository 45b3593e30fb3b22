/*
 * Loads meshes, animations and menu images on demand and keeps them in vectors that run parallel
 * to the path lists. The getters pass their category's slots and paths to Mesh, Anim or Image,
 * which check the slot number, load on first use and return a pointer the cache still owns.
 * SetPaths and FreeMenuImages destroy what they empty, so pointers obtained earlier must be
 * dropped before those calls.
 */
#include "data/CResourceCache.h"

#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "gfx/Textures.h"
#include "platform/Files.h"

// Built during static initialisation, when the constructor takes the default paths and sizes the
// slots but loads no resource.
CResourceCache ResourceCache;

CResourceCache::CResourceCache() : m_paths(DefaultResourcePaths()) { Clear(); }

CResourceCache::~CResourceCache() { FreeMenuImages(); }

// The paths must change before Clear, because Clear sizes the slots from them.
void CResourceCache::SetPaths(const ResourcePaths& paths) {
    m_paths = paths;
    Clear();
}

void CResourceCache::Clear() {
    // Clearing before resizing matters: a resize to the same count would keep the old objects and
    // go on serving the former paths.
    auto meshes = [](std::vector<std::unique_ptr<CNxdMesh>>& v, size_t n) { v.clear(); v.resize(n); };
    auto anims = [](std::vector<std::unique_ptr<CNxaAnim>>& v, size_t n) { v.clear(); v.resize(n); };
    meshes(m_weaponMeshes, m_paths.weaponMeshes.size());
    meshes(m_charMeshes, m_paths.charMeshes.size());
    meshes(m_npcMeshes, m_paths.npcMeshes.size());
    meshes(m_mobMeshes, m_paths.mobMeshes.size());
    meshes(m_itemMeshes, m_paths.itemMeshes.size());
    meshes(m_effectMeshes, m_paths.effectMeshes.size());
    anims(m_charAnims, m_paths.charAnims.size());
    anims(m_npcAnims, m_paths.npcAnims.size());
    anims(m_mobAnims, m_paths.mobAnims.size());
    m_externImages.clear();
    m_externImages.resize(m_paths.externMenuImages.size());
    m_gameImages.clear();
    m_gameImages.resize(m_paths.gameMenuImages.size());
}

// A mesh whose file did not load stays in its slot, empty: it draws nothing, and the loader's box
// was the one report.
CNxdMesh* CResourceCache::Mesh(std::vector<std::unique_ptr<CNxdMesh>>& slots, const std::vector<std::string>& paths,
                               int slot, MeshKind kind) {
    // The negative test comes first, as a cast of -1 to size_t would be a huge number. Slots and
    // paths have equal length after Clear, so this check covers the paths index below as well.
    if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
    std::unique_ptr<CNxdMesh>& mesh = slots[size_t(slot)];
    if (mesh) return mesh.get();
    // The slot is filled before the load, so later calls return this object and do not try the
    // file again.
    mesh = std::make_unique<CNxdMesh>();
    const std::string& path = paths[size_t(slot)];
    mesh->Load(path.c_str(), kind == MeshKind::kBody);
    // Runs after Load, and once per mesh, as the early return above skips it on later requests.
    mesh->BuildDrawBuffers();
    if (kind == MeshKind::kWeapon) {
        // Most weapons have no glow file; its absence is not an error and shows nothing.
        const std::string glow = GlowPathOf(path);
        if (platform::files::CanOpenForRead(glow)) mesh->LoadGlow(glow.c_str());
    }
    return mesh.get();
}

CNxaAnim* CResourceCache::Anim(std::vector<std::unique_ptr<CNxaAnim>>& slots, const std::vector<std::string>& paths,
                               int slot) {
    if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
    std::unique_ptr<CNxaAnim>& anim = slots[size_t(slot)];
    // As with meshes, the object stays whatever Load did, so a file is tried once until the slots
    // are cleared.
    if (!anim) {
        anim = std::make_unique<CNxaAnim>();
        anim->Load(paths[size_t(slot)].c_str());
    }
    return anim.get();
}

// Windows ask for their images every frame: a missing one is reported once, not with a box a frame.
Surface* CResourceCache::Image(std::vector<ImageSlot>& slots, const std::vector<std::string>& paths, int slot) {
    if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
    ImageSlot& image = slots[size_t(slot)];
    // Two flags of state: a surface means loaded, missing means tried and failed, and neither
    // means not yet asked for.
    if (!image.surface && !image.missing) {
        image.surface = LoadBitmapSurface(paths[size_t(slot)].c_str());
        image.missing = !image.surface;
    }
    return image.surface.get();
}

CNxdMesh* CResourceCache::GetWeaponMesh(int slot) {
    return Mesh(m_weaponMeshes, m_paths.weaponMeshes, slot, MeshKind::kWeapon);
}
CNxdMesh* CResourceCache::GetCharMesh(int slot) { return Mesh(m_charMeshes, m_paths.charMeshes, slot, MeshKind::kBody); }
CNxaAnim* CResourceCache::GetCharAnim(int slot) { return Anim(m_charAnims, m_paths.charAnims, slot); }
CNxdMesh* CResourceCache::GetNpcMesh(int slot) { return Mesh(m_npcMeshes, m_paths.npcMeshes, slot, MeshKind::kPlain); }
CNxaAnim* CResourceCache::GetNpcAnim(int slot) { return Anim(m_npcAnims, m_paths.npcAnims, slot); }
CNxdMesh* CResourceCache::GetMobMesh(int slot) { return Mesh(m_mobMeshes, m_paths.mobMeshes, slot, MeshKind::kPlain); }
CNxaAnim* CResourceCache::GetMobAnim(int slot) { return Anim(m_mobAnims, m_paths.mobAnims, slot); }
CNxdMesh* CResourceCache::GetItemMesh(int slot) { return Mesh(m_itemMeshes, m_paths.itemMeshes, slot, MeshKind::kPlain); }
CNxdMesh* CResourceCache::GetEffectMesh(int slot) {
    return Mesh(m_effectMeshes, m_paths.effectMeshes, slot, MeshKind::kPlain);
}
Surface* CResourceCache::GetExternMenuImage(int slot) { return Image(m_externImages, m_paths.externMenuImages, slot); }
Surface* CResourceCache::GetGameMenuImage(int slot) { return Image(m_gameImages, m_paths.gameMenuImages, slot); }

// Compares addresses and never looks into the texture. Call it before the texture is freed, so
// that no material is left with a dangling pointer.
void CResourceCache::ForgetTexture(const Surface* texture) {
    if (!texture) return;
    // Slots not loaded yet are null and are skipped; the other mesh categories are not searched.
    for (const auto& mesh : m_weaponMeshes)
        if (mesh)
            for (NxdMaterial& m : mesh->Materials())
                if (m.texture == texture) m.texture = nullptr;
}

// The vectors keep their length, so the next request for a slot loads its image again, including
// one that was marked missing.
void CResourceCache::FreeMenuImages() {
    for (auto* slots : {&m_externImages, &m_gameImages})
        for (ImageSlot& image : *slots) {
            image.surface.reset();
            image.missing = false;
        }
}
