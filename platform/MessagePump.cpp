#include "platform/MessagePump.h"

#include <SDL2/SDL.h>

#include "platform/Input.h"
#include "platform/Net.h"
#include "platform/Window.h"

namespace window {
namespace {

// The entry line a text field asked for, placed in the window before the keys that follow it.
void PlaceTextInput() {
    int x = 0, y = 0, width = 0, height = 0;
    if (!input::TakeTextInputRect(x, y, width, height)) return;
    int left, top, right, bottom;
    PictureToWindow(x, y, left, top);
    PictureToWindow(x + width, y + height, right, bottom);
    input::PlaceTextInputRect(left, top, right - left, bottom - top);
}

// SDL's events once the window has brought its video up: input first, then the close button.
void PumpSdl() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    PlaceTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input::HandleSdlEvent(e);
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            PostMessage(MainWindow(), WM_CLOSE, 0, 0);
        }
    }
    input::PumpInputMethod();
}

}  // namespace

bool PeekMessage(Message& out) {
    PostQuitOnSignal();
    PumpSdl();
    net::Pump();
    return TakeMessage(out);
}

}  // namespace window
