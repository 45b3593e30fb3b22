/*
 * Creates the drawing surfaces and the raster device, publishes them through global handles, and
 * puts finished frames on the window. The handles are plain pointers into one private set of
 * owners, so Init fills both and Release clears both. Drawing goes to the back buffer, and
 * PresentBackBuffer hands it to the window, by way of the primary surface when windowed. All of
 * this is file-wide state, shared by whichever device object is in use.
 */
#include "gfx/CGraphicsDevice.h"

#include <memory>

#include "gfx/Textures.h"
#include "platform/Window.h"

int32_t IsWindowed = 0;
Rect ScreenRect{0, 0, 640, 480};
int32_t ScreenWidth = 640;
int32_t ScreenHeight = 480;
Surface* PrimarySurface = nullptr;
Surface* BackBuffer = nullptr;
Surface* ZBufferSurface = nullptr;
Raster* D3DDevice = nullptr;
DeviceTable* DeviceTableHandle = nullptr;

namespace {

// The owners behind the handles.
struct Owned {
    std::unique_ptr<DeviceTable> table;
    std::unique_ptr<Surface> primary, backBuffer, zbuffer;
    std::unique_ptr<Raster> device;
} g_owned;

// An empty list, like a desktop depth of 0 below, means that the platform is asked instead.
std::vector<DriverDesc> g_testDrivers;
int g_testDesktopBits = 0;
WindowHandle g_window = nullptr;
// Not an owner: it points at the primary or the back buffer and must be cleared before they are
// destroyed.
Surface* g_shown = nullptr;

}  // namespace

// Destroying any device object frees the shared surfaces, even if another object's Init made them.
CGraphicsDevice::~CGraphicsDevice() { Release(); }

void CGraphicsDevice::SetDriversForTests(std::vector<DriverDesc> drivers) { g_testDrivers = std::move(drivers); }
void CGraphicsDevice::SetDesktopBitsForTests(int bits) { g_testDesktopBits = bits; }

uint8_t CGraphicsDevice::GetPixelFormatCode(const Surface* surface) {
    if (!surface) return kPixelOther;
    PixelMasks m = MasksOf(surface->Format());
    return ClassifyPixelFormat(m.bitsPerPixel, m.red, m.green, m.blue);
}

