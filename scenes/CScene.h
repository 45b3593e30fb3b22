#pragma once
// Base of the game-state scenes. The switch between them is deferred to the next UpdateFrame, so a
// scene is never deleted while one of its own operations runs.
#include <cstdint>

class CScene {
public:
    virtual ~CScene() = default;
    virtual int  Init() = 0;
    virtual void Release() = 0;
    virtual void Draw() = 0;
    virtual void Update() = 0;
    virtual void ProcessPackets() = 0;
    virtual void OnKeyDown(uintptr_t virtualKey) = 0;
};
