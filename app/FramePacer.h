#pragma once
// Holds the main loop to a display's pace where the present does not wait for one (headless, or a
// renderer without vsync): a frame begins no sooner than 1/60 s after the one before it, so frame
// times, CPU use and every clock driven by FrameSeconds stay as on a real display.
#include <cstdint>
#include <functional>

class FramePacer {
public:
    static constexpr int kFramesPerSecond = 60;
    // Waits out the rest of a frame's 1/60 s, in microseconds.
    using Wait = std::function<void(uint32_t microseconds)>;

    FramePacer();                    // waits by sleeping
    explicit FramePacer(Wait wait);  // waits as the owner of the clock says (a held clock: not at all)
    // Called as each frame begins: waits out what is left of the previous frame's 1/60 s, unless
    // the present waits for the display's refresh itself.
    void BeginFrame();

private:
    Wait m_wait;
    bool m_started = false;
    int64_t m_frameStart = 0;   // when the previous frame was due to begin, in counter ticks
};
