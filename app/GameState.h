#pragma once
// The game-state machine and the two halves of every frame. A state request takes effect at the
// start of the next UpdateFrame; DrawFrame ends by measuring the frame time.
#include <memory>

#include "app/CScene.h"

enum GameState { kStateLogo = 0, kStateSelect = 1, kStateWorld = 3 };

extern std::unique_ptr<CScene> CurrentScene;
extern int CurrentGameState;
extern int PreviousGameState;
extern float FrameSeconds;        // the last frame, 0.033333 when implausible
extern float FramesPerSecond;

void   SetGameState(int state);
void   UpdateFrame();
void   DrawFrame();
void   UpdateFrameTime();
double QueryAppTimer(int command);   // 6: seconds since the previous call with 6

// Creates the scene of a state, or null for a state without one (the scenes' own folder).
std::unique_ptr<CScene> CreateSceneForState(int state);

void ResetGameStateForTests();
