#pragma once
// The game scene's four flag bytes that the windows and message boxes read and write.
#include <cstdint>

struct CSceneFlags {
    uint8_t itemQuestionSlot = 0;   // a bag control id of the inventory, kept for question kind 15
    uint8_t questionOpen = 0;       // question kind 15 or 16 is open
    uint8_t cursorHidden = 0;       // only the chat window and the menu bar get the mouse
    uint8_t restrictedMode = 0;     // packet 0x746 until 0x747
};
