/*
 * Fills a billboard with numbered frame textures and draws one of them turned to the game camera's
 * eye.
 */
#include "effects/BillboardSequence.h"

#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"

namespace billboard_sequence {

void Load(CBillboard& billboard, float halfWidth, float halfHeight, int count, const std::function<std::string(int)>& name) {
    billboard.SetSize(halfWidth, halfHeight, count);
    // release() hands each texture over to the billboard, which owns it from here on.
    for (int k = 0; k < count; ++k) billboard.SetFrameTexture(k, LoadBitmapTexture(name(k).c_str()).release());
}

void Draw(CBillboard& billboard, const Vector3& position, int frame, int pull) {
    // Returning first leaves the billboard's position untouched as well.
    if (frame < 0) return;
    billboard.SetPosition(position.x, position.y, position.z);
    billboard.Draw(D3DDevice, frame, Camera.eye.x, Camera.eye.y, Camera.eye.z, pull);
}

}  // namespace billboard_sequence
