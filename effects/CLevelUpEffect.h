#pragma once
// The level-up billboard over a character.
// A stand-in until the scene effects are built: it records its draws and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CLevelUpEffect : public CSceneEffectRecorder {
public:
    void Draw(int frame) { Record("draw", frame, 0); }
};
