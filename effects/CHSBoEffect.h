#pragma once
// The ground effect of the type-13 stance at the body's root.
// A stand-in until the scene effects are built: it records its draws and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CHSBoEffect : public CSceneEffectRecorder {
public:
    void Draw(int frame, int schoolIndex) { Record("draw", frame, schoolIndex); }
};
