#include "world/CBuildingSet.h"

namespace {

constexpr uint8_t kTextureFormat = 1;   // every texture archive is decoded for the texture format

}  // namespace

CBuildingSet::~CBuildingSet() = default;

bool CBuildingSet::Load() {
    if (!m_archive.Load("save\\building\\building.obj")) return false;
    if (!m_textures.LoadMipmapped("save\\building\\building.tex", kTextureFormat)) return false;
    // The fade flags are shared by every placement of a building; none is fading before the first draw.
    for (ObjGroup& group : m_archive.Groups())
        for (ObjMesh& object : group.objects) object.fadingOut = object.fadingIn = false;
    return true;
}

void CBuildingSet::SetPlacements(std::vector<BuildingPlacement> placements, std::vector<uint16_t> values) {
    m_placements = std::move(placements);
    m_values = std::move(values);
}

void CBuildingSet::FreePlacements() {
    m_placements.clear();
    m_placements.shrink_to_fit();
    m_values.clear();
    m_values.shrink_to_fit();
}
