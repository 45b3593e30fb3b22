#include "scenes/CCharPreview.h"

#include "data/CTableMgr.h"
#include "gfx/ModelMath.h"
#include "platform/FrameTime.h"

namespace {

constexpr float kAnimationFramesPerSecond = 20.0f;

}  // namespace

void CCharPreview::Build(const CharacterRecord& source, uint8_t) {
    record = source;
    charRecord = record.kind >= 1 && record.kind <= 6 ? TableMgr.GetChar(record.kind - 1) : nullptr;
}

void CCharPreview::SetMotion(uint8_t slot) {
    motion = charRecord ? charRecord->Motion(weaponStyle, slot) : 0;
    frame = 1.0f;
    drawFrame = 0;
}

void CCharPreview::Animate() {
    drawFrame = uint8_t(int(frame - 1.0f));
    frame += FrameSeconds * kAnimationFramesPerSecond;
    // A motion without a record holds its first frame.
    const AniRecord* ani = motion ? TableMgr.GetCharAni(motion - 1) : nullptr;
    if (!ani || int(frame) >= ani->lastFrame) frame = 1.0f;
}

void CCharPreview::UpdateWorldMatrix() {
    world = ScaleMatrix(scale[0], scale[1], scale[2]);
    if (orientation.w != 0.0f) world = world * RotationMatrixOf(orientation);
    world._41 = position[0];
    world._42 = position[1];
    world._43 = position[2];
}

void CCharPreview::Draw() {}
