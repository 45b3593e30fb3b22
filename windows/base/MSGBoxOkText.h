#pragma once
// The message box: one of 21 messages drawn as an image of the menu art, with one OK button. Kinds
// 8 and 9 press OK by themselves after 10 s, and their OK saves the last player and quits.
#include <cstdint>

#include "windows/base/CMsgBoxBase.h"

class MSGBoxOkText : public CMsgBoxBase {
public:
    static constexpr uint8_t kLastKind = 20;
    static constexpr int kOkImage = 27, kItemImage = 30;   // game-menu images: sheets 0 and 1

    MSGBoxOkText() { controlCount = 2; }

    platform::text::Font Create() override;
    void LayOutControls();   // the rectangles Create sets, without the art
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;

    void Open(uint8_t boxKind, const char* text);   // the text shows for kinds 4 and 6
    bool OkAction();
    void TickAutoOk();

    float autoOkTimer = 0;
};
