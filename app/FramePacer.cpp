#include "app/FramePacer.h"

#include <utility>

#include "platform/System.h"
#include "platform/Window.h"

FramePacer::FramePacer() : m_wait(platform::sys::SleepMicroseconds) {}

FramePacer::FramePacer(Wait wait) : m_wait(std::move(wait)) {}

void FramePacer::BeginFrame() {
    int64_t frequency = 0;
    if (!platform::sys::QueryPerformanceFrequency(&frequency) || frequency <= 0) return;
    const int64_t period = frequency / kFramesPerSecond;
    const int64_t now = platform::sys::QueryPerformanceCounter();
    const int64_t due = m_frameStart + period;
    if (m_started && !platform::window::PresentWaitsForRefresh() && now >= m_frameStart && now < due) {
        if (m_wait) m_wait(uint32_t(double(due - now) * 1e6 / double(frequency)));
        // The next period counts from when this frame was due, so that sleeping a little long
        // does not slow the pace below 60 frames a second.
        m_frameStart = due;
        return;
    }
    m_frameStart = now;
    m_started = true;
}
