#pragma once
// Owns the four game boxes and routes the mouse and the drawing to the one `ModalKind` names.
#include <cstdint>

#include "input/CInputDevice.h"

class MSGBoxOkText;
class MSGBoxOkCencelCombo;
class MSGBoxOkCencelText;
class MSGBoxOkCencelInput;

class CMsgBoxManager {
public:
    CMsgBoxManager() = default;
    virtual ~CMsgBoxManager();
    CMsgBoxManager(const CMsgBoxManager&) = delete;
    CMsgBoxManager& operator=(const CMsgBoxManager&) = delete;

    void CreateAll();    // a box that cannot be made is reported and stays absent
    void ReleaseAll();
    void OnMouse(int32_t x, int32_t y, uint32_t flags);
    void Draw();
    uint8_t HitTest(const InputPoint* p);   // an open box covers the whole screen

    MSGBoxOkText* okText = nullptr;
    MSGBoxOkCencelCombo* combo = nullptr;
    MSGBoxOkCencelText* text = nullptr;
    MSGBoxOkCencelInput* input = nullptr;

private:
    class CMsgBoxBase* Open();   // the box ModalKind names, or null
};
