#pragma once
// The inventory and equipment window (window id 10): nine equipment slots and sixteen of the 32 bag
// slots, drag and drop between them, use by right click, equip by double click, the upgrade stone's
// pick and drop, and the server's item answers. It changes slots only when an answer arrives.
#include <array>
#include <cstdint>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"
#include "world/ItemRules.h"

class CCharacter;
class CItemMenus;

class CInventoryMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 10;
    static constexpr int kControlCount = 29, kPieceCount = 30;
    static constexpr int kSheetImages[4] = {2, 3, 6, 8};   // game-menu images
    static constexpr uint8_t kBag = 1, kEquipment = 2;
    static constexpr uint8_t kClose = 0, kFirstEquipControl = 1, kLastEquipControl = 9;
    static constexpr uint8_t kFirstBagControl = 10, kLastBagControl = 25;
    static constexpr uint8_t kScrollUp = 26, kScrollDown = 27, kThumb = 28;
    static constexpr uint8_t kEquipmentSlots = 10, kMaxScroll = 16, kRowSlots = 4;
    // Pieces the behaviour names.
    static constexpr uint8_t kBackground = 0, kThumbPiece = 7, kUnusableTint = 11, kWornTint = 12, kGlowTint = 14;
    static constexpr uint8_t kFirstFlash = 15, kLastFlash = 29;
    static constexpr int32_t kTrackTop = 222, kTrackBottom = 325, kThumbHeight = 7;
    // The equipment slot (and item kind) each equipment control 1..9 shows.
    static constexpr uint8_t kSlotOfControl[10] = {0, 6, 8, 2, 3, 5, 7, 4, 9, 10};
    // The equipment control that takes an item of kind 2..9 (kind 9: control 8 while slot 9 is free).
    static constexpr uint8_t kControlOfKind[10] = {0, 0, 3, 4, 7, 5, 1, 6, 2, 8};

    // Where each piece lies on its sheet; the sample art is painted from the same table.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    // The control rectangles before the window is aligned right.
    static const std::array<Rect, kControlCount>& ControlRects();

    CInventoryMenu();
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
    void Close() override;
    void Open();   // id 10, the slots bound again, scroll 0

    // Slot access through the bound pointers.
    void BindSlots();
    ItemSlot* GetSlot(uint8_t index, uint8_t slotKind);   // null outside the bag or the equipment
    // The three field getters are kept as part of the inventory window's interface; nothing calls them today.
    uint16_t GetBagItemId(uint8_t slot);                  // slots 1-based; 0 outside
    uint16_t GetEquipItemId(uint8_t slot);
    uint32_t GetBagItemCount(uint8_t slot);
    uint8_t PutItemInBag(const ItemSlot* item, uint8_t slot);   // kept as part of the window's interface; nothing calls it today
    void DiscardItem(uint8_t slot, uint32_t amount);
    void UseItemRequiringMoogong(uint8_t bagSlot, ItemSlot* item);
    uint8_t CanLearnMoogongBook(const ItemSlot* book);
    int32_t FindExtraMoogongForBook(const ItemSlot* item);   // the 1-based skill; -1 none matches, -2 none held

    // The equip request of a bag slot dropped on an equipment control.
    void EquipFromBag(uint8_t bagSlot, uint8_t control);
    void UpdateDurabilityWarnings();
    void StartSlotAnimation(float stepTime);
    void StepSlotAnimation();
    // Container 0: the equipment control showing the slot value, else the bag control; 0 none.
    uint8_t FindControlOfSlot(uint8_t container, uint8_t slotValue);
    // The 0x71f and 0x723 bodies at body + *position; *position moves past what was read. False, and
    // nothing changed, for a body too short for what it announces.
    bool ReadBagSlots(const uint8_t* body, uint32_t length, uint32_t* position);
    bool UpdateBagFromPacket(const uint8_t* body, uint32_t length, uint32_t* position);
    // For the quick-slot bar.
    void ResetBagScroll();
    // The control showing slot *slot, 1-based: an equipment slot value, or a bag slot scrolled into view.
    uint8_t ControlOfSlot(const uint8_t* slot, uint8_t kind);
    uint8_t FirstFreeBagControl(uint8_t kind);
    void ShowHoveredSlotInfo(uint8_t control);

    uint8_t flashControl = 0;
    uint8_t flashStep = kFirstFlash;
    float flashStepTime = 0;
    float flashAccumulator = 0;
    std::array<ItemSlot*, kBagSlotCount> bag{};
    std::array<ItemSlot*, kEquipmentSlots> equipment{};
    uint8_t bagScroll = 0;
    std::array<uint8_t, kEquipmentSlots> usable{};          // by equipment slot value - 1
    std::array<uint8_t, kEquipmentSlots> equipWarnings{};
    std::array<uint8_t, kBagSlotCount> bagWarnings{};

private:
    void ScrollBag(bool down);
    void PlaceThumbAtTop();
    void DropOnBody(uint8_t control);
    void DropInBag(uint8_t control);
    void UpgradeDrop(uint8_t container, uint8_t slotValue);
    void DrawSlotIcons(uint8_t first, uint8_t last);
    void DrawTint(uint8_t piece, const Rect& at);
    void Notice(int line);
    void OpenOkBox(uint8_t kind);
    ItemSlot* SlotOfControl(uint8_t control);
    bool PlayerBusy() const;   // in the middle of an action that refuses item moves

    CItemMenus* itemMenus = nullptr;
};

// Re-picks a character's motion after an equipment change, keeping the frame it had reached.
void RefreshCharacterAnimation(CCharacter* character);
// Uses the item in bag slot value bagSlot (1..32) by its use kind.
void UseBagItem(CInventoryMenu* inventory, uint16_t bagSlot, ItemSlot* item);
