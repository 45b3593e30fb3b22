#include "platform/MessagePump.h"

#include <SDL2/SDL.h>

#include "platform/Input.h"
#include "platform/Net.h"
#include "platform/Window.h"

namespace platform::messagepump {
namespace {

// SDL's events once the window has brought its video up: input first, then the close button.
void PumpSdl() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // the entry line a field asked for stands in the window before the keys that follow it
    input::PlaceTextInputRect(window::PictureToWindow);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input::HandleSdlEvent(e);
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            messagequeue::PostMessage(window::TheWindow(), messagequeue::WM_CLOSE, 0, 0);
        }
    }
    input::PumpInputMethod();
}

}  // namespace

bool PeekMessage(messagequeue::Message& out) {
    messagequeue::PostQuitOnSignal();
    PumpSdl();
    net::Pump();
    return messagequeue::TakeMessage(out);
}

}  // namespace platform::messagepump
