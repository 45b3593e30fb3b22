#include "gfx/CBillboard.h"

namespace {

constexpr float kCornerUV[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};

}  // namespace

CBillboard::CBillboard(bool ownsTextures) : m_ownsTextures(ownsTextures) {
    for (int i = 0; i < 4; ++i) {
        m_vertices[i].diffuse = 0xFFFFFFFF;
        m_vertices[i].specular = 0;
        m_vertices[i].u = kCornerUV[i][0];
        m_vertices[i].v = kCornerUV[i][1];
    }
}

CBillboard::~CBillboard() { Release(); }

void CBillboard::Release() {
    m_frames.clear();
    m_frames.shrink_to_fit();
}

void CBillboard::SetSize(float halfWidth, float halfHeight, int frameCount) {
    Release();
    m_halfWidth = halfWidth;
    m_halfHeight = halfHeight;
    m_position = {};
    if (frameCount > 0) m_frames.assign(size_t(frameCount), nullptr);
    LayOut();
}

void CBillboard::LayOut() {
    const float w = m_halfWidth, h = m_halfHeight;
    const float corners[4][2] = {{-w, -h}, {-w, h}, {w, -h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        m_vertices[i].x = corners[i][0];
        m_vertices[i].y = corners[i][1];
        m_vertices[i].z = 0;
    }
}

void CBillboard::SetFrameTexture(int frame, Surface* texture) {
    if (frame < 0 || frame >= FrameCount()) return;
    m_frames[size_t(frame)] = texture;
}

Surface* CBillboard::FrameTexture(int frame) const {
    return frame >= 0 && frame < FrameCount() ? m_frames[size_t(frame)] : nullptr;
}
