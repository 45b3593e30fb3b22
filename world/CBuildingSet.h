#pragma once
// The buildings of every region (mesh archive and mip-mapped textures) and the building placements
// of the current one, with the u16 list that follows them in ".ma3".
#include <cstdint>
#include <vector>

#include "gfx/CBaseObject.h"
#include "gfx/CObjArchive.h"
#include "gfx/CTexArchive.h"
#include "world/BuildingPlacement.h"

class CBuildingSet : public CBaseObject {
public:
    ~CBuildingSet() override;

    // The archive, then its textures mip-mapped; false on a failure. Every object starts with no
    // fade in progress.
    bool Load();
    void SetPlacements(std::vector<BuildingPlacement> placements, std::vector<uint16_t> values);
    void FreePlacements();

    // Every object of the placement's building moved by (x, y, z); fading objects take one fade step
    // and are drawn from their lit corners.
    void DrawPlacement(BuildingPlacement& placement, float x, float y, float z);
    // One step of an object towards its corner colours (alpha down by 5) and back to opaque (up by 5).
    static void FadeOut(ObjMesh& object);
    static void FadeIn(ObjMesh& object);

    CObjArchive& Archive() { return m_archive; }
    CTexArchive& Textures() { return m_textures; }
    std::vector<BuildingPlacement>& Placements() { return m_placements; }
    const std::vector<uint16_t>& Values() const { return m_values; }

private:
    CObjArchive m_archive;
    CTexArchive m_textures;
    std::vector<BuildingPlacement> m_placements;
    std::vector<uint16_t> m_values;   // kept, not interpreted
};
