#pragma once
// Game state 0: the full-screen start picture, shown for three seconds while the stored sound
// volume is read; then character selection is requested. Packets stay queued for that scene.
#include <cstdint>

#include "scenes/CScene.h"

class Surface;

class CLogoScene : public CScene {
public:
    ~CLogoScene() override { Release(); }
    int  Init() override;
    void Release() override;
    void Draw() override;
    void Update() override;
    void ProcessPackets() override {}
    void OnKeyDown(uintptr_t) override {}

    static constexpr uint32_t kShowMs = 3000;
    static constexpr int kLogoImage = 7;   // "menu\externmenu2\emu12.kxb"

private:
    Surface* m_logo = nullptr;   // owned by the resource cache
    uint32_t m_startTime = 0;
};
