#include "platform/Window.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <cctype>
#include <cstring>
#include <map>
#include <memory>

namespace platform::window {
namespace {

struct WindowRecord {
    WindowProc proc = nullptr;
    SDL_Window* sdl = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    uint32_t textureFormat = SDL_PIXELFORMAT_RGB565;
    bool vsync = false;   // the renderer's present waits for the display's refresh
    bool headless = true;
    bool fullscreen = false;
};

// Never destroyed: the static objects of the game still reach the window while the process ends.
struct State {
    std::map<std::string, WindowProc> classes;
    std::unique_ptr<WindowRecord> window;   // the one window
    uint64_t presents = 0;
    bool keepLastFrame = false;
    std::vector<uint16_t> lastFrame;
    int lastWidth = 0;
    bool cursorShown = true;
};
State& S() {
    static State* state = new State;
    return *state;
}
bool g_sdlVideo = false;

// Xlib's own handler ends through exit, which tears the static objects down under the mixer's
// thread; the display is gone, so nothing more is drawn or released: the run just ends in order.
constexpr int kDisplayLostExitCode = 1;   // Xlib's own
int OnDisplayLost(Display*) { sys::EndInOrder(kDisplayLostExitCode); }

bool DriverIsHeadless() {
    const char* d = SDL_GetCurrentVideoDriver();
    return !d || std::strcmp(d, "dummy") == 0 || std::strcmp(d, "offscreen") == 0;
}

// GL_RENDERER of the renderer's context; empty when the renderer is not GL.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0 ||
        !SDL_GL_GetCurrentContext())
        return "";
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

int RenderDriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// SDL's first renderer, with vsync; or its software renderer where that first one is GL drawn by a
// CPU, which costs more to present there. A driver the user names in SDL_RENDER_DRIVER stands.
SDL_Renderer* CreatePresentRenderer(SDL_Window* window) {
    SDL_Renderer* first = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!first || SDL_GetHint(SDL_HINT_RENDER_DRIVER) ||
        ChoosePresentRenderer(GlRendererName(first)) != PresentRenderer::Software)
        return first;
    const int software = RenderDriverIndex("software");
    if (software < 0) return first;
    SDL_DestroyRenderer(first);
    // Straight to the window: by default SDL would put the software renderer's window surface on a
    // GL texture, the very cost this avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, software, 0)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
}

}  // namespace

PresentRenderer ChoosePresentRenderer(const std::string& glRenderer) {
    std::string name = glRenderer;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (name.find(cpu) != std::string::npos) return PresentRenderer::Software;
    return PresentRenderer::First;
}

bool RegisterClass(const std::string& className, WindowProc proc) {
    if (!proc || S().classes.count(className)) return false;
    S().classes[className] = proc;
    return true;
}

WindowHandle CreateWindow(const std::string& className, const std::string& title, int x, int y, int width,
                          int height) {
    auto cls = S().classes.find(className);
    if (cls == S().classes.end() || S().window) return nullptr;
    auto w = std::make_unique<WindowRecord>();
    w->proc = cls->second;
    if (!g_sdlVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        g_sdlVideo = true;
        SDL_StopTextInput();   // SDL starts with text input on; only an active text field wants it
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(OnDisplayLost);
    }
    if (g_sdlVideo && !DriverIsHeadless()) {
        w->sdl = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        if (!w->sdl) return nullptr;
        w->headless = false;
        sys::SetDisplayAvailable(true);
    }
    S().window = std::move(w);
    messagequeue::SetFocus(S().window.get());
    return S().window.get();
}

void ShowWindow(WindowHandle window, int showCommand) {
    if (!S().window || window != S().window.get() || !S().window->sdl) return;
    if (showCommand) SDL_ShowWindow(S().window->sdl);
    else SDL_HideWindow(S().window->sdl);
}

void ReleaseSdl(WindowRecord& w) {
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.sdl) SDL_DestroyWindow(w.sdl);
    w.texture = nullptr;
    w.renderer = nullptr;
    w.sdl = nullptr;
}

void DestroyWindow(WindowHandle window) {
    if (!S().window || window != S().window.get()) return;
    WindowProc proc = S().window->proc;
    proc(window, messagequeue::WM_DESTROY, 0, 0);
    ReleaseSdl(*S().window);
    sys::SetDisplayAvailable(false);
    S().window.reset();
    messagequeue::SetFocus(nullptr);
}

bool IsHeadless() { return !S().window || S().window->headless; }

void* NativeWindow(WindowHandle window) {
    return (S().window && window == S().window.get()) ? S().window->sdl : nullptr;
}

WindowHandle TheWindow() { return S().window.get(); }

void PictureToWindow(int x, int y, int& windowX, int& windowY) {
    windowX = x;
    windowY = y;
    if (!S().window || !S().window->renderer) return;
    SDL_RenderLogicalToWindow(S().window->renderer, float(x), float(y), &windowX, &windowY);
}

