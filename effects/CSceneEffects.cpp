/*
 * Owns the scene effects and routes each request to the right one by its SceneEffect value. Load
 * must run before drawing. Draw hands the place over by writing the effect's position first, then
 * calling its Draw, so a position lasts until the next request overwrites it.
 */
#include "effects/CSceneEffects.h"

void CSceneEffects::Load() {
    blood.Load();
    mugong.Load();
    levelUp.Load();
    shadow.Load();
    hoSin.Load();
    hsDraw.Load();
    hsGs.Load();
    hsBo.Load();
    ban.Load();
    pick.Load(600, 600);
}

int CSceneEffects::FrameCount(SceneEffect effect, int schoolIndex) const {
    switch (effect) {
    case SceneEffect::kBlood: return blood.FrameCount(schoolIndex);
    case SceneEffect::kMugong: return mugong.FrameCount(schoolIndex);
    case SceneEffect::kLevelUp: return levelUp.FrameCount(schoolIndex);
    case SceneEffect::kHoSin: return hoSin.FrameCount(schoolIndex);
    case SceneEffect::kHSDraw: return hsDraw.FrameCount(schoolIndex);
    case SceneEffect::kHSGs: return hsGs.FrameCount(schoolIndex);
    case SceneEffect::kHSBo: return hsBo.FrameCount(schoolIndex);
    case SceneEffect::kHSBan: return ban.FrameCount(schoolIndex);
    }
    // Reached by a value without a case above; callers then see an effect with no frames.
    return 0;
}

void CSceneEffects::DrawShadow(float x, float z, bool small) {
    // Height is fixed at 1, whatever the ground or the character's own height.
    shadow.position = Vector3{x, 1.0f, z};
    shadow.Draw(small ? 1 : 0);
}

// A school index outside 0..2 becomes a set the school-indexed effects do not have: nothing drawn.
void CSceneEffects::Draw(SceneEffect effect, int frame, int schoolIndex, const Vector3& at) {
    const uint8_t set = schoolIndex >= 0 && schoolIndex < 3 ? uint8_t(schoolIndex) : uint8_t(0xFF);
    switch (effect) {
    // Blood and level-up take no set, so they are drawn even when the school index is out of
    // range.
    case SceneEffect::kBlood: blood.position = at; blood.Draw(frame); break;
    case SceneEffect::kMugong: mugong.position = at; mugong.Draw(set, frame); break;
    case SceneEffect::kLevelUp: levelUp.position = at; levelUp.Draw(frame); break;
    case SceneEffect::kHoSin: hoSin.position = at; hoSin.Draw(set, frame); break;
    // This effect and the next are not given the position, so the argument at has no influence on
    // them.
    case SceneEffect::kHSDraw: hsDraw.Draw(frame, set); break;
    case SceneEffect::kHSGs: hsGs.Draw(frame, set); break;
    case SceneEffect::kHSBo: hsBo.position = at; hsBo.Draw(frame, set); break;
    case SceneEffect::kHSBan: ban.position = at; ban.Draw(frame, set); break;
    }
}
