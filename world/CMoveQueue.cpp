/*
 * Holds pending steps in arrival order: CMonster reads the front while walking it and pops it on
 * arrival, or takes the last to skip the rest.
 */
#include "world/CMoveQueue.h"

void CMoveQueue::Push(float x, float y, float z, uint32_t counter, uint8_t kind) {
    m_steps.push_back(MoveStep{x, y, z, counter, kind});
}

void CMoveQueue::PopFront() {
    // pop_front on an empty deque is undefined, hence the test.
    if (!m_steps.empty()) m_steps.pop_front();
}

void CMoveQueue::Clear() { m_steps.clear(); }

bool CMoveQueue::PeekFront(MoveStep* out) const {
    if (m_steps.empty()) return false;
    *out = m_steps.front();
    return true;
}

bool CMoveQueue::TakeLast(MoveStep* out) {
    if (m_steps.empty()) return false;
    *out = m_steps.back();
    m_steps.clear();
    return true;
}
