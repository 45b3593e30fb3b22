/*
 * Measures the seconds between successive queries and publishes them as a frame length and its
 * reciprocal. Each command 6 query also moves the stored mark, so an extra one between two updates
 * shortens the next measured frame.
 */
#include "platform/FrameTime.h"

#include "platform/System.h"

float FrameSeconds = 0.033333f;
float FramesPerSecond = 30.0f;

namespace {

struct AppTimer {
    bool initialised = false;
    bool hasCounter = false;
    int64_t frequency = 0;
    int64_t previousCount = 0;
    double previousSeconds = 0;
} g_timer;

}  // namespace

namespace platform::frametime {

void UpdateFrameTime() {
    FrameSeconds = float(QueryAppTimer(6));
    // The first query measures from a mark of zero and can be huge; like a stall of a second or
    // more, it becomes the default, about 30 frames per second.
    if (!(FrameSeconds > 0.001f) || !(FrameSeconds < 1.0f)) FrameSeconds = 0.033333f;   // NaN included
    FramesPerSecond = 1.0f / FrameSeconds;
}

double QueryAppTimer(int command) {
    if (command != 6) return 0.0;
    if (!g_timer.initialised) {
        g_timer.initialised = true;
        g_timer.hasCounter = platform::sys::QueryPerformanceFrequency(&g_timer.frequency) && g_timer.frequency > 0;
    }
    if (g_timer.hasCounter) {
        int64_t now = platform::sys::QueryPerformanceCounter();
        double result = double(now - g_timer.previousCount) / double(g_timer.frequency);
        g_timer.previousCount = now;
        return result;
    }
    double now = platform::sys::GetTickCount() * 0.001;
    double result = now - g_timer.previousSeconds;
    g_timer.previousSeconds = now;
    return result;
}

void ResetFrameTimeForTests() {
    g_timer = AppTimer{};
    FrameSeconds = 0.033333f;
    FramesPerSecond = 30.0f;
}

}  // namespace platform::frametime