bool SetFullscreen(WindowHandle window, bool fullscreen) {
    if (!S().window || window != S().window.get()) return false;
    WindowRecord& w = *S().window;
    if (w.sdl) {
        // A borderless window laid over the whole desktop, sized by hand: SDL's own desktop
        // full screen leans on the window manager, and without one the window keeps its size while
        // the renderer scales for the desktop's.
        SDL_Rect desktop{0, 0, 640, 480};
        if (fullscreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w.sdl), &desktop) != 0) return false;
        SDL_SetWindowBordered(w.sdl, fullscreen ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowSize(w.sdl, desktop.w, desktop.h);
        if (fullscreen) SDL_SetWindowPosition(w.sdl, desktop.x, desktop.y);
        else SDL_SetWindowPosition(w.sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    w.fullscreen = fullscreen;
    return true;
}

bool IsFullscreen(WindowHandle window) {
    return S().window && window == S().window.get() && S().window->fullscreen;
}

int DesktopBitsPerPixel() {
    SDL_DisplayMode mode;
    if (!g_sdlVideo || IsHeadless() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 16;
    return int(SDL_BITSPERPIXEL(mode.format));
}

void Present(WindowHandle window, const uint16_t* pixels, int width, int height, int pitchBytes) {
    if (!pixels || width <= 0 || height <= 0 || pitchBytes < width * 2) return;
    State& st = S();
    ++st.presents;
    if (st.keepLastFrame) {
        st.lastFrame.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(st.lastFrame.data() + size_t(y) * size_t(width),
                        reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitchBytes), size_t(width) * 2);
        st.lastWidth = width;
    }
    if (!st.window || window != st.window.get() || !st.window->sdl) return;
    WindowRecord& w = *st.window;
    if (!w.renderer) {
        w.renderer = CreatePresentRenderer(w.sdl);
        if (!w.renderer) return;
        // Asked for is not granted: some drivers present at once, and the software renderer claims
        // vsync while it presents at once.
        SDL_RendererInfo info;
        const bool known = SDL_GetRendererInfo(w.renderer, &info) == 0;
        const bool software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        w.vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !software;
        // The software renderer scales quickly only between equal formats: a 16-bit picture scaled
        // onto a 32-bit window goes through its pixel-by-pixel blitter, ten times slower. It gets
        // the picture in the window's format.
        const uint32_t windowFormat = SDL_GetWindowPixelFormat(w.sdl);
        w.textureFormat = SDL_PIXELFORMAT_RGB565;
        if (software && SDL_BYTESPERPIXEL(windowFormat) == 4) w.textureFormat = windowFormat;
        SDL_RenderSetLogicalSize(w.renderer, width, height);   // scaled and letterboxed
    }
    if (!w.texture || w.textureWidth != width || w.textureHeight != height) {
        if (w.texture) SDL_DestroyTexture(w.texture);
        w.texture = SDL_CreateTexture(w.renderer, w.textureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
        w.textureWidth = width;
        w.textureHeight = height;
        if (!w.texture) return;
    }
    if (w.textureFormat == SDL_PIXELFORMAT_RGB565) {
        SDL_UpdateTexture(w.texture, nullptr, pixels, pitchBytes);
    } else {
        void* texels = nullptr;
        int texelPitch = 0;
        if (SDL_LockTexture(w.texture, nullptr, &texels, &texelPitch) != 0) return;
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB565, pixels, pitchBytes, w.textureFormat, texels,
                          texelPitch);
        SDL_UnlockTexture(w.texture);
    }
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
    SDL_RenderPresent(w.renderer);
}

uint64_t PresentCount() { return S().presents; }
bool PresentWaitsForRefresh() { return S().window && S().window->renderer && S().window->vsync; }
void KeepLastFrame(bool keep) { S().keepLastFrame = keep; }
const std::vector<uint16_t>& LastFrame() { return S().lastFrame; }
int LastFrameWidth() { return S().lastWidth; }

intptr_t DispatchMessage(const messagequeue::Message& message) {
    if (messagequeue::DispatchTimerMessage(message)) return 0;
    if (!S().window || message.window != S().window.get() || message.message == messagequeue::WM_QUIT) return 0;
    return S().window->proc(message.window, message.message, message.wParam, message.lParam);
}

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
    if (message == messagequeue::WM_CLOSE) DestroyWindow(window);
    return 0;
}

void ShowCursor(bool show) {
    S().cursorShown = show;
    if (g_sdlVideo && !IsHeadless()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsCursorShown() { return S().cursorShown; }

void ResetForTests() {
    if (S().window) ReleaseSdl(*S().window);
    S().window.reset();
    S().presents = 0;
    S().keepLastFrame = false;
    S().lastFrame.clear();
    S().lastWidth = 0;
    S().cursorShown = true;
    S().classes.clear();
    messagequeue::SetFocus(nullptr);
    messagequeue::ResetQueueForTests();
}

}  // namespace platform::window
