#pragma once
// The glow of the resting actions; frames 0..20.
// A stand-in until the scene effects are built: it records its draws and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CMugongEffect : public CSceneEffectRecorder {
public:
    CMugongEffect() { frameCount = {21, 21, 21}; }
    void Draw(int schoolIndex, int frame) { Record("draw", frame, schoolIndex); }
};
