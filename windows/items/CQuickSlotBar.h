#pragma once
// The quick-slot bar (window id 1): 32 entries on 4 pages of 8 naming equipped items, bag items and
// martial skills of the character record. The server keeps the list; every change goes out as 0x742
// and the whole list comes back inside 0x740.
#include <array>
#include <cstdint>
#include <vector>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"

// What an entry refers to; kind 4 is only a drag source (an entry of the bar itself).
enum QuickSlotKind : uint8_t {
    kQuickSlotNone = 0, kQuickSlotEquipped = 1, kQuickSlotBag = 2, kQuickSlotMoogong = 3, kQuickSlotBar = 4,
    kQuickSlotSpecialMoogong = 5,
};

struct QuickSlotEntry {
    uint8_t page = 0;         // 0..3, fixed at creation
    uint8_t slotInPage = 0;   // 0..7, fixed at creation
    uint32_t used = 0;        // 1 when the entry refers to something
    uint8_t kind = kQuickSlotNone;
    uint8_t index = 0;        // 1-based: equipment slot, bag slot or martial-skill slot + 1
};

// The 4 bytes of one entry on the wire.
struct QuickSlotWireEntry {
    uint8_t entry = 0, used = 0, kind = 0, index = 0;
};

class CItemMenus;

class CQuickSlotBar : public CUIWindow {
public:
    static constexpr uint8_t kId = 1;
    static constexpr uint8_t kEntryCount = 32, kPageSize = 8, kPageCount = 4;
    static constexpr uint8_t kNone = 0xFF;
    static constexpr uint8_t kHideButton = 0;
    static constexpr int kControlCount = 18, kPieceCount = 18;
    static constexpr int kSheetImages[2] = {0, 10};      // game-menu images
    static constexpr uint8_t kFirstDigitPiece = 8;

    // Where each piece lies on its sheet and where each control lies; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CQuickSlotBar();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlDown(uint8_t control) override;
    void OnControlClick(uint8_t control) override;
    void OnKeyDown(uint32_t virtualKey) override;

    void BuildEntries();
    // Entry number of slot control 2, 4, ..., 16 on the shown page; kNone for any other control.
    uint8_t EntryFromControl(uint8_t control) const;
    void SetEntry(uint8_t n, uint8_t kind, uint8_t index);
    void ClearEntry(uint8_t n);   // an entry outside the list is ignored
    void SwapEntries(uint8_t a, uint8_t b);
    void SendEntry(uint8_t n);
    uint32_t GetUsed(uint8_t n) const { return n < entries.size() ? entries[n].used : 0; }
    uint8_t GetKind(uint8_t n) const { return n < entries.size() ? entries[n].kind : 0; }
    uint8_t GetIndex(uint8_t n) const { return n < entries.size() ? entries[n].index : 0; }
    uint8_t GetPage(uint8_t n) const { return n < entries.size() ? entries[n].page : 0; }
    uint8_t GetSlotInPage(uint8_t n) const { return n < entries.size() ? entries[n].slotInPage : 0; }
    void UseEntry(uint8_t n);
    void ShowPage(uint8_t shownPage);
    // The quick-slot list of 0x740 at body + *offset: a count, then count 4-byte records. Nothing is
    // taken, and false comes back, unless every record is inside the body; *offset moves past them.
    bool LoadEntriesFromPacket(const uint8_t* body, uint32_t length, uint32_t* offset);
    // Re-point item entries after the server moved items; called before the new slots are stored.
    void FollowBagMoves(const ItemSlot* newBag, uint8_t newCount, const ItemSlot* oldBag, uint8_t oldCount);
    void FollowEquipSwap(const ItemSlot* newEquipment, uint8_t equipmentCount, const ItemSlot* newBag,
                         uint8_t bagCount);
    uint8_t KindFromDragSource(uint8_t window, uint8_t control) const;
    uint8_t IndexFromDragSource(uint8_t window, uint8_t control) const;
    uint8_t FindItemEntry(uint16_t itemId) const;   // kept as part of the quick-slot bar's interface; nothing calls it today
    void EquipBagEntry(uint8_t bagIndex, uint8_t itemKind);
    // Two slots hold the same item: id, option types and levels alike; false when either is null.
    static bool SameItem(const ItemSlot* a, const ItemSlot* b);

    uint8_t page = 0;
    std::vector<QuickSlotEntry> entries;

private:
    void ClearVanishedEntries();
    const ItemSlot* EntryItem(const QuickSlotEntry& e) const;   // the slot an item entry names, or null
    void UseEquippedEntry(uint8_t index);
    void UseBagEntry(uint8_t index);
    void UseMoogongEntry(uint8_t index, bool special);

    CItemMenus* itemMenus = nullptr;
};
