#pragma once
// The blob shadow under characters, monsters and non-player characters.
// A stand-in until the scene effects are built: it records its draws and draws nothing.
#include "effects/CSceneEffectRecorder.h"

class CCharShadow : public CSceneEffectRecorder {
public:
    void Draw(int small) { Record("draw", small, 0); }
};
