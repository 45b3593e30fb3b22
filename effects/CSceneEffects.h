#pragma once
// The game scene's own effect objects: the billboard sequences, glow overlays and ground planes
// that one object each serves every actor (the caller places it before each draw), the shadow, and
// the marker under what the mouse points at. The characters draw through them by their scene link.
#include <cstdint>

#include "effects/CBloodEffect.h"
#include "effects/CCharShadow.h"
#include "effects/CHSBanEffect.h"
#include "effects/CHSBoEffect.h"
#include "effects/CHSDrawEffect.h"
#include "effects/CHSGsEffect.h"
#include "effects/CHoSinEffect.h"
#include "effects/CLevelUpEffect.h"
#include "effects/CMugongEffect.h"
#include "effects/CPickEffect.h"
#include "gfx/Vector3.h"
#include "world/CSceneLink.h"

class CNxdMesh;

class CSceneEffects {
public:
    void Load();   // every object's art, when the world is entered

    int FrameCount(SceneEffect effect, int schoolIndex) const;
    void DrawShadow(float x, float z, bool small);
    // Render coordinates; a school index outside 0..2 draws nothing of the school-indexed effects.
    void Draw(SceneEffect effect, int frame, int schoolIndex, const Vector3& at);
    void AttachShells(CNxdMesh& body) { ban.AttachParts(body); }
    void DetachShells(CNxdMesh& body) { ban.DetachParts(body); }
    static void SetShellBlend(bool on) { CHSBanEffect::SetBlendState(on); }

    // In the scene's member order.
    CBloodEffect blood;
    CMugongEffect mugong;
    CLevelUpEffect levelUp;
    CCharShadow shadow;
    CHoSinEffect hoSin;
    CHSDrawEffect hsDraw;
    CHSGsEffect hsGs;
    CHSBoEffect hsBo;
    CHSBanEffect ban;
    CPickEffect pick;   // the local player's marker; the world cannot hold an effect
};
