#pragma once
// Stands in for a game state whose scene is not there yet: clears the frame to black (the scene
// before it may have left its picture in the back buffer) and frees every received packet, so the
// queue never grows without bound.
#include "scenes/CScene.h"

class CPlaceholderScene : public CScene {
public:
    explicit CPlaceholderScene(int state) : m_state(state) {}
    ~CPlaceholderScene() override { Release(); }
    int  Init() override { return 1; }
    void Release() override {}
    void Draw() override;
    void Update() override {}
    void ProcessPackets() override;
    void OnKeyDown(uintptr_t) override {}
    int  State() const { return m_state; }

private:
    int m_state;
};
