#pragma once
// The warehouse window (window id 28): the stored items in pages of 50 beside the storable bag items,
// moves staged between the two working lists, typed money amounts, and the one deposit or withdrawal
// request that carries the staged moves. Closing it tells the server.
#include <array>
#include <cstdint>
#include <vector>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"

class CItemMenus;

class CWarehouseMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 28;
    static constexpr int kControlCount = 148, kPieceCount = 44;
    static constexpr int kSheetImages[3] = {28, 3, 10};   // game-menu images
    static constexpr uint8_t kDeposit = 1, kWithdraw = 2;
    static constexpr uint8_t kDepositPurpose = 8, kWithdrawPurpose = 9;   // promptPurpose of the typed amounts
    static constexpr uint8_t kStoreList = 0, kBagList = 1;
    static constexpr uint8_t kStaged = 1, kNotStaged = 2;
    static constexpr int kPlacesPerPage = 50, kMaxPages = 10, kBagListSize = 32;
    static constexpr uint8_t kClose = 0, kConfirm = 1, kCancel = 2, kScrollUp = 3, kScrollDown = 4, kThumb = 5;
    static constexpr uint8_t kFirstStoreCell = 6, kLastStoreCell = 105, kFirstBagCell = 106, kLastBagCell = 137;
    static constexpr uint8_t kFirstPageButton = 138, kLastPageButton = 147;
    static constexpr uint8_t kDigitBase = 14;
    static constexpr uint32_t kMoneyCeiling = 100000000;   // the most money a store holds

    // Where each piece lies on its sheet, and the control rectangles before the right alignment;
    // shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CWarehouseMenu();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlDown(uint8_t control) override;
    void OnControlClick(uint8_t control) override;
    void OnControlDoubleClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void Close() override;
    void Open();

    // The amounts typed into the chat line for prompts 8 and 9.
    void DepositTypedAmount(const uint32_t* amount);
    void WithdrawTypedAmount(const uint32_t* amount);
    void DepositTypedAmount(uint32_t count) { DepositTypedAmount(&count); }
    void WithdrawTypedAmount(uint32_t count) { WithdrawTypedAmount(&count); }

    void AllocLists();
    void FreeLists();
    void RebuildLists(uint32_t fresh);   // 1 a fresh copy, 0 a refresh
    uint16_t FindPosition(uint16_t itemId, uint8_t list, uint16_t first);
    uint32_t GetListCount(uint16_t itemId, uint8_t list);
    uint8_t CountFreeStorePositions(uint16_t itemId);
    void ShowPage(uint8_t page);
    void SetMark(uint8_t list, uint16_t index, uint8_t mark);
    uint32_t GetItemPrice(uint16_t position, uint8_t list);
    void ShowHoveredSlotInfo(uint8_t control);
    bool SendDeposit();
    bool SendWithdraw();
    void SendClose();

    uint16_t Capacity() const { return uint16_t(kPlacesPerPage * pageCount); }
    // Entry of a 1-based position; null outside the list (also before the lists exist).
    ItemSlot* StoreEntry(uint16_t position);
    ItemSlot* BagEntry(uint16_t position);
    static uint8_t PageOf(uint16_t position) { return uint8_t((position - 1) / kPlacesPerPage + 1); }
    static uint8_t PlaceOf(uint16_t position) { return uint8_t((position - 1) % kPlacesPerPage + 1); }

    uint8_t mode = 0;
    std::vector<ItemSlot> storeList;      // [p - 1], positions 1..capacity
    std::array<ItemSlot, kBagListSize> bagList{};
    std::array<uint8_t, kBagListSize> bagMap{};   // bag-list position - 1 -> the player's bag slot 1..32
    std::vector<uint16_t> link;           // [p - 1]: store position -> bag-list position, or the reverse
    uint8_t bagScroll = 0;
    uint8_t pageCount = 1;
    uint8_t currentPage = 1;
    std::vector<uint8_t> storeMarks;      // [p - 1]
    std::array<uint8_t, kBagListSize> bagMarks{};
    std::vector<ItemSlot> receivedStore;  // [p - 1], as the server last sent it
    uint8_t automaticPlacement = 0;

private:
    bool ListsReady() const { return !storeList.empty(); }
    ItemSlot* PlayerBagSlot(uint8_t slot);   // 1..32
    void CopyEntry(ItemSlot* destination, const ItemSlot& source, uint32_t fresh, uint8_t destinationList);
    bool ListHolds(uint8_t list, uint16_t itemId);
    void ScrollBag(int step);
    void DropOnStoreCell(uint8_t control);
    void DropOnBagCell(uint8_t control);
    void AskAmount(int promptLine, uint8_t purpose, uint8_t control);
    // Moves a typed amount of the item onto position `to` of the list, linked back to `from`.
    void StageAmount(uint8_t list, uint16_t to, ItemSlot* item, uint16_t from, uint32_t amount);
    void Notice(int line);
    void ReadStoredItems(const uint8_t* body, uint32_t length);
    void ReadChangedBagSlots(const uint8_t* body, uint32_t length);
    void DrawCell(uint8_t control, const ItemSlot* entry);

    CItemMenus* itemMenus = nullptr;
};
