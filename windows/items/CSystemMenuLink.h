#pragma once
// What the system window asks of the game scene beyond the menu manager's scene link: the in-game
// flag its bare requests clear, and the switch of game state after the return. The game scene fills
// it in; the defaults do nothing.
#include <cstdint>

class CSystemMenuLink {
public:
    virtual ~CSystemMenuLink() = default;

    virtual uint32_t* InGameFlag() { return nullptr; }
    virtual void SetGameState(int /*state*/) {}
};
