#pragma once
// An ordered list of frame textures that the skill effects index by frame number; it owns them.
#include <memory>
#include <vector>

#include "platform/Surface.h"

class CTextureAnim {
public:
    CTextureAnim() = default;
    void AddFrame(std::unique_ptr<Surface> texture) { m_frames.push_back(std::move(texture)); }
    // Texture n, or null when n is not below the frame count.
    Surface* Frame(int n) const { return n >= 0 && size_t(n) < m_frames.size() ? m_frames[size_t(n)].get() : nullptr; }
    int FrameCount() const { return int(m_frames.size()); }
    void ReleaseAll() { m_frames.clear(); }

private:
    std::vector<std::unique_ptr<Surface>> m_frames;
};
