#pragma once
// The gauge panel shown in place of the active martial-skill panel (window id 5): the experience and
// second-pool gauges and the health and stamina numbers. It keeps the panel's durability warnings going.
#include <array>
#include <cstdint>

#include "ui/CUIWindow.h"

class CItemMenus;

class CGaugePanel : public CUIWindow {
public:
    static constexpr uint8_t kId = 5;
    static constexpr int kControlCount = 4, kPieceCount = 14;
    static constexpr int kSheetImages[1] = {5};   // game-menu image
    static constexpr uint8_t kFirstDigitPiece = 3;

    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();   // before the move to the corner

    CGaugePanel();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnKeyDown(uint32_t virtualKey) override;

private:
    CItemMenus* itemMenus = nullptr;
};
