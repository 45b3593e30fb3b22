#pragma once
// The active martial-skill panel of the HUD (window id 4): the attack skill (active slot 0) and the
// stance skill (active slot 1) with the rules that admit a skill to each, the combat and running
// toggles, the level, the experience and pool gauges and the equipment durability warnings.
#include <array>
#include <cstdint>

#include "ui/CUIWindow.h"

class CItemMenus;
struct CharacterRecord;

class CActiveMoogongPanel : public CUIWindow {
public:
    static constexpr uint8_t kId = 4;
    static constexpr int kControlCount = 15, kPieceCount = 35;
    static constexpr int kSheetImage = 0;   // game-menu image
    static constexpr uint8_t kHideControl = 0, kAttackSlotControl = 1, kStanceSlotControl = 2, kCombatControl = 3,
                             kRunControl = 4;
    static constexpr uint8_t kFirstWarningControl = 11, kEmptyPiece = 30, kFirstWarningPiece = 31;
    static constexpr int kFirstWarningLine = 219;
    // The watched equipment slots (0-based) in warning order: controls 11..14, pieces 31..34.
    static constexpr uint8_t kWatchedSlots[4] = {5, 1, 2, 6};
    static constexpr uint8_t kHiddenKind = 5, kLabelKind = 4;

    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();   // before the move to the corner

    CActiveMoogongPanel();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlDown(uint8_t control) override;
    void OnControlClick(uint8_t control) override;
    void OnControlDoubleClick(uint8_t control) override;
    void OnKeyDown(uint32_t) override {}

    // Shows a warning mark, and its notice once, for each watched slot whose item is worn below a fifth.
    void UpdateDurabilityWarnings();

private:
    void DropOnSlot(uint8_t activeSlot);
    void UpdateToggleLooks();

    CItemMenus* itemMenus = nullptr;
};

// The active byte of slot 0 or 1 := position (martial-skill slot + 1, 0 empties it), then the stance.
void SetActiveMoogong(uint8_t position, uint8_t slot);
void SendActiveMoogong(uint8_t position);   // 0x726
// 1 while the attack slot holds a special attack skill (type 15 and up) the player is busy with.
uint32_t IsMoogongSwitchBlocked();
// The rules of both active slots for the skill at position 1..17: an ordinary skill (slots 1..13) or
// a special one (14..17). Sets and sends it when they admit it; whether it did.
bool PutActiveMoogong(uint8_t position, uint8_t slot, bool special);

// The experience bar of a record: the level's span and the part of it reached, in 64 bits. Level 0
// starts from 0; experience below the level's entry reaches nothing (a negative part).
void ExperienceGauge(const CharacterRecord& record, int64_t* maximum, int64_t* current);
// A control's gauge of values too large for 32 bits, cut like DrawControlGauge.
void DrawControlGauge64(CUIWindow& window, int64_t maximum, int64_t current, uint8_t control);

// One byte per watched equipment slot: its notice has been shown (0 not yet).
extern std::array<uint8_t, 4> DurabilityWarned;
