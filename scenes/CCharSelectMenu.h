#pragma once
// The select sub-screen's window: the information panel of the selected slot, its buttons and its
// three dialogs. The panel, the buttons and the derived values are not built yet; the scene already
// calls every operation it needs, and the list handler's 0xFE mark in `openId` enables the stage.
#include <cstdint>

#include "ui/CUIWindow.h"
#include "windows/CConfirmDialog.h"
#include "windows/CLoginMessageDialog.h"
#include "windows/MSGBoxOkCencelInput.h"

struct CharacterRecord;

class CCharSelectMenu : public CUIWindow {
public:
    static constexpr uint8_t kListArrived = 0xFE;   // `openId` once the character list came

    // The answer 0x0f; 1 when the character was deleted.
    int  OnDeleteReply(const uint8_t* body, uint32_t length);
    // The derived maxima and stats of a listed record; nothing for null.
    void ComputeDerivedStats(CharacterRecord* record);

    uint32_t sliding = 0;
    CLoginMessageDialog messageDialog;
    CConfirmDialog confirmDialog;
    MSGBoxOkCencelInput deleteCheckBox;
};
