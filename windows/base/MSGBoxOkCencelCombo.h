#pragma once
// The choice box: steps through the guild's rank codes (kind 0, a rank appointment) or its
// handover candidates (kind 1) with two arrow buttons and confirms one.
#include <cstdint>

#include "windows/base/CMsgBoxBase.h"

class MSGBoxOkCencelCombo : public CMsgBoxBase {
public:
    static constexpr int kArtImage = 24;   // game-menu image, sheet 0
    static constexpr uint8_t kAppointRank = 0, kHandOver = 1;   // the kinds

    MSGBoxOkCencelCombo() { controlCount = 7; }

    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;

    void Open(uint8_t boxKind, uint32_t value, const char* text);   // kind 0: "name rank"
    bool OkAction();
    void CancelAction();
    void StepPrevious();
    void StepNext();

    uint32_t subjectValue = 0;
    uint8_t choice = 0;

private:
    void ShowChoice();      // label 6 (kind 0) or labels 4 and 5 (kind 1) from the current choice
    size_t ChoiceCount() const;
};
