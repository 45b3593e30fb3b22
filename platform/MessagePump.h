#pragma once
// The pump: each round turns the termination signals, SDL's events, the input method and socket
// readiness into messages on the queue, then takes one. The game takes them one at a time with
// PeekMessage and hands them to its window procedure with DispatchMessage (Window.h). Headless
// (SDL's dummy or offscreen video driver, or no SDL at all in unit tests) it works the same without
// a visible window.
#include "platform/MessageQueue.h"

namespace platform::messagepump {

// Takes one message off the queue after pumping the event sources; false when none is waiting.
bool PeekMessage(messagequeue::Message& out);

}  // namespace platform::messagepump
