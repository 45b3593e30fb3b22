/*
 * Builds and draws a camera-facing quad from a set of frame textures. SetSize comes first, since
 * it empties the frame array and makes a new one of null entries; SetFrameTexture then fills it
 * and Draw picks one frame. Draw recomputes the corner positions from the device's current world
 * and view transforms, so those must be set before it is called.
 */
#include "gfx/CBillboard.h"

#include <cmath>

#include "gfx/ModelMath.h"
#include "platform/raster/Raster.h"

namespace {

// Bottom-left, top-left, bottom-right, top-right. The corner tables in LayOut and Draw use the
// same order, and all three must change together or the picture is twisted.
constexpr float kCornerUV[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};

}  // namespace

// Colour and texture coordinates are written once here; later calls replace just the positions.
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
    m_owned.clear();
    m_owned.shrink_to_fit();
}

void CBillboard::SetSize(float halfWidth, float halfHeight, int frameCount) {
    Release();
    m_halfWidth = halfWidth;
    m_halfHeight = halfHeight;
    // The position goes back to the origin, so SetPosition has to follow SetSize.
    m_position = {};
    if (frameCount > 0) {
        m_frames.assign(size_t(frameCount), nullptr);
        if (m_ownsTextures) m_owned.resize(size_t(frameCount));
    }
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
    // Ownership is taken before the range check, so a texture meant for a frame outside the array
    // is deleted on the early return. An owning billboard must be given each texture once only,
    // because each call makes a new owner for the pointer.
    std::unique_ptr<Surface> owned(m_ownsTextures ? texture : nullptr);
    if (frame < 0 || frame >= FrameCount()) return;
    m_frames[size_t(frame)] = texture;
    // The move deletes the texture that held this place before.
    if (m_ownsTextures) m_owned[size_t(frame)] = std::move(owned);
}

Surface* CBillboard::FrameTexture(int frame) const {
    return frame >= 0 && frame < FrameCount() ? m_frames[size_t(frame)] : nullptr;
}

// The quad is laid out in the current model space: the eye direction and the camera's axes are
// carried back through the inverse of the world (and view) transforms.
void CBillboard::Draw(Raster* device, int frame, float eyeX, float eyeY, float eyeZ, int32_t pull) {
    if (!device || frame < 0 || frame >= FrameCount()) return;
    platform::raster::Matrix world, view;
    device->GetTransform(platform::raster::kTransformWorld, &world);
    device->GetTransform(platform::raster::kTransformView, &view);
    const CMatrix4 w = FromDeviceMatrix(world);
    const CMatrix4 invWorld = InverseAffine(w);
    // Transforms multiply from left to right, world and then view. The inverse carries the
    // camera's right and up axes into model space, and the device's own transforms turn them back,
    // leaving the quad parallel to the screen.
    const CMatrix4 invWorldView = InverseAffine(w * FromDeviceMatrix(view));
    const Vector3 d = Direction(invWorld, {eyeX - m_position.x, eyeY - m_position.y, eyeZ - m_position.z});
    m_rightNow = Direction(invWorldView, m_right);
    m_upNow = Direction(invWorldView, m_up);

    Vector3 centre = m_position;
    m_pull = {};
    if (pull != 0) {
        // The direction is scaled to the length of pull: d = (0, 3, 4) with pull 10 has length 5,
        // so k = 2 and the offset is (0, 6, 8). With the eye exactly on the position there is no
        // direction, and the offset stays zero.
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (length > 0) {
            const float k = float(pull) / length;
            m_pull = {d.x * k, d.y * k, d.z * k};
        }
        // Only the height of the position is kept: x and z enter through the direction alone.
        centre = {m_pull.x, m_position.y + m_pull.y, m_pull.z};
    }
    const float w2 = m_halfWidth, h2 = m_halfHeight;
    const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};   // (right, up) per corner
    for (int i = 0; i < 4; ++i) {
        const float r = signs[i][0] * w2, u = signs[i][1] * h2;
        m_vertices[i].x = centre.x + m_upNow.x * u + m_rightNow.x * r;
        m_vertices[i].y = centre.y + m_upNow.y * u + m_rightNow.y * r;
        m_vertices[i].z = centre.z + m_upNow.z * u + m_rightNow.z * r;
    }

    device->SetTexture(0, m_frames[size_t(frame)]);
    device->SetRenderState(platform::raster::kRsLighting, 0);
    device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
    device->SetRenderState(platform::raster::kRsZWriteEnable, 0);
    // The destination factor of one adds the quad to what is already there. Depth writes are off
    // so that the quad does not hide things drawn after it.
    device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendOne);
    device->DrawPrimitive(platform::raster::kTriangleStrip, kLitVertexFormat, m_vertices.data(), 4, 0);
    // These are fixed values, not the ones found on entry: a caller that had lighting off or
    // blending on must set it again after Draw.
    device->SetRenderState(platform::raster::kRsLighting, 1);
    device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
    device->SetRenderState(platform::raster::kRsZWriteEnable, 1);
    device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendZero);
}
