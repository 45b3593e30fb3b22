/*
 * Turns each progress report into a presented frame: SetProgress stores the fraction, then Draw
 * copies the background, lays the bar's filled part over it and presents, leaving out a picture
 * the cache did not give.
 */
#include "scenes/CSubProcLoading.h"

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/System.h"
#include "platform/Window.h"

CSubProcLoading::CSubProcLoading() {
    m_background = ResourceCache.GetExternMenuImage(kBackgroundImage);
    m_bar = ResourceCache.GetExternMenuImage(kBarImage);
    if (!m_background || !m_bar) {
        platform::sys::MessageBox(platform::window::TheWindow(), "CSubProcLoading - file not found.", "e");
        platform::messagequeue::PostQuitMessage(0);
    }
}

CSubProcLoading::~CSubProcLoading() {
    // Only the pointers are cleared; the cache owns the surfaces.
    m_background = nullptr;
    m_bar = nullptr;
}

void CSubProcLoading::SetProgress(float fraction) {
    m_fraction = fraction;
    Draw();
}

void CSubProcLoading::Draw() {
    if (m_background) {
        const Rect whole{0, 0, 640, 480};
        BltFastToBackBuffer(0, 0, m_background, &whole, kBltFastOpaqueWait);
    }
    if (m_bar) {
        // The bar grows from nothing at 0 to 230 pixels at 1; an empty bar is not copied.
        const Rect bar{kBarLeft, kBarTop, kBarLeft + int32_t(float(kBarWidth) * m_fraction), kBarBottom};
        // At 0.5 the source runs from x 48 to 163, as 230 * 0.5 is 115.
        BltFastToBackBuffer(kBarX, kBarY, m_bar, &bar, kBltFastOpaqueWait);
    }
    PresentBackBuffer();
}
