/*
 * Answers the characters' and effects' questions by passing them to the map, the effect objects,
 * the party and the local player. The constructor registers this object as the world of the
 * effects member, so calls run both ways: StartEffect goes into it, and it can ask back through
 * LocalPlayerPosition and FindCharacter. A missing map, player or party gives null, 0 or false, so
 * callers must test the result before using an output.
 */
#include "scenes/CStandInSceneLink.h"

#include <algorithm>
#include <climits>

#include "data/CResourceCache.h"
#include "windows/items/GameOptions.h"
#include "windows/social/GuildRankText.h"
#include "world/CMyCharacter.h"
#include "world/CWorldMap.h"

CStandInSceneLink::~CStandInSceneLink() { text::DeleteFont(m_font); }

Vector3* CStandInSceneLink::UnprojectScreenPoint(Vector3* out, int x, int y) {
    return m_map ? m_map->UnprojectScreenPoint(out, x, y) : nullptr;
}

Vector3* CStandInSceneLink::ViewToGridCell(Vector3* out, float x, float y, float z) {
    return m_map ? m_map->ViewToGridCell(out, x, y, z) : nullptr;
}

// The list keeps every call in order, repeats included, while currentMenu holds just the latest.
void CStandInSceneLink::OpenMenu(uint8_t id) {
    openedMenus.push_back(id);
    currentMenu = id;
}

bool CStandInSceneLink::StartEffect(uint8_t number, uint16_t owner, int32_t tileX, int32_t tileZ) {
    return effects.StartEffect(number, owner, 0, tileX, tileZ) != nullptr;
}

void CStandInSceneLink::SetEffectTarget(uint16_t owner, int32_t tileX, int32_t tileZ) {
    effects.SetEffectTarget(owner, tileX, tileZ);
}

int CStandInSceneLink::EffectFrameCount(SceneEffect effect, int schoolIndex) {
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
    // Reached only by a value outside the listed effects.
    return 0;
}

void CStandInSceneLink::DrawShadow(float x, float z, bool small) {
    shadow.position = Vector3{x, 1.0f, z};
    shadow.Draw(small ? 1 : 0);
}

// A school index outside 0..2 becomes a set the school-indexed effects do not have: nothing drawn.
void CStandInSceneLink::DrawEffect(SceneEffect effect, int frame, int schoolIndex, const Vector3& at) {
    // Both -1 and 3 become 255, where a plain cast would turn 256 into the valid set 0.
    const uint8_t set = schoolIndex >= 0 && schoolIndex < 3 ? uint8_t(schoolIndex) : uint8_t(0xFF);
    switch (effect) {
    // Position is stored in the object before Draw, which takes none. Mind the argument order, as
    // some effects take the set first and others the frame.
    case SceneEffect::kBlood: blood.position = at; blood.Draw(frame); break;
    case SceneEffect::kMugong: mugong.position = at; mugong.Draw(set, frame); break;
    case SceneEffect::kLevelUp: levelUp.position = at; levelUp.Draw(frame); break;
    case SceneEffect::kHoSin: hoSin.position = at; hoSin.Draw(set, frame); break;
    // This one and the next get no position, so the point passed in has no influence on them.
    case SceneEffect::kHSDraw: hsDraw.Draw(frame, set); break;
    case SceneEffect::kHSGs: hsGs.Draw(frame, set); break;
    case SceneEffect::kHSBo: hsBo.position = at; hsBo.Draw(frame, set); break;
    case SceneEffect::kHSBan: ban.position = at; ban.Draw(frame, set); break;
    }
}

uint8_t CStandInSceneLink::GameOption(int k) { return k >= 0 && k < kGameOptionCount ? GameOptions[size_t(k)] : 0; }

std::string CStandInSceneLink::GuildRankText(uint8_t rank) {
    char out[64] = {};
    GetGuildRankText(rank, out, sizeof out);
    return out;
}

text::Colour CStandInSceneLink::GuildRankColour(uint8_t rank) { return GetGuildRankColour(rank); }

bool CStandInSceneLink::PartyMemberLife(uint16_t id, int32_t& hp, int32_t& hpMax) {
    if (!party.HasParty()) return false;
    const PartyMember* m = party.FindMember(&id);
    if (!m) return false;
    // The unsigned bar values are capped before the cast: 3000000000 becomes 2147483647 instead of
    // a negative life. On a false return both outputs keep their old values.
    hp = int32_t(std::min<uint32_t>(m->barValue, INT32_MAX));
    hpMax = int32_t(std::min<uint32_t>(m->barMax, INT32_MAX));
    return true;
}

uint16_t CStandInSceneLink::LocalPlayerId() { return LocalPlayer ? LocalPlayer->id : 0; }

bool CStandInSceneLink::LocalPlayerPosition(Vector3& world) {
    if (!LocalPlayer) return false;
    world = LocalPlayer->worldPos;
    return true;
}

bool CStandInSceneLink::FindCharacter(uint16_t id, EffectActor& out) {
    const CCharacter* c = FindAnyCharacter(id);
    if (!c) return false;
    out = EffectActor::At(c->worldPos, c->tilePos, c->action == 4);
    // Without a local player nobody is hostile, and the player is never tested against himself.
    out.hostile = LocalPlayer && c != LocalPlayer.get() && IsCharacterHostile(*LocalPlayer, *c);
    return true;
}

Surface* CStandInSceneLink::BarImage() { return ResourceCache.GetGameMenuImage(kBarImage); }
Surface* CStandInSceneLink::MarkImage() { return ResourceCache.GetGameMenuImage(kMarkImage); }

text::Font CStandInSceneLink::LabelFont() {
    // Created on first use and kept for later calls; the destructor deletes it.
    if (m_font == text::kNoFont) m_font = text::CreateFont(12, 6, 100, "돋움");
    return m_font;
}
