#pragma once
// The input box: a short text typed into a field of the box. Kind 2 is the character-select
// window's delete check, whose OK sends the typed text as request 0x10 and waits for the answer
// with `requestPending` set; Cancel closes it at any time.
#include <cstdint>

#include "input/CInputDevice.h"
#include "windows/base/CMsgBoxBase.h"

class MSGBoxOkCencelInput : public CMsgBoxBase {
public:
    static constexpr int kArtImage = 25;          // game-menu image, sheet 0
    static constexpr int kDeleteCheckImage = 2;   // extern-menu image, sheet 1
    static constexpr uint8_t kDeleteCheck = 2;
    static constexpr size_t kDeleteCheckSize = 20;

    MSGBoxOkCencelInput() { controlCount = 3; }

    platform::text::Font Create() override;
    void LayOutControls();   // the rectangles Create sets, without the art
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;

    void Open(uint8_t boxKind);
    bool OkAction();
    uint8_t GetMaxLength() const;
    InputPoint GetFieldPos() const;
    void DrawMaskedText(int32_t x, int32_t y, const char* text);

    char enteredText[14] = {};   // at most 13 bytes and the terminator
    uint32_t textTaken = 0;

private:
    void StopEntry();
    void EndEntry();   // the box closes: the entry stops and the typed text is dropped
};
