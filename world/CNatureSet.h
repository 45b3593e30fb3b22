#pragma once
// The trees, rocks and plants of every region (mesh archive and textures) and the nature placements
// of the current one, with the u16 list that follows them in ".ma3".
#include <cstdint>
#include <vector>

#include "gfx/CBaseObject.h"
#include "gfx/CObjArchive.h"
#include "gfx/CTexArchive.h"
#include "world/NaturePlacement.h"

class CNatureSet : public CBaseObject {
public:
    ~CNatureSet() override;

    // The archive, then its textures; false on a failure.
    bool Load();
    void SetPlacements(std::vector<NaturePlacement> placements, std::vector<uint16_t> values);
    void FreePlacements();

    // Every object of the placement's kind moved by (x, y, z); leaves are alpha-tested and two-sided.
    void DrawPlacement(const NaturePlacement& placement, float x, float y, float z);

    CObjArchive& Archive() { return m_archive; }
    CTexArchive& Textures() { return m_textures; }
    std::vector<NaturePlacement>& Placements() { return m_placements; }
    const std::vector<uint16_t>& Values() const { return m_values; }

private:
    CObjArchive m_archive;
    CTexArchive m_textures;
    std::vector<NaturePlacement> m_placements;
    std::vector<uint16_t> m_values;   // kept, not interpreted
};
