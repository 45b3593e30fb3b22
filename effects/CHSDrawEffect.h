#pragma once
// The effect of the type-10 stance, played once after each fade reset.
// A stand-in until the scene effects are built: it records its draws and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CHSDrawEffect : public CSceneEffectRecorder {
public:
    void Draw(int frame, int schoolIndex) { Record("draw", frame, schoolIndex); }
};
