#pragma once
// What the windows and message boxes ask of the game scene above them: its flag bytes, its notice
// lines, the local player's record and the slot that was started (the in-game flag is the world's
// scene link's). The game scene derives from it and hands itself to the menu manager; the defaults
// answer with nothing.
#include <cstdint>

#include "windows/base/CSceneFlags.h"

class CNoticeBox;
class CObjectManager;
struct CharacterRecord;

class CGameSceneLink {
public:
    virtual ~CGameSceneLink() = default;

    virtual CSceneFlags* SceneFlags() { return nullptr; }
    virtual CNoticeBox* Notices() { return nullptr; }
    virtual CharacterRecord* PlayerRecord() { return nullptr; }
    virtual uint8_t ChosenSlot() { return 0; }
    virtual uint16_t PlayerId() { return 0; }                  // the local player's object id
    virtual CObjectManager* Objects() { return nullptr; }      // the other players, by id
    virtual void ToggleFrameRate() {}           // the chat line's frames-per-second command
    virtual void SaveScreenshot() {}           // the next Screen%02d.bmp

    // Notice line 0, default place; nothing without notice lines or without a text.
    void ShowNotice(const char* text);
    void ShowNoticeLine(int textLine);
};
