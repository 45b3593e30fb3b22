/*
 * Switches scenes and times the frames. SetGameState only records a request; the next UpdateFrame
 * destroys the old scene, builds and initialises the new one, then polls the input and updates it.
 * DrawFrame draws that scene and measures the time last, so an update works with the FrameSeconds
 * measured at the end of the frame before.
 */
#include "app/GameState.h"

#include <cmath>
#include <vector>

#include "app/Globals.h"
#include "input/CInputDevice.h"
#include "input/EditBox.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/System.h"
#include "platform/Window.h"

std::unique_ptr<CScene> CurrentScene;
int CurrentGameState = -1;
int PreviousGameState = -1;
float FrameSeconds = 0.033333f;
float FramesPerSecond = 30.0f;

namespace {

// Set by a request that moved away from the recorded state, so that a later request in the same
// frame that lands back on it does not cancel the switch.
bool g_switchPending = false;

struct AppTimer {
    bool initialised = false;
    bool hasCounter = false;
    int64_t frequency = 0;
    int64_t previousCount = 0;
    double previousSeconds = 0;
} g_timer;

}  // namespace

void SetGameState(int state) {
    PreviousGameState = CurrentGameState;
    CurrentGameState = state;
    // From state 0, two requests for state 1 leave both variables at 1; their comparison then
    // shows no change, and only this flag still carries the switch.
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
    // Polled before the scene's update, so that the update works with this frame's input.
    if (InputDevice) InputDevice->Poll();
    if (CurrentScene) CurrentScene->Update();
}

void DrawFrame() {
    Camera.ApplyView();
    if (CurrentScene) CurrentScene->Draw();
    if (!EditBox_Draw()) PresentBackBuffer();
    UpdateFrameTime();
}

void UpdateFrameTime() {
    FrameSeconds = float(QueryAppTimer(6));
    if (!(FrameSeconds > 0.001f) || !(FrameSeconds < 1.0f)) FrameSeconds = 0.033333f;   // NaN included
    FramesPerSecond = 1.0f / FrameSeconds;
}

double QueryAppTimer(int command) {
    if (command != 6) return 0.0;
    if (!g_timer.initialised) {
        g_timer.initialised = true;
        g_timer.hasCounter = sys::QueryPerformanceFrequency(&g_timer.frequency) && g_timer.frequency > 0;
    }
    if (g_timer.hasCounter) {
        int64_t now = sys::QueryPerformanceCounter();
        // On the first call previousCount is 0, so the result is the counter's whole value in
        // seconds. UpdateFrameTime replaces a result of one second or more with 0.033333.
        double result = double(now - g_timer.previousCount) / double(g_timer.frequency);
        g_timer.previousCount = now;
        return result;
    }
    double now = sys::GetTickCount() * 0.001;
    double result = now - g_timer.previousSeconds;
    g_timer.previousSeconds = now;
    return result;
}

void ResetGameStateForTests() {
    CurrentScene.reset();
    CurrentGameState = PreviousGameState = -1;
    g_switchPending = false;
    g_timer = AppTimer{};
    FrameSeconds = 0.033333f;
    FramesPerSecond = 30.0f;
}
