/*
 * Keeps a row of points, newest first, and draws them as a fading two-sided strip. SetSegments
 * sizes the row and must come first; Advance ages the points, shifts them back by one and puts the
 * emitter's position in front; Draw turns each point into two vertices and flushes the batch.
 * m_pushed counts the points that Advance has placed, so that Draw can collapse the rest.
 */
#include "effects/fx/CFxRibbon.h"

#include <algorithm>

#include "effects/fx/CFxBatch.h"
#include "platform/raster/Raster.h"

namespace {

float ColourByte(uint32_t colour, int shift) { return float((colour >> shift) & 0xFF); }

// A colour value as the byte the vertex would carry; the batch does not keep it, but a value
// outside the byte's range has no integer form.
uint32_t ColourPart(float v) {
    // Written this way, the test also turns NaN into 0.
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : uint32_t(v);
}

}  // namespace

void CFxRibbon::SetSegments(int n) {
    // Only the low byte counts, so 256 becomes 0. Five segments give 10 vertices and 18 indices.
    const uint32_t count = uint32_t(n) & 255;
    m_segments = uint8_t(count);
    m_vertexCount = 2 * count;
    m_indexCount = count ? 4 * count - 2 : 0;
    m_points.resize(count);
    m_pushed = std::min(m_pushed, m_points.size());
}

void CFxRibbon::Advance(const CMatrix4* emitter) {
    // Three points or more make n at least 2, so the divisions by steps below never meet zero.
    if (!emitter || m_points.size() < 3) return;
    // Ageing comes before the shift, so the new point starts at full strength.
    for (RibbonPoint& p : m_points) {
        p.width = int32_t(int64_t(p.width) + p.widthStep);
        p.alpha += p.alphaStep;
        p.red += p.redStep;
        p.green += p.greenStep;
        p.blue += p.blueStep;
        for (float* c : {&p.alpha, &p.red, &p.green, &p.blue})
            if (*c < 0) *c = 0;
    }
    // Copies from the far end; the other way round, the front point would overwrite all the
    // others.
    for (size_t k = m_points.size() - 1; k >= 1; --k) m_points[k] = m_points[k - 1];
    m_pushed = std::min(m_pushed + 1, m_points.size());

    const int n = int(m_segments) - 1;
    RibbonPoint& front = m_points[0];
    front.position[0] = emitter->_41;
    front.position[1] = emitter->_42;
    front.position[2] = emitter->_43;
    // The axis is turned by the emitter's first three rows, without its translation.
    for (int j = 0; j < 3; ++j)
        front.direction[j] = axis[0] * emitter->At(0, j) + axis[1] * emitter->At(1, j) + axis[2] * emitter->At(2, j);
    front.width = startWidth;
    front.widthStep = n > 0 ? int32_t((int64_t(endWidth) - startWidth) / n) : 0;
    front.alpha = 255.0f;
    front.red = ColourByte(startColour, 16);
    front.green = ColourByte(startColour, 8);
    front.blue = ColourByte(startColour, 0);
    const float steps = float(n);
    // With 5 segments the step is -63.75, so alpha reaches 0 at the fifth and last point.
    front.alphaStep = -255.0f / steps;
    front.redStep = (ColourByte(endColour, 16) - front.red) / steps;
    front.greenStep = (ColourByte(endColour, 8) - front.green) / steps;
    front.blueStep = (ColourByte(endColour, 0) - front.blue) / steps;
}

void CFxRibbon::Draw(CFxBatch* batch) {
    if (!batch || m_points.size() < 2) return;
    if (Raster* device = batch->Device()) {
        device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
        device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    }
    batch->Begin(m_vertexCount, m_indexCount, texture, platform::raster::kTriangleStrip, 0);
    const float step = 1.0f / float(int(m_segments) - 1);
    for (size_t i = 0; i < m_points.size(); ++i) {
        const float t = float(i) * step;
        // Places not yet filled repeat the oldest placed point, which gives strip parts with no
        // area.
        if (i >= m_pushed && m_pushed > 0) {
            const RibbonPoint& last = m_points[m_pushed - 1];
            batch->AddVertexV(last.position, 0, t, 0);
            batch->AddVertexV(last.position, 0, t, 1);
            continue;
        }
        const RibbonPoint& p = m_points[i];
        const uint32_t colour = ColourPart(p.alpha) << 24 | ColourPart(p.red) << 16 | ColourPart(p.green) << 8 |
                                ColourPart(p.blue);
        const float edge[3] = {p.position[0] + float(p.width) * p.direction[0],
                               p.position[1] + float(p.width) * p.direction[1],
                               p.position[2] + float(p.width) * p.direction[2]};
        batch->AddVertexV(edge, colour, t, 0);
        batch->AddVertexV(p.position, colour, t, 1);
    }
    // Out along the points and back over the same vertices, so both faces show under culling.
    const int pairs = 2 * int(m_segments) - 1;
    int j = 0, stepJ = 1;
    // With 5 segments, j runs from 0 to 4 and back to 0: 9 pairs, the 18 indices announced to
    // Begin.
    for (int k = 0; k < pairs; ++k) {
        batch->AddIndex2(uint16_t(2 * j), uint16_t(2 * j + 1));
        if (k == int(m_segments) - 1) stepJ = -1;
        j += stepJ;
    }
    batch->Flush();
}
