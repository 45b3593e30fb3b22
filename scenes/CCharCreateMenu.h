#pragma once
// The creation sub-screen's window: name entry and check, body type, school and three appearance
// choices shown on the slot's preview, and the creation request; the record is built here and sent
// whole.
#include <cstdint>

#include "ui/CUIWindow.h"
#include "windows/base/CLoginMessageDialog.h"

struct CharacterRecord;
class CSelectScene;

class CCharCreateMenu : public CUIWindow {
public:
    static constexpr uint32_t kNameCheckSize = 16, kCreateSize = 2026;
    static constexpr uint8_t kNameField = 0, kNameCheck = 1, kTint1 = 3, kTint5 = 4, kTint2 = 5, kBody2 = 6,
                             kBody1 = 7, kSchool1 = 8, kSchool2 = 9, kSchool3 = 10, kCreateButton = 11, kBack = 12;
    static constexpr uint8_t kNameEntered = 4;   // `openId` while a name is entered and drawn from the record
    static constexpr int32_t kMinName = 4, kMaxName = 12;
    static constexpr int32_t kSlideSteps = 10;

    CCharCreateMenu();
    ~CCharCreateMenu() override;

    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;   // body after the type

    void StartTimer(int32_t steps);   // arms the panel to slide in, at most 20 steps
    // The name rule on CP949 bytes; writes a terminator at name[length] first and reads no further.
    static bool CheckName(char* name, int32_t length);
    // The kind and its default tints and looks from char.tbl.
    static void DefaultLook(CharacterRecord* record, uint8_t kind);
    // Completes the selected slot's record for the create request; its slot number, 0 when empty.
    uint8_t PrepareNewCharacter();
    void RebuildPreview(CharacterRecord record);
    void DrawSchoolAndStats();

    CLoginMessageDialog messageDialog;
    int32_t slideSteps = kSlideSteps;
    uint32_t lastTick = 0, nowTick = 0;
    uint32_t sliding = 1;
    Rect panelRect{0, 0, 370, 480};
    uint8_t panelSheet = 0;

private:
    CSelectScene* Scene() const;
    CharacterRecord* Record() const;   // the selected slot's, null without a scene
    void ReturnToSelect();
};
