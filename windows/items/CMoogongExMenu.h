#pragma once
// The special martial-skill window (window id 29), the second tab of the martial-skill window: the
// four special slots, one row each, with the name plates of every special skill in its art.
#include <array>
#include <cstdint>

#include "windows/items/CMoogongRowsMenu.h"

class CMoogongExMenu : public CMoogongRowsMenu {
public:
    static constexpr uint8_t kId = 29;
    static constexpr int kControlCount = 11, kPieceCount = 54;
    static constexpr int kSheetImages[3] = {6, 7, 3};   // game-menu images
    static constexpr uint8_t kRowCount = 4, kFirstSlot = 13;
    static constexpr uint8_t kNoRow = 0xFF;

    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();   // before the move to the right

    CMoogongExMenu();
    platform::text::Font Create() override;
    void OnControlClick(uint8_t control) override;
    void OnControlDoubleClick(uint8_t control) override;
    void Close() override;
    void Open();

    uint16_t SlotMoogongId(uint8_t position) const override;
    void DrawNamePlate(uint16_t skillId, int32_t x, int32_t y) override;

    std::array<uint8_t, kRowCount> rows{kNoRow, kNoRow, kNoRow, kNoRow};

private:
    void RebuildRows() override;
};

// The name-plate piece of a special skill 73..117; 0xFF for any other id.
uint8_t MoogongIconIndex(uint16_t skillId);
