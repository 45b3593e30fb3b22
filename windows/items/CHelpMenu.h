#pragma once
// The help book (window id 18): nine full-screen pictures shown one at a time, turned with the Left
// and Right keys. While open it covers the screen, so the world under it takes no clicks.
#include <cstdint>

#include "ui/CUIWindow.h"

class CHelpMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 18;
    static constexpr int kPageCount = 9;
    static constexpr int kFirstImage = 36;   // game-menu image of page 0

    CHelpMenu();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Close() override;
    void Open();
    void TurnPage(int32_t forward);   // not 0: the next page, 0: the previous; both wrap

    uint32_t page = 0;
    uint32_t shown = 0;

private:
    void ShowPage();
};
