#pragma once
// What the four billboard sequences share: frames loaded by index into an owning billboard, and
// one frame drawn facing the game camera's eye at the position the caller wrote.
#include <functional>
#include <string>

#include "gfx/CBillboard.h"
#include "gfx/Vector3.h"

namespace billboard_sequence {

// SetSize, then frame k from the file name(k) for k = 0..count-1; a missing file leaves the frame
// without texture (its loader shows the box).
void Load(CBillboard& billboard, float halfWidth, float halfHeight, int count, const std::function<std::string(int)>& name);
// Nothing for a negative frame; the billboard itself draws nothing past its last frame.
void Draw(CBillboard& billboard, const Vector3& position, int frame, int pull);

}  // namespace billboard_sequence
