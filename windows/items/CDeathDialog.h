#pragma once
// The death dialog (window id 21), opened when the local player starts dying: revive where the
// player fell, or go back to character selection. Nothing else opens while it is current.
#include <array>
#include <cstdint>

#include "ui/CUIWindow.h"

class CItemMenus;

class CDeathDialog : public CUIWindow {
public:
    static constexpr uint8_t kId = 21;
    static constexpr int kControlCount = 2, kPieceCount = 7;
    static constexpr int kSheetImage = 10;   // game-menu image

    // Where each piece lies on its sheet; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CDeathDialog();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;
    void Close() override;
    void Open();

private:
    CItemMenus* itemMenus = nullptr;
};
