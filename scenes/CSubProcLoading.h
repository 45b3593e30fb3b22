#pragma once
// The loading screen: a full-screen picture with a progress bar, drawn and presented at once on
// every change, because a load blocks the frame loop and nothing else presents while it runs.
#include <cstdint>

#include "world/CLoadProgress.h"

class Surface;

class CSubProcLoading : public CLoadProgress {
public:
    // Takes its two pictures from the resource cache; without them it says so, asks to quit, and
    // goes on showing what it has until the frame loop ends.
    CSubProcLoading();
    ~CSubProcLoading() override;

    void SetProgress(float fraction) override;   // stores it, draws and presents
    void Draw();
    float Fraction() const { return m_fraction; }

    static constexpr int kBackgroundImage = 6;   // "menu\externmenu2\emu11.kxb"
    static constexpr int kBarImage = 5;          // "menu\externmenu2\emu09.kxb"
    static constexpr int32_t kBarX = 202, kBarY = 455;
    static constexpr int32_t kBarLeft = 48, kBarTop = 397, kBarBottom = 402, kBarWidth = 230;

private:
    float m_fraction = 0.0f;
    Surface* m_background = nullptr;   // owned by the resource cache
    Surface* m_bar = nullptr;          // owned by the resource cache
};
