#pragma once
// The non-player-character window (window id 15). Its dialog view shows one page of the NPC's talk
// (name, text, up to five choices) from the three dialog tables; the server answers each choice
// with the next dialog id, and ids from 0x8000 up are built-in actions: the shop modes, the
// warehouse, the paid services, the guild windows and a step back. Its shop view holds two lists
// of 64 rows between which the player moves items; OK sends the whole destination list.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"

class CItemMenus;
struct CharacterRecord;

class CNpcMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 15;
    static constexpr int kControlCount = 88, kPieceCount = 43;
    static constexpr int kSheetImages[3] = {3, 5, 10};   // game-menu images
    static constexpr int kRows = 64;                     // rows of each list
    static constexpr int kChoices = 5;
    static constexpr size_t kNameSize = 20, kCaptionSize = 20;
    static constexpr uint8_t kNoChoice = 0xFF;

    // Views.
    static constexpr uint8_t kNoView = 0, kShopView = 1, kDialogView = 2;
    // Shop modes, kept as the piece of the mode title.
    static constexpr uint8_t kBuy = 5, kNoTrade = 6, kRepair = 7, kStoreOut = 8, kSell = 9, kStoreIn = 10;

    // Controls.
    static constexpr uint8_t kClose = 0, kNameArea = 1, kTextArea = 3, kFirstChoice = 4, kLastDialogControl = 8;
    static constexpr uint8_t kShopClose = 9, kCaption1 = 10, kFirstCell1 = 11, kLastCell1 = 41, kUp1 = 43,
                             kDown1 = 44, kThumb1 = 45, kModeTitle = 46, kTotal = 47, kMoneyIcon = 48, kMoney = 49,
                             kOk = 50, kCancel = 51, kCaption2 = 52, kFirstCell2 = 53, kLastCell2 = 83, kUp2 = 85,
                             kDown2 = 86, kThumb2 = 87;

    // Where each piece lies on its sheet and where each control lies before alignment; shared with
    // the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CNpcMenu();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlDown(uint8_t control) override;
    void OnControlClick(uint8_t control) override;
    void OnControlRightClick(uint8_t control) override;
    void OnControlDoubleClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void OnKeyDown(uint32_t) override {}
    void Close() override;
    void Open();   // id 15, the lists emptied

    // --- the dialog (CNpcMenu.cpp)
    void ClearLists();
    void ResetLists();
    bool SendTalk(uint16_t choice);   // 0x70C; false while a request is pending
    void RunDialog();
    void DrawDialogText();
    // The notices of 0x739 (a, b null) and 0x73A (a, b the two values).
    void ShowNpcNotice(uint16_t type, const uint32_t* a, const uint32_t* b);
    // The NPC's answer to a talk (0x70D) for an NPC the client knows: stores the page and the NPC
    // unless the dialog id is 0, then opens the window when it is closed.
    void OnTalkAnswer(uint16_t npc, uint16_t dialog, std::string_view name);
    uint8_t HitTestByMode(int32_t x, int32_t y) const;

    // --- the shop (CNpcMenuShop.cpp)
    uint8_t ShopMode() const;
    void SetShopMode(uint8_t mode);
    void FillLists(uint8_t mode);
    bool FillRowUnlessListed(uint8_t row, const ItemSlot& slot, uint8_t sourceList);
    void ResetGridLayout();
    uint32_t ShopPrice(uint16_t row, uint8_t which, uint32_t count) const;
    static uint32_t SellUnitPrice(const ItemSlot* slot);
    uint32_t StoreFee(uint16_t row, uint32_t count, uint8_t list) const;
    bool SendBuy();
    bool SendSell();   // the OK of question box 19
    bool SendRepair();
    bool SendStoreIn();
    bool SendStoreOut();
    void ShowHoveredItemInfo(uint8_t control);
    void ScrollList(uint8_t list, int direction);   // direction -1 up, 1 down
    void UndoScroll(uint8_t list);
    void DrawShop();

    // --- the moves (CNpcMenuMoves.cpp)
    uint8_t FindListRow(uint16_t itemId, uint8_t list, uint8_t startRow) const;
    uint8_t CountListRows(uint8_t list, const uint16_t* itemId) const;
    uint32_t RoomForMore(uint8_t list, uint16_t itemId) const;
    void OnBagAmountTyped(const uint32_t* amount);
    void OnStoreAmountTyped(const uint32_t* amount);
    // A drop of source-list or destination-list row `sourceRow` onto list `targetList` (1 or 2).
    void DropRow(uint8_t sourceRow, uint8_t sourceList, uint8_t targetList, uint8_t targetControl);

    // Rows of a list: row k (1..64) is entry k - 1; null outside.
    ItemSlot* Row(uint8_t list, uint16_t row);
    const ItemSlot* Row(uint8_t list, uint16_t row) const;
    static uint8_t ListOfControl(uint8_t control);   // 1 or 2 for a cell, else 0

    uint16_t npcId = 0;
    char npcName[kNameSize] = {};
    uint16_t dialogId = 0;
    uint16_t prevDialogId = 0;
    std::array<uint8_t, kChoices> choices{};
    uint8_t view = kNoView;
    uint8_t priceRate = 0;
    std::array<uint16_t, kRows> npcList{};
    std::unique_ptr<char[]> caption1, caption2;

    std::array<ItemSlot, kRows> list1{}, list2{};
    std::array<uint8_t, kRows> sourceSlot{};
    std::array<uint8_t, kRows> originRow{};
    uint32_t total = 0;
    uint32_t money = 0;
    uint8_t scrollTop1 = 0, scrollTop2 = 0;

private:
    void Notice(int textLine) const;
    CharacterRecord* Player() const;
    void MoveUnit(uint8_t sourceList, uint8_t r, uint8_t targetList, uint8_t t, uint32_t amount);
    void MoveWholeRow(uint8_t sourceList, uint8_t r, uint8_t targetList, uint8_t t);
    void AskAmount(int promptLine, uint8_t purpose, uint8_t targetControl);
    void DropTowardDestination(uint8_t r, uint8_t targetControl);
    void DropBackToSource(uint8_t r);
    void OnShopClick(uint8_t control);
    void OnOk();
    void OnCancel();
    void ApplyAnswer(uint16_t type, const uint8_t* body, uint32_t length);
    void SetCaption(char* caption, int textLine);
    void DrawCells(uint8_t firstCell, uint8_t list);

    CItemMenus* itemMenus = nullptr;
};

// The count of the first bag (1) or second-store (2) slot holding the item, 0 when none.
uint32_t GetFirstStackCount(uint16_t itemId, uint8_t where);
// Second-store slots that are empty or hold the item when it stacks.
uint8_t CountStoreSlotsFor(uint16_t itemId);
