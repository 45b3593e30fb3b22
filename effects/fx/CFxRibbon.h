#pragma once
// The strip behind a trail element: a fixed-length list of points, newest first, each ageing in
// width and colour at every advance, drawn as one triangle strip out along the points and back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/fx/RibbonPoint.h"
#include "gfx/CMatrix4.h"

class CFxTexture;
class CFxBatch;

class CFxRibbon {
public:
    CFxRibbon() = default;
    virtual ~CFxRibbon() = default;
    CFxRibbon(const CFxRibbon&) = delete;
    CFxRibbon& operator=(const CFxRibbon&) = delete;

    // n & 255 points: the list is grown (zero-filled points) or cut to its first ones.
    void SetSegments(int n);
    // Ages every point, shifts them back one place and pushes the emitter's point at the front;
    // nothing while the list holds fewer than 3 points.
    void Advance(const CMatrix4* emitter);
    // Nothing while the list holds fewer than 2 points. Points not yet pushed are drawn folded
    // onto the oldest pushed one, so the strip never reaches out to the zero point.
    void Draw(CFxBatch* batch);

    const std::vector<RibbonPoint>& Points() const { return m_points; }
    uint32_t VertexCount() const { return m_vertexCount; }
    uint32_t IndexCount() const { return m_indexCount; }
    uint8_t Segments() const { return m_segments; }

    CFxTexture* texture = nullptr;
    uint32_t spare[3] = {0, 0, 0};
    float axis[3] = {0, 0, 0};     // the strip's width direction in the emitter's space
    int32_t startWidth = 500;
    int32_t endWidth = 300;
    uint32_t startColour = 0xFFFFFFFF;   // 0xAARRGGBB; the alpha byte is not used
    uint32_t endColour = 0xFFFFFFFF;
    // The frame of the last advance. It travels with the ribbon so that a trail element shared by
    // several nodes advances each node's ribbon on that node's own frames.
    uint16_t lastPointFrame = 0;

private:
    uint8_t m_segments = 10;
    std::vector<RibbonPoint> m_points;   // front = newest
    size_t m_pushed = 0;                 // points at the front that hold pushed values
    uint32_t m_vertexCount = 0;
    uint32_t m_indexCount = 0;
};
