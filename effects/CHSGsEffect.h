#pragma once
// The effect of the running stance (type 9).
// A stand-in until the scene effects are built: it records its draws and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CHSGsEffect : public CSceneEffectRecorder {
public:
    void Draw(int frame, int schoolIndex) { Record("draw", frame, schoolIndex); }
};
