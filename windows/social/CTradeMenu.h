#pragma once
// The player-to-player trade window (window id 20): the request to another player, the question to
// the asked player with its 20-second limit, and the trade itself, in which each side puts up to four
// item stacks and money from a copy of the bag, declares ready and confirms. The server decides
// everything; the real bag changes only through the server's inventory packets.
#include <array>
#include <cstdint>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"
#include "windows/base/CMenuBase.h"

class ByteReader;
class CCharacter;
class CItemMenus;

// The look of a side's state control, with its ready flag.
enum TradeSideState : uint8_t { kTradeReady = 1, kTradeEmpty = 2, kTradeHasItems = 3 };

// The u8 answer of 0x718.
enum TradeAnswer : uint8_t { kTradeAccept = 0, kTradeRefuse = 2, kTradeNoAnswer = 4, kTradeBusy = 6 };

class CTradeMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = kTradeMenuId;
    static constexpr int kControlCount = 60, kPieceCount = 46;
    static constexpr int kSheetImages[4] = {2, 3, 10, 5};   // game-menu images
    static constexpr int kEntries = 64;                     // trade slots and bag copy entries, 1-based
    static constexpr uint8_t kOwnState = 1, kPartnerState = 2, kConfirm = 21, kCancel = 22;
    static constexpr uint8_t kFirstBagControl = 23, kLastBagControl = 53;
    static constexpr uint8_t kScrollUp = 55, kScrollDown = 56, kThumb = 57, kMoneyBack = 58;
    static constexpr uint8_t kOwnMoney = 11, kPartnerMoney = 20;
    static constexpr uint8_t kMoneySlot = 5, kFirstPartnerSlot = 9, kPartnerMoneySlot = 13;
    static constexpr uint8_t kMaxScroll = 48, kScrollStep = 4;
    static constexpr int32_t kThumbTrackTop = 222, kThumbTrackBottom = 325, kThumbHeight = 12;
    static constexpr float kQuestionSeconds = 20.0f, kCooldownSeconds = 60.0f;
    static constexpr uint8_t kMoneyPrompt = 1, kItemPrompt = 2, kQuestionPrompt = 3;
    static constexpr uint8_t kStepReady = 1, kStepConfirm = 2, kStepCancel = 3, kStepNotReady = 4;   // SendTradeStep
    static constexpr uint8_t kDigitPiece = 19, kMoneyDigitPiece = 36;

    // Where each piece lies on its sheet and the control rectangles; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CTradeMenu();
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

    void SendTradeRequest(uint16_t target);   // 0x717, at once
    // 1 ready, 2 confirm, 4 not ready go at once; 3 cancel goes once. True when it went out.
    bool SendTradeStep(uint8_t step);
    bool SendAddItem(uint8_t bagSlot, uint32_t count);   // 0x71d, once
    bool SendRemoveItem(uint8_t tradeSlot);               // 0x71e, once
    void OnTradeRequest(uint16_t requester);
    void OnTradeAnswerTyped(const char* text);
    void OnAmountTyped(uint32_t count);
    void TickRequestTimeout();
    void StartTrade();
    void ResetTrade();
    void Clear();
    void EnableConfirm(bool on);
    uint8_t GetSideState(uint8_t side) const;   // 0 when the look and the flag disagree
    void SetSideState(uint8_t side, uint8_t state);
    // The first trade slot in first..last that can take the item; 0 when none.
    uint8_t FindSlotForItem(uint16_t itemId, uint8_t first, uint8_t last) const;
    void SetPartnerSlot(uint8_t slot, const ItemSlot& item);

    // Slot values of the bag copy controls and the thumb follow this.
    void Scroll(int step);

    std::array<ItemSlot, kEntries + 1> tradeSlots{};   // 1..4 own items, 5 own money, 9..12, 13 the partner's
    std::array<ItemSlot, kEntries + 1> bagCopy{};      // 1 the money, 2.. the other bag slots in order
    std::array<uint8_t, kEntries + 1> bagMap{};        // bag copy entry -> bag slot 1..32
    std::array<uint8_t, kEntries + 1> tradeMap{};      // trade slot -> bag copy entry
    uint8_t scroll = 0;
    uint32_t ownReady = 0, partnerReady = 0;
    uint16_t requesterId = 0;
    uint8_t questionPending = 0;
    float requestTimer = 0.0f;

private:
    void PutItemIn(uint8_t sourceControl, uint8_t targetControl);
    void TakeItemBack(uint8_t sourceControl);
    void TakeMoneyBack();
    void ToggleReady();
    void SendAnswer(uint16_t requester, uint8_t answer);
    void CloseQuestion();
    bool OwnSlotsEmpty() const;
    bool PartnerSlotsEmpty() const;
    void AddToSlot(uint8_t slot, uint8_t entry, uint32_t count);
    ItemSlot* EntryOfControl(uint8_t control);
    CCharacter* ListedCharacter(uint16_t id);
    void ShowHovered();
    void Notice(int line);

    CItemMenus* itemMenus = nullptr;
};

// Controls of the own item slots (3, 5, 7, 9) and the bag copy (23, 25, .., 53).
bool IsOwnTradeSlotControl(uint8_t control);
bool IsBagCopyControl(uint8_t control);
