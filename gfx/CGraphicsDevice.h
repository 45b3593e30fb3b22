#pragma once
// The graphics device of the whole run: the primary surface, the 640 x 480 back buffer that every
// blit and 3D draw targets, its z-buffer and the 3D device, with the pixel layouts of the display and
// of the textures. What it creates lives in the process-wide handles below, read directly by every
// drawing module; the object itself holds nothing.
#include <cstdint>
#include <vector>

#include "gfx/CBaseObject.h"
#include "gfx/DeviceTable.h"
#include "gfx/PixelFormatCode.h"
#include "platform/raster/Raster.h"
#include "platform/Surface.h"
#include "platform/System.h"

class CGraphicsDevice : public CBaseObject {
public:
    ~CGraphicsDevice() override;

    // 1 when the device is up, 0 on failure (what was made so far stays for Release).
    int32_t Init(int32_t windowed, WindowHandle window, int32_t width, int32_t height);
    void Release();   // safe after a failed Init and a second time
    static uint8_t GetPixelFormatCode(const Surface* surface);

    // Tests describe other machines: the drivers Init enumerates (empty: the platform's own) and the
    // desktop's depth (0: the real one).
    static void SetDriversForTests(std::vector<DriverDesc> drivers);
    static void SetDesktopBitsForTests(int bits);
};

// Brings the back buffer to the screen: a flip in full screen, a blit onto the primary in a window.
void PresentBackBuffer();
// The surface the last present brought to the screen (the primary in a window, else the back
// buffer): what the screen shows until the next present. Null before the first.
Surface* ShownSurface();

extern int32_t IsWindowed;
extern Rect ScreenRect;
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern Surface* PrimarySurface;
extern Surface* BackBuffer;
extern Surface* ZBufferSurface;
extern Raster* D3DDevice;
extern DeviceTable* DeviceTableHandle;   // the enumeration's records and the chosen one
