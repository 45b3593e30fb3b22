// CMonster: the body in the 3D pass with its blood and shadow, and the label with the HP bar, the
// name and the rising damage number after it.
#include <algorithm>
#include <string>

#include "data/CResourceCache.h"
#include "data/MobRecord.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "gfx/ModelMath.h"
#include "platform/FrameTime.h"
#include "world/CMonster.h"
#include "world/CSceneLink.h"
#include "world/LabelColumn.h"
#include "world/TilePlacement.h"

namespace {

constexpr Rect kBarBack{573, 211, 612, 215}, kBarFill{572, 90, 611, 93};
constexpr int32_t kBarFillWidth = 39, kBarWidth = 40, kBarHeight = 4;
constexpr platform::text::Colour kNameColour = 248 | 240 << 8 | 224u << 16;
constexpr float kBloodHeight = 600.0f;
constexpr int32_t kDamageLift = 30;
constexpr float kRiseEnd = 51.0f, kRisePerSecond = 80.0f;
constexpr uint8_t kNormalDigits = 42, kOtherDigits = 32;
constexpr int kDamageOption = 5;

}  // namespace

Vector3 CMonster::RenderPosition() const { return RenderPositionOf(worldPos); }

int CMonster::HpBarWidth() const {
    const int32_t maxHp = m_record ? m_record->maxHp : 0;
    if (maxHp <= 0 || hp <= 0) return 0;   // no maximum draws an empty bar
    // The division is done in double, since whole numbers would give 0 for any hp below the
    // maximum. 50 of 200 gives 9.75 and so 9 pixels; hp above the maximum is held at 39.
    return std::clamp(int(double(hp) / double(maxHp) * kBarFillWidth), 0, int(kBarFillWidth));
}

// Also works out labelX, labelY and damageHeight, so it has to run before DrawLabel in a frame.
// That part is done even without a mesh or a device.
void CMonster::Draw3D() {
    CSceneLink& scene = SceneLink();
    const Vector3 at = RenderPosition();
    // SetDirection leaves the matrix without a position, so it is filled in on each draw, before
    // the matrix goes to the device and is used for the anchor.
    SetTranslation(worldMatrix, at.x, at.y, at.z);
    if (D3DDevice) D3DDevice->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(worldMatrix));
    CNxdMesh* mesh = m_record && m_record->meshNumber ? ResourceCache.GetMobMesh(int(m_record->meshNumber) - 1) : nullptr;
    if (mesh) {
        if (!mesh->Materials().empty())
            mesh->Materials()[0].texture = scene.ObjectTexture(ObjectTextures::kMob, m_record->textureNumber);
        // Texture and pose are set right before drawing, because the mesh is fetched by number
        // from the cache and is not this monster's own.
        if (CNxaAnim* anim = motion ? ResourceCache.GetMobAnim(int(motion) - 1) : nullptr) mesh->ApplyFrame(*anim, wholeFrame);
        if (D3DDevice) mesh->Draw(D3DDevice);
    }
    if (bloodFrame >= 1.0f) scene.DrawEffect(SceneEffect::kBlood, int(bloodFrame - 1.0f), 0, {at.x, kBloodHeight, at.z});
    const Vector3 root = mesh ? mesh->RootPosition() : Vector3{};
    if (action != kMonsterDead) scene.DrawShadow(root.x, root.z, false);

    Vector3 anchor = AffinePoint(worldMatrix, root);
    // A living monster carries its label labelHeight above the root; for a dead one the anchor
    // stays at the body.
    if (action != kMonsterDead && m_record) anchor.y += float(m_record->labelHeight);
    // Done once per hit. The number then climbs from a fixed height, 30 above the anchor of that
    // moment, and does not bob with the animation.
    if (hitDisplayStart) {
        hitDisplayStart = 0;
        damageHeight = int32_t(anchor.y) + kDamageLift;
    }
    const ScreenPoint p = ProjectToScreen(anchor.x, anchor.y, anchor.z);
    labelX = int32_t(p.x);
    labelY = int32_t(p.y);
}

void CMonster::DrawLabel() {
    if (labelTimer <= 0.0f) return;
    CSceneLink& scene = SceneLink();
    const int32_t barX = labelX - 22, barY = labelY;
    // The whole bar has to fit, or bar and name are both left out. At a width of 800, a barX of
    // 760 still fits and 761 does not; a labelX below 22 puts it off the left edge.
    const bool barOnScreen = barX >= 0 && barY >= 0 && barX + kBarWidth <= ScreenWidth && barY + kBarHeight <= ScreenHeight;
    if (hp >= 1 && barOnScreen) {
        Rect back = kBarBack;
        BltFastToBackBuffer(barX, barY, scene.BarImage(), &back, kBltFastOpaqueWait);
        Rect fill = kBarFill;
        // Cuts the source image to the filled part instead of stretching it, so zero width leaves
        // just the background.
        fill.right = fill.left + HpBarWidth();
        BltFastToBackBuffer(barX, barY + 1, scene.BarImage(), &fill, kBltFastOpaqueWait);
        if (m_record) DrawLabelColumn(labelX, labelY, m_record->name, kNameColour, scene.LabelFont());
    }
    // Does not depend on hp, so the number of a killing blow still rises after the bar is gone.
    if (scene.GameOption(kDamageOption) && damageRise < kRiseEnd && damage > 0) {
        // The climb advances here, so it relies on one call per frame. Frames of 0.02 s add 1.6
        // each and reach 51 after 32 frames; very short frames add at least 1.
        damageRise += std::max(FrameSeconds * kRisePerSecond, 1.0f);
        const Vector3 at = RenderPosition();
        const ScreenPoint p = ProjectToScreen(at.x, at.y + float(damageHeight), at.z);
        const int32_t digits = int32_t(std::to_string(damage).size());
        // Moves left by 4 pixels per digit, so 123 starts 12 pixels left of the point.
        scene.DrawDigits(int32_t(p.x) - 4 * digits, int32_t(p.y) - int32_t(damageRise), damage,
                         hitKind == 0 ? kNormalDigits : kOtherDigits);
    }
}
