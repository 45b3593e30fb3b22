#pragma once
// The item option upgrade window (window id 31): the 18 option attributes as rows, blocked or
// offered for the dropped-on item, the success rate of the selected row, the upgrade request and its
// result. It opens itself when an upgrade stone is dropped on an accepted item.
#include <array>
#include <cstdint>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"

class CItemMenus;
struct ItemUpgradeRecord;

class CItemUpgradeMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 31;
    static constexpr int kControlCount = 14, kPieceCount = 66;
    static constexpr int kSheetImages[3] = {23, 30, 31};   // game-menu images
    static constexpr int kRowCount = 18, kShownRows = 4, kMaxScroll = 14;
    static constexpr uint8_t kAddOption = 1, kRaiseOption = 2;
    static constexpr uint8_t kFree = 0, kPresent = 1, kBlocked = 3;
    static constexpr uint8_t kConfirm = 9, kCancel = 10, kScrollUp = 11, kScrollDown = 12, kThumb = 13, kRate = 8;
    static constexpr uint8_t kFirstLabel = 4;
    static constexpr uint8_t kDeselectedPiece = 2, kSelectedPiece = 3, kDisabledPiece = 9;
    static constexpr uint8_t kLabelPiece = 17, kBlockedLabelPiece = 35, kDigitBase = 53;
    static constexpr uint8_t kEquipment = 0, kBag = 1;

    struct Row {
        uint8_t selected = 0;
        uint8_t state = kFree;
        uint8_t reserved[2] = {};
        uint8_t label = 0;
        uint8_t blockedLabel = 0;
    };

    // Where each piece lies on its sheet, and the control rectangles; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CItemUpgradeMenu();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlDown(uint8_t) override {}
    void OnControlClick(uint8_t control) override;
    void OnControlDoubleClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void Close() override;
    void Open();

    bool SendUpgrade();   // the upgrade request of the current selection; false when none went out
    void ShowResult();    // once the inventory's flash of the upgraded slot has ended
    void ToggleRow(uint8_t control, uint8_t action);   // 1 select, 2 deselect, 3 disable
    void SetRate(int type, uint8_t upgradeClass);      // type -1: no selection
    int RowOfControl(uint8_t control) const;           // -1 none

    uint32_t dropPending = 0;    // the stone is picked, until the upgrade drag ends
    uint32_t dropReleased = 0;   // the button was let go while it was picked
    std::array<uint32_t, kShownRows> rowFlags{};
    uint32_t mode = 0;
    uint32_t scroll = 0;
    uint32_t rate = 100;
    ItemSlot* item = nullptr;
    std::array<uint8_t, 5> request{};
    std::array<Row, kRowCount> rows{};
    std::array<int32_t, kShownRows> modeTwoRows{-1, -1, -1, -1};
    uint8_t container = 0;       // 0 equipment, 1 bag
    uint8_t stoneSlot = 0;
    uint8_t itemSlot = 0;
    uint8_t result = 0;

private:
    void ResetRows();
    void BuildRows();
    void ShowSelection();
    void ResetRowControls();
    void SetRowLook(uint8_t control, uint8_t piece, uint32_t flag);
    void MoveThumb(uint8_t direction);
    void DrawPiece(uint8_t piece, int32_t x, int32_t y);
    uint8_t ItemClass() const;

    CItemMenus* itemMenus = nullptr;
};

// Rows 0..17 stand for these option types; -1 for a row or type outside them.
int OptionTypeOfRow(int row);
int RowOfOptionType(int type);
// The upgrade class of an item kind (2..9), 0 for any other kind.
uint8_t GetUpgradeClass(uint8_t itemKind);
// The item_upgrade record of an option type 1..18 and class 1..8; null where the table has none.
const ItemUpgradeRecord* FindUpgradeRecord(int type, uint8_t upgradeClass);
// The checks the inventory's upgrade drop makes before the window opens.
uint8_t CountItemOptions(const ItemSlot* item);        // attributes the item has, 0..18
uint8_t CountValidItemOptions(const ItemSlot* item);   // levelled options an upgrade record covers
uint8_t ItemOptionsAtMax(const ItemSlot* item);        // 0 when a levelled option can still rise
