#pragma once
// The select sub-screen's window: the left panel with the information of the selected slot, the
// buttons to quit, create, delete, turn the carousel and start, and its three dialogs. It also
// works out the derived maxima and the equipment bonuses of every listed character.
#include <cstdint>

#include "ui/CUIWindow.h"
#include "windows/base/CConfirmDialog.h"
#include "windows/base/CLoginMessageDialog.h"
#include "windows/base/MSGBoxOkCencelInput.h"

struct CharacterRecord;
class CSelectScene;

class CCharSelectMenu : public CUIWindow, public CDeleteTarget {
public:
    static constexpr uint8_t kListArrived = 0xFE;   // `openId` once the character list came
    static constexpr uint8_t kQuit = 0, kCreate = 1, kDelete = 2, kTurnLeft = 3, kStart = 4, kTurnRight = 5;
    static constexpr uint8_t kNameRow = 17;
    static constexpr uint8_t kFameTierCount = 14;

    CCharSelectMenu();
    ~CCharSelectMenu() override;

    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnKeyDown(uint32_t virtualKey) override;

    void StartTimer() { sliding = 1; }
    // The answer 0x0f (body after the type); 1 when the character was deleted.
    int  OnDeleteReply(const uint8_t* body, uint32_t length);
    // The derived maxima and stats of a listed record, the equipment's options included; nothing for
    // null. The rule is the world's (world/DerivedStats.h), as is the sum below.
    void ComputeDerivedStats(CharacterRecord* record);
    // Adds one option type's values over the ten equipment slots; false when *sum was not 0 on entry
    // or no slot has the option. Kept as part of the select window's interface; nothing calls it today.
    bool SumEquipmentOptions(uint8_t which, const CharacterRecord* record, uint32_t* sum);
    void DrawInfoPanel(int8_t slot);
    void DrawNameByTier(const char* name, int32_t pkValue, uint32_t fame, int32_t x, int32_t y);
    void DrawBodyTypeMark(uint8_t bodyType);
    void DrawSchoolLabel(uint8_t school);
    void DrawFameTitle(uint32_t fame);
    void DrawFocusHighlight(uint8_t control);

    // The number of the thirteen fame thresholds a fame reaches, 0..13, and that tier's name colour.
    static uint8_t FameTier(uint32_t fame);
    static uint32_t FameColour(uint8_t tier);

    int16_t DeleteSlot() const override;
    const char* DeleteName(int16_t slot) const override;
    void OnDeleteSent(int16_t slot) override { deleteSentSlot = int8_t(slot); }

    uint32_t sliding = 0;
    CLoginMessageDialog messageDialog;
    CConfirmDialog confirmDialog;
    MSGBoxOkCencelInput deleteCheckBox;
    Rect panelRect{0, 0, 190, 480};
    Rect trayRect{304, 150, 422, 177};
    uint8_t panelSheet = 0;
    uint8_t focus = 0;
    int8_t deleteSentSlot = -1;   // the slot the pending delete request named; the answer does not say

private:
    CSelectScene* Scene() const;
    void StartGame();
};

// Degrees of the panel's slide, 90 at rest; the slide runs it to 270.
extern float SelectPanelAngle;
