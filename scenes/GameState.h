#pragma once
// The game-state machine and the two halves of every frame. A state request takes effect at the
// start of the next UpdateFrame; DrawFrame ends by measuring the frame time.
#include <memory>

#include "platform/FrameTime.h"
#include "scenes/CScene.h"

enum GameState { kStateLogo = 0, kStateSelect = 1, kStateWorld = 3 };

extern std::unique_ptr<CScene> CurrentScene;
extern int CurrentGameState;
extern int PreviousGameState;

void   SetGameState(int state);
void   UpdateFrame();
void   DrawFrame();

// Creates the scene of a state, or null for a state without one (the scenes' own folder).
std::unique_ptr<CScene> CreateSceneForState(int state);

void ResetGameStateForTests();
