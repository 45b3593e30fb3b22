#pragma once
// The frame clock: how long the last frame took, measured once at the end of each frame and read by
// every clock that advances per frame.
extern float FrameSeconds;        // the last frame, 0.033333 when implausible
extern float FramesPerSecond;

namespace platform::frametime {

void   UpdateFrameTime();
double QueryAppTimer(int command);   // 6: seconds since the previous call with 6

void ResetFrameTimeForTests();

}  // namespace platform::frametime
