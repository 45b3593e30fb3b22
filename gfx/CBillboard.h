#pragma once
// A textured quad that always faces the camera, with an array of frame textures: the weapon glows
// and the sprite effects.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/LitVertex.h"
#include "gfx/ModelMath.h"

class Raster;
class Surface;

class CBillboard {
public:
    explicit CBillboard(bool ownsTextures);
    ~CBillboard();
    CBillboard(const CBillboard&) = delete;
    CBillboard& operator=(const CBillboard&) = delete;

    void Release();   // releases the owned textures and the frame array; harmless twice
    void SetSize(float halfWidth, float halfHeight, int frameCount);
    void SetPosition(float x, float y, float z) { m_position = {x, y, z}; }
    // Stores a frame; a billboard that owns its textures takes this one over (and releases the one
    // it replaces). A frame outside the array is ignored, and an owned texture then released.
    void SetFrameTexture(int frame, Surface* texture);
    // Draws the frame facing the eye; a pull moves the quad that far towards the eye (away when
    // negative). Nothing for a null device or a frame outside the array.
    void Draw(Raster* device, int frame, float eyeX, float eyeY, float eyeZ, int32_t pull);

    const Vector3& Position() const { return m_position; }
    float HalfWidth() const { return m_halfWidth; }
    float HalfHeight() const { return m_halfHeight; }
    int FrameCount() const { return int(m_frames.size()); }
    Surface* FrameTexture(int frame) const;
    const std::array<LitVertex, 4>& Vertices() const { return m_vertices; }
    const Vector3& PullOffset() const { return m_pull; }

private:
    void LayOut();

    bool m_ownsTextures;
    std::array<LitVertex, 4> m_vertices;
    Vector3 m_position;
    float m_halfWidth = 0, m_halfHeight = 0;
    std::vector<Surface*> m_frames;
    std::vector<std::unique_ptr<Surface>> m_owned;   // with m_ownsTextures, the frames themselves
    Vector3 m_pull;
    Vector3 m_right{1, 0, 0}, m_up{0, 1, 0};
    Vector3 m_rightNow{1, 0, 0}, m_upNow{0, 1, 0};
};
