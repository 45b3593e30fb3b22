#include "scenes/GameState.h"

#include <cmath>
#include <vector>

#include "gfx/CCamera.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CInputDevice.h"
#include "input/EditBox.h"
#include "platform/FrameTime.h"
#include "platform/System.h"

std::unique_ptr<CScene> CurrentScene;
int CurrentGameState = -1;
int PreviousGameState = -1;

namespace {

// Set by a request that moved away from the recorded state, so that a later request in the same
// frame that lands back on it does not cancel the switch.
bool g_switchPending = false;

}  // namespace

void SetGameState(int state) {
    PreviousGameState = CurrentGameState;
    CurrentGameState = state;
    if (PreviousGameState != CurrentGameState) g_switchPending = true;
}

void UpdateFrame() {
    if (CurrentGameState != PreviousGameState || g_switchPending) {
        CurrentScene.reset();   // the old scene's destructor releases it before the new one is built
        CurrentScene = CreateSceneForState(CurrentGameState);
        if (CurrentScene) CurrentScene->Init();
        PreviousGameState = CurrentGameState;
        g_switchPending = false;
    }
    if (InputDevice) InputDevice->Poll();
    if (CurrentScene) CurrentScene->Update();
}

void DrawFrame() {
    Camera.ApplyView();
    if (CurrentScene) CurrentScene->Draw();
    if (!EditBox_Draw()) PresentBackBuffer();
    platform::frametime::UpdateFrameTime();
}

void ResetGameStateForTests() {
    CurrentScene.reset();
    CurrentGameState = PreviousGameState = -1;
    g_switchPending = false;
    platform::frametime::ResetFrameTimeForTests();
}
