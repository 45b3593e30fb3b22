/*
 * Holds one character model for the select stage and plays a looping motion on it. Build comes
 * first, since SetMotion looks the motion up by the kind record and weapon style Build leaves
 * behind. After that Animate picks the frame, UpdateWorldMatrix turns the placement into a matrix,
 * and Draw uses both.
 */
#include "scenes/CCharPreview.h"

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CNxaAnim.h"
#include "gfx/ModelMath.h"
#include "platform/FrameTime.h"
#include "platform/raster/Raster.h"
#include "world/WeaponGlow.h"

namespace {

constexpr float kAnimationFramesPerSecond = 20.0f;

}  // namespace

void CCharPreview::Build(const CharacterRecord& source, uint8_t) {
    record = source;
    look.LoadAppearance(&record);
    charRecord = look.kindRecord;
    weaponStyle = look.weaponStyle;
}

void CCharPreview::SetMotion(uint8_t slot) {
    // An unknown kind gives motion 0, which Animate and Draw take as no animation.
    motion = charRecord ? charRecord->Motion(weaponStyle, slot) : 0;
    frame = 1.0f;
    drawFrame = 0;
}

void CCharPreview::Animate() {
    // Frames count from 1 but are drawn from 0, so a frame of 2.6 draws index 1. This is taken
    // before the advance so that the first frame is shown.
    drawFrame = uint8_t(int(frame - 1.0f));
    frame += FrameSeconds * kAnimationFramesPerSecond;
    // A motion without a record holds its first frame.
    const AniRecord* ani = motion ? TableMgr.GetCharAni(motion - 1) : nullptr;
    // With a last frame of 30, reaching 30.2 starts over at 1, so index 28 is the highest drawn.
    if (!ani || int(frame) >= ani->lastFrame) frame = 1.0f;
}

void CCharPreview::UpdateWorldMatrix() {
    world = ScaleMatrix(scale[0], scale[1], scale[2]);
    // A quaternion with w of 0 is taken as no rotation. The position is written in last because
    // the multiplication would otherwise turn it too.
    if (orientation.w != 0.0f) world = world * RotationMatrixOf(orientation);
    world._41 = position[0];
    world._42 = position[1];
    world._43 = position[2];
}

void CCharPreview::Draw() {
    if (!D3DDevice) return;
    D3DDevice->SetTransform(platform::raster::kTransformWorld, ToDeviceMatrix(world));
    auto setTexture = [](CNxdMesh* mesh, size_t material, Surface* texture) {
        if (mesh && material < mesh->Materials().size()) mesh->Materials()[material].texture = texture;
    };
    auto part = [this](size_t i) { return look.partTexture[i].get(); };
    setTexture(&look.body, 0, part(0));
    setTexture(look.partMesh1, 0, part(1));
    setTexture(look.partMesh1, 1, part(3));
    setTexture(look.partMesh2, 0, part(4));
    setTexture(look.partMesh2, 1, part(2));
    setTexture(look.partMesh5, 0, look.part5TextureOverride ? look.part5TextureOverride : part(5));
    if (look.weaponTexture) setTexture(look.weaponMesh, 0, look.weaponTexture);
    if (look.weaponMesh) SelectWeaponGlow(look.weaponMesh, record.equipment[6], weaponStyle, record.school);
    // A motion without its animation shows the body in its bind pose.
    if (CNxaAnim* anim = motion ? ResourceCache.GetCharAnim(int(motion) - 1) : nullptr) look.body.ApplyFrame(*anim, drawFrame, 0);
    look.body.Draw(D3DDevice);
}
