#pragma once
// The effect of the type-11 stance; frames 0..19.
// A stand-in until the scene effects are built: it records its draws and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CHoSinEffect : public CSceneEffectRecorder {
public:
    void Draw(int schoolIndex, int frame) { Record("draw", frame, schoolIndex); }
};
