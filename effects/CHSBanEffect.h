#pragma once
// The shell effect of the type-12 stance: nine shell meshes hung on the body for one more draw.
// A stand-in until the scene effects are built: it records its calls and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CNxdMesh;

class CHSBanEffect : public CSceneEffectRecorder {
public:
    void AttachParts(CNxdMesh&) { calls.push_back("attach"); }
    void DetachParts(CNxdMesh&) { calls.push_back("detach"); }
    void SetBlendState(bool on) { Record("blend", on ? 1 : 0, 0); }
    void Draw(int frame, int schoolIndex) { Record("draw", frame, schoolIndex); }
};
