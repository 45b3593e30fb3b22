/*
 * Loads the scenery meshes and textures, holds one region's placement list and draws single
 * placements. DrawPlacement goes from the placement's kind to a table record, from there to a mesh
 * group, and then pairs each object of the group with a texture word of the record. It takes its
 * position from the caller and does not read the stored list, so Load has to succeed before
 * drawing, while the lists can be swapped at any time between draws.
 */
#include "world/CNatureSet.h"

#include <algorithm>

#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "world/SceneryDraw.h"

namespace {

constexpr uint8_t kTextureFormat = 1;   // every texture archive is decoded for the texture format
constexpr uint16_t kCutOut = 0x8000;     // in a texture word: alpha-tested and seen from both sides
constexpr uint32_t kLeafAlphaRef = 60;

}  // namespace

CNatureSet::~CNatureSet() = default;

bool CNatureSet::Load() {
    if (!m_archive.Load("save\\nature\\nature.obj")) return false;
    return m_textures.Load("save\\nature\\nature.tex", kTextureFormat) != 0;
}

void CNatureSet::SetPlacements(std::vector<NaturePlacement> placements, std::vector<uint16_t> values) {
    m_placements = std::move(placements);
    m_values = std::move(values);
}

// clear() alone keeps the capacity, so shrink_to_fit follows to ask for the memory back.
void CNatureSet::FreePlacements() {
    m_placements.clear();
    m_placements.shrink_to_fit();
    m_values.clear();
    m_values.shrink_to_fit();
}

void CNatureSet::DrawPlacement(const NaturePlacement& placement, float x, float y, float z) {
    Raster* device = D3DDevice;
    // Kinds count from 1 and table rows from 0, so kind 1 reads row 0. A kind without a record
    // draws nothing.
    const NatureRecord* record = TableMgr.GetNature(int(placement.kind) - 1);
    if (!device || !record) return;
    const ObjGroup* group = SceneryGroup(m_archive, record->groupNumber);
    if (!group) return;
    // The record has texture words for 21 objects; a larger group draws those.
    const size_t count = std::min(group->objects.size(), record->objectTextures.size());
    for (size_t k = 0; k < count; ++k) {
        // The low 15 bits are the texture number and the top bit is the cut-out flag: 0x8005 means
        // texture 5, cut out. An object without a texture is skipped, not drawn bare.
        const uint16_t word = record->objectTextures[k];
        Surface* texture = SceneryTexture(m_textures, word & 0x7FFFu);
        if (!texture) continue;
        const bool cutOut = (word & kCutOut) != 0;
        if (cutOut) {
            device->SetRenderState(platform::raster::kRsAlphaTestEnable, 1);
            device->SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpGreaterEqual);
            device->SetRenderState(platform::raster::kRsAlphaRef, kLeafAlphaRef);
            device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
            device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
            device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
            device->SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullNone);
        }
        device->SetTexture(0, texture);
        SetSceneryTransform(*device, group->objects[k], x, y, z);
        DrawSceneryObject(*device, group->objects[k]);
        // These are fixed values, not the states found on entry. Without them the next solid
        // object of the group would be drawn blended and two-sided.
        if (cutOut) {
            device->SetRenderState(platform::raster::kRsAlphaTestEnable, 0);
            device->SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpAlways);
            device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
            device->SetRenderState(platform::raster::kRsAlphaRef, 0);
            device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendOne);
            device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendZero);
            device->SetRenderState(platform::raster::kRsCullMode, platform::raster::kCullCCW);
        }
    }
}
