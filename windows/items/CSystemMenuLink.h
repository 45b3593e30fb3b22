#pragma once
// What the system window asks of the game scene beyond the menu manager's scene link: the switch of
// game state after the return. The game scene fills it in; the default does nothing.

class CSystemMenuLink {
public:
    virtual ~CSystemMenuLink() = default;

    virtual void SetGameState(int /*state*/) {}
};
