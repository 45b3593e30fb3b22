#pragma once
// A monster's steps as the server sends them, first in first out, each with the update count at
// which it arrived (a step that begins almost at once is walked at half speed).
#include <cstdint>
#include <deque>

// One queued step: the destination tile, when it was queued and its kind (1 walk, else run).
struct MoveStep {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t queuedAt = 0;
    uint8_t kind = 1;
};

class CMoveQueue {
public:
    virtual ~CMoveQueue() = default;

    void Push(float x, float y, float z, uint32_t counter, uint8_t kind);
    void PopFront();                       // drops the first step; nothing when empty
    void Clear();
    // Copies the first step; false (out untouched) when none is pending.
    bool PeekFront(MoveStep* out) const;
    // Copies the destination of the last step and clears the queue; false when none is pending.
    bool TakeLast(MoveStep* out);
    uint32_t Pending() const { return uint32_t(m_steps.size()); }

private:
    std::deque<MoveStep> m_steps;
};
