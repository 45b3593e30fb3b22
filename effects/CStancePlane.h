#pragma once
// What the three stance planes share: one effect mesh from the resource cache and a texture
// animation per school, drawn by the plane procedure in one of its placements.
#include <cstdint>
#include <vector>

#include "effects/StancePlanes.h"

class CNxdMesh;

class CStancePlane {
public:
    CStancePlane(int effectMesh, int frames, const char* pattern, stance_planes::Placement placement)
        : m_effectMesh(effectMesh), m_frames(frames), m_pattern(pattern), m_placement(placement) {}
    virtual ~CStancePlane();
    CStancePlane(const CStancePlane&) = delete;
    CStancePlane& operator=(const CStancePlane&) = delete;

    bool Load();
    int FrameCount(int schoolIndex) const {
        return schoolIndex >= 0 && schoolIndex < stance_planes::kSchools ? animations[size_t(schoolIndex)].FrameCount() : 0;
    }

    std::vector<CNxdMesh*> parts;   // not owned; a missing mesh stays null
    stance_planes::SchoolFrames animations;
    uint16_t partCount = 0;

protected:
    void DrawAt(int frame, uint8_t school, float x, float z);

private:
    int m_effectMesh;
    int m_frames;
    const char* m_pattern;
    stance_planes::Placement m_placement;
};
