#pragma once
// The martial-skill window (window id 12): the 13 ordinary martial-skill slots in 8 scrolling rows.
// A skill is dragged from its icon to the active panel or the quick-slot bar, or double-clicked to
// make it active; a row takes back an active skill (0x736) or a quick-slot entry.
#include <array>
#include <cstdint>
#include <vector>

#include "windows/items/CMoogongRowsMenu.h"

class CItemMenus;
class CMenuBase;

class CMoogongMenu : public CMoogongRowsMenu {
public:
    static constexpr uint8_t kId = 12;
    static constexpr int kControlCount = 22, kPieceCount = 90;
    static constexpr int kSheetImages[3] = {6, 3, 14};   // game-menu images
    static constexpr uint8_t kSlotCount = 13, kRowCount = 8, kMaxScroll = 5;
    static constexpr uint8_t kLastRowControl = 18, kScrollUp = 19, kScrollDown = 20, kThumb = 21;
    static constexpr uint8_t kFirstPlatePiece = 13, kLastPlateSkill = 72;
    static constexpr uint8_t kNoRow = 0xFF;

    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();   // before the move to the right

    CMoogongMenu();
    platform::text::Font Create() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnControlDoubleClick(uint8_t control) override;
    void Close() override;
    void Open();

    // The skill of list position 0..12; 0 for an empty slot or a position outside the list.
    uint16_t SlotMoogongId(uint8_t position) const override;
    // The plate this window shows for a skill at (x, y): its own for ids 1..72, the special
    // window's for a type-9 skill beyond them, else none.
    void DrawNamePlate(uint16_t skillId, int32_t x, int32_t y) override;

    std::vector<uint8_t> rows;   // position p: p when slot p holds a skill, kNoRow when empty
    uint8_t scrollOffset = 0;

private:
    void RebuildRows() override;
    void Scroll(int step);
};

// Empties active slot 0 or 1 of the local player and sets the stance from what remains; tells the
// server (0x736).
void ClearActiveMoogong(uint8_t slot);
void SendClearActiveMoogong(uint8_t slot);
// A drag released on a row of either martial-skill window: an active skill leaves its slot unless
// the switch is blocked, a quick-slot entry is cleared; the drag ends (not on a blocked switch).
void DropOnMoogongRow(CMenuBase& manager, CItemMenus& menus);