// Returns 1 on success and 0 on failure. A failure leaves whatever was already built, and the
// handles to it, in place until Release.
int32_t CGraphicsDevice::Init(int32_t windowed, WindowHandle window, int32_t width, int32_t height) {
    IsWindowed = windowed;
    ScreenRect = Rect{0, 0, width, height};
    ScreenWidth = width;
    ScreenHeight = height;
    g_window = window;

    g_owned.table = std::make_unique<DeviceTable>();
    DeviceTableHandle = g_owned.table.get();
    EnumerateDevices(g_testDrivers.empty() ? PlatformDrivers() : g_testDrivers, width, height, *g_owned.table);
    DeviceRecord* chosen = ChooseDevice(*g_owned.table);
    if (!chosen) return 0;
    chosen->windowed = windowed;

    // There is no DirectDraw object to make: the cooperative level is the window's full-screen state.
    if (window && !platform::window::SetFullscreen(window, windowed == 0)) {
        platform::sys::MessageBox(window, "Fail to Set Cooperative Level.", "Init Error");
        return 0;
    }
    int desktopBits = g_testDesktopBits ? g_testDesktopBits : platform::window::DesktopBitsPerPixel();
    if (desktopBits <= 8) {
        platform::sys::MessageBox(window, "16 Bit 이상...", "Init Error");
        return 0;
    }
    // Full screen never changes the display's mode: a device without a 640 x 480 x 16 mode still
    // refuses, as the mode change would have.
    if (!windowed && chosen->fullscreenMode.bitsPerPixel != 16) return 0;

    // Both surfaces are 16-bit whatever the desktop's depth; PresentBackBuffer relies on this when
    // it passes the pixels on as uint16_t.
    g_owned.primary = Surface::Create(width, height, PixelFormat::RGB565);
    g_owned.backBuffer = Surface::Create(width, height, PixelFormat::RGB565);
    if (!g_owned.primary || !g_owned.backBuffer) return 0;
    PrimarySurface = g_owned.primary.get();
    BackBuffer = g_owned.backBuffer.get();
    BltFx black;
    PrimarySurface->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);
    BackBuffer->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);

    // The raster starts without a depth surface; one is attached below if the chosen device needs
    // it.
    g_owned.device = std::make_unique<Raster>(BackBuffer, nullptr);
    D3DDevice = g_owned.device.get();
    platform::raster::Viewport viewport;
    viewport.width = uint32_t(width);
    viewport.height = uint32_t(height);
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    D3DDevice->SetViewport(viewport);

    if (!chosen->deviceDesc.zBufferlessHsr) {
        // A depth equal to the colour depth is preferred, with 16 as the fallback. The back buffer
        // is RGB565, so both searches look for 16, and the result decides whether Init goes on;
        // the surface made is Z16 in either case.
        const int bits = MasksOf(BackBuffer->Format()).bitsPerPixel;
        int zbits = 0;
        for (int d : chosen->deviceDesc.zBufferDepths)
            if (d == bits) { zbits = d; break; }
        if (!zbits)
            for (int d : chosen->deviceDesc.zBufferDepths)
                if (d == 16) { zbits = d; break; }
        if (!zbits) return 0;
        g_owned.zbuffer = Surface::Create(width, height, PixelFormat::Z16);
        if (!g_owned.zbuffer) return 0;
        ZBufferSurface = g_owned.zbuffer.get();
        D3DDevice->SetRenderTarget(BackBuffer, ZBufferSurface);
        D3DDevice->SetViewport(viewport);
    }

    DisplayPixelFormat = GetPixelFormatCode(PrimarySurface);
    // The small texture exists just to learn which format CreateTexture yields and is freed at the
    // end of this statement. If it cannot be made, TexturePixelFormat keeps its earlier value.
    if (Texture probe = CreateTexture(2, 2)) TexturePixelFormat = GetPixelFormatCode(probe.get());

    // Standing settings that later drawing starts from, so code that switches the depth test off
    // for itself has to switch it on again.
    D3DDevice->SetRenderState(platform::raster::kRsZEnable, 1);
    D3DDevice->SetTextureStageState(0, platform::raster::kTssAddress, platform::raster::kAddressClamp);
    D3DDevice->SetTextureStageState(0, platform::raster::kTssMinFilter, platform::raster::kFilterLinear);
    D3DDevice->SetTextureStageState(0, platform::raster::kTssMagFilter, platform::raster::kFilterLinear);
    return 1;
}

// May be called twice, or after a failed Init, since resetting an empty owner does nothing. Each
// handle is set to null beside its owner, so functions that test the handles stop drawing instead
// of using freed memory.
void CGraphicsDevice::Release() {
    g_shown = nullptr;
    if (g_owned.table)
        for (DeviceRecord& r : g_owned.table->records) r.modes.clear();
    // The raster goes first because it was built on pointers to the surfaces freed after it.
    g_owned.device.reset();
    D3DDevice = nullptr;
    g_owned.backBuffer.reset();
    BackBuffer = nullptr;
    g_owned.zbuffer.reset();
    ZBufferSurface = nullptr;
    g_owned.primary.reset();
    PrimarySurface = nullptr;
    g_owned.table.reset();
    DeviceTableHandle = nullptr;
}

void PresentBackBuffer() {
    if (!BackBuffer) return;
    Surface* shown = BackBuffer;
    // In a window the frame is copied to the primary surface and shown from there. In full screen,
    // or if the copy fails, the back buffer itself is shown and the primary keeps its older
    // picture.
    if (IsWindowed && PrimarySurface && PrimarySurface->BltFast(0, 0, *BackBuffer, &ScreenRect, kBltFastWait))
        shown = PrimarySurface;
    int pitch = 0;
    const uint8_t* pixels = shown->Lock(&pitch);
    if (!pixels) return;
    platform::window::Present(g_window, reinterpret_cast<const uint16_t*>(pixels), shown->Width(), shown->Height(), pitch);
    shown->Unlock();
    // Reached only after a successful lock, so a failed present leaves the previous answer of
    // ShownSurface standing.
    g_shown = shown;
}

// Null before the first present and again after Release; the pointer must not be kept across a
// Release.
Surface* ShownSurface() { return g_shown; }
