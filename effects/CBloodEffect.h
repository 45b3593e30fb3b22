#pragma once
// The camera-facing blood billboard of a hit; ten frames (0..9).
// A stand-in until the scene effects are built: it records its draws and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CBloodEffect : public CSceneEffectRecorder {
public:
    CBloodEffect() { frameCount = {10, 10, 10}; }
    void Draw(int frame) { Record("draw", frame, 0); }
};
