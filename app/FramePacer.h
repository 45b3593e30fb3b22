#pragma once
// Holds the main loop to a display's pace where the present does not wait for one (headless, or a
// renderer without vsync): a frame begins no sooner than 1/60 s after the one before it, so frame
// times, CPU use and every clock driven by FrameSeconds stay as on a real display.
#include <cstdint>

class FramePacer {
public:
    static constexpr int kFramesPerSecond = 60;
    // Called as each frame begins: sleeps out what is left of the previous frame's 1/60 s, unless
    // the present waits for the display's refresh itself.
    void BeginFrame();

private:
    bool m_started = false;
    int64_t m_frameStart = 0;   // when the previous frame was due to begin, in counter ticks
};
