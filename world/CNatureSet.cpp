#include "world/CNatureSet.h"

namespace {

constexpr uint8_t kTextureFormat = 1;   // every texture archive is decoded for the texture format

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

void CNatureSet::FreePlacements() {
    m_placements.clear();
    m_placements.shrink_to_fit();
    m_values.clear();
    m_values.shrink_to_fit();
}
