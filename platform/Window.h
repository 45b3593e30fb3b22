#pragma once
// The one game window: its class and procedure, its place on the desktop, the presented picture and
// the system pointer. Its messages come through the queue (MessageQueue.h), filled and taken by the
// pump (MessagePump.h). Headless (SDL's dummy or offscreen video driver, or no SDL at all in unit
// tests) it keeps its state the same without a visible window.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/System.h"

namespace platform::window {

using WindowProc = intptr_t (*)(WindowHandle, uint32_t, uintptr_t, intptr_t);

bool RegisterClass(const std::string& className, WindowProc proc);   // false when already registered
// Creates the window of a registered class; null when the class is unknown or SDL fails.
WindowHandle CreateWindow(const std::string& className, const std::string& title, int x, int y,
                          int width, int height);
void ShowWindow(WindowHandle window, int showCommand);
void DestroyWindow(WindowHandle window);
bool IsHeadless();                    // true when no real display backs the window
void* NativeWindow(WindowHandle window);   // the SDL_Window behind it, or null headless
WindowHandle TheWindow();                  // the one window, or null before it exists
// The window pixel showing a point of the presented picture (the same point headless or before
// the first present).
void PictureToWindow(int x, int y, int& windowX, int& windowY);

// Full screen is a borderless window covering the desktop, the picture scaled and letterboxed in it;
// the display's mode is never changed. Off, the window has the picture's own size. Headless it only
// records the choice. False when SDL refuses.
bool SetFullscreen(WindowHandle window, bool fullscreen);
bool IsFullscreen(WindowHandle window);
// Shows or hides the system pointer over the window (the game draws its own); headless it only
// records the choice.
void ShowCursor(bool show);
bool IsCursorShown();

// Bits per pixel of the desktop's current mode (16 headless, where no display exists).
int DesktopBitsPerPixel();

// Which SDL renderer presents, from the GL_RENDERER string of the one SDL makes first (empty when
// that one is not GL): the first, with vsync; or SDL's software renderer drawing straight to the
// window where that GL is one of Mesa's software rasterizers, no GPU behind it: there a present
// costs the process about a sixth of the CPU it costs through that GL.
enum class PresentRenderer { First, Software };
PresentRenderer ChoosePresentRenderer(const std::string& glRenderer);

// Shows a 16-bit RGB565 picture, scaled into the window and letterboxed, waiting for vsync.
// Headless it only counts the presents.
void Present(WindowHandle window, const uint16_t* pixels, int width, int height, int pitchBytes);
uint64_t PresentCount();
// True once presents go to a renderer that waits for the display's refresh; false headless, before
// the first present, where the driver gives no vsync and on the software renderer, so the caller
// paces itself.
bool PresentWaitsForRefresh();
// Tests: while on, each present also keeps a copy of its picture for LastFrame; off by default,
// so the game never pays for a copy nobody reads.
void KeepLastFrame(bool keep);
const std::vector<uint16_t>& LastFrame();   // width x height pixels of the last kept present
int LastFrameWidth();

// Hands a message to its window's procedure, or a windowless timer's to the timer's procedure.
intptr_t DispatchMessage(const messagequeue::Message& message);
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Forgets every window, class, queued message and kept frame, and stops keeping frames (tests).
void ResetForTests();

}  // namespace platform::window
