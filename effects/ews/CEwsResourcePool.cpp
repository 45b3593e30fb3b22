/*
 * Owns the resources that effect scripts share and finds them by name with a linear search. The
 * Add methods append without a check for duplicates; since the search stops at the first match, a
 * later resource of the same name stays hidden behind the earlier one. Appending also keeps the
 * lists in order of arrival, which is what lets RollBack undo a load by cutting their ends.
 * Lookups hand out raw pointers that are valid only while the resource stays in the pool.
 */
#include "effects/ews/CEwsResourcePool.h"

#include "effects/ews/CEwsModelRes.h"
#include "effects/ews/CEwsMotionRes.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CFxCamera.h"

namespace {

template <class List>
int32_t FindByName(const List& list, const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->name == name) return int32_t(i);
    return -1;
}

template <class List>
auto* ByName(const List& list, const std::string& name) {
    const int32_t i = FindByName(list, name.c_str());
    return i < 0 ? nullptr : list[size_t(i)].get();
}

}  // namespace

CEwsResourcePool::CEwsResourcePool() { m_cameras.push_back(std::make_unique<CFxCamera>()); }

CEwsResourcePool::~CEwsResourcePool() { Clear(); }

// The camera made by the constructor goes too and is not made again, so GetCamera returns null
// from here on.
void CEwsResourcePool::Clear() {
    m_cameras.clear();
    ClearResources();
    m_batch.Free();
}

CFxCamera* CEwsResourcePool::GetCamera() const { return m_cameras.empty() ? nullptr : m_cameras.front().get(); }

// The device is stored first because CreateTextures reads m_device. AddTexture only stores a
// resource and creates nothing on the device.
void CEwsResourcePool::SetDevice(Raster* device) {
    m_device = device;
    CreateTextures();
    m_batch.SetDevice(device);
}

void CEwsResourcePool::CreateTextures() {
    for (auto& t : m_textures) t->CreateTexture(m_device);
}

void CEwsResourcePool::ReleaseTextures() {
    for (auto& t : m_textures) t->ReleaseTexture();
}

int32_t CEwsResourcePool::FindTexture(const char* name) const { return FindByName(m_textures, name); }
int32_t CEwsResourcePool::FindModel(const char* name) const { return FindByName(m_models, name); }
int32_t CEwsResourcePool::FindMotion(const char* name) const { return FindByName(m_motions, name); }
CEwsTextureRes* CEwsResourcePool::TextureByName(const std::string& name) const { return ByName(m_textures, name); }
CEwsModelRes* CEwsResourcePool::ModelByName(const std::string& name) const { return ByName(m_models, name); }
CEwsMotionRes* CEwsResourcePool::MotionByName(const std::string& name) const { return ByName(m_motions, name); }

void CEwsResourcePool::AddTexture(std::unique_ptr<CEwsTextureRes> texture) { m_textures.push_back(std::move(texture)); }
void CEwsResourcePool::AddModel(std::unique_ptr<CEwsModelRes> model) { m_models.push_back(std::move(model)); }
void CEwsResourcePool::AddMotion(std::unique_ptr<CEwsMotionRes> motion) { m_motions.push_back(std::move(motion)); }

// Sub-meshes and particle elements keep plain pointers to these textures, so they must not use
// them after this.
void CEwsResourcePool::DeleteTextures() { m_textures.clear(); }
void CEwsResourcePool::DeleteModels() { m_models.clear(); }
void CEwsResourcePool::DeleteMotions() { m_motions.clear(); }

void CEwsResourcePool::ClearResources() {
    ReleaseTextures();
    DeleteTextures();
    DeleteModels();
    DeleteMotions();
}

// The size tests matter because resize can also grow a list, which would add null entries. With a
// mark of 5 textures and 8 present, the last 3 are destroyed; a list already shorter than its mark
// is left alone.
void CEwsResourcePool::RollBack(const Mark& mark) {
    if (m_models.size() > mark.models) m_models.resize(mark.models);
    if (m_motions.size() > mark.motions) m_motions.resize(mark.motions);
    if (m_textures.size() > mark.textures) m_textures.resize(mark.textures);
}

void CEwsResourcePool::SetOptions(const uint8_t* options) {
    // Reads exactly six bytes from the caller and stores any nonzero one as 1, so 7 becomes 1.
    for (size_t i = 0; i < kOptionCount; ++i) m_options[i] = options[i] ? 1 : 0;
}
