#pragma once
// The guild applicants window (window id 25): the players who applied to join, ten rows at a time
// with name, school and level, sortable, each with an accept and a refuse button; and the server's
// answers about admissions, for the officers and for the admitted or refused applicant.
#include <array>
#include <cstdint>

#include "ui/CUIWindow.h"

class CGuildApplicantsMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 25;
    static constexpr int kControlCount = 61, kPieceCount = 21;
    static constexpr int kSheetImages[1] = {22};   // game-menu image
    static constexpr uint8_t kManageTab = 0, kOwnTab = 1, kNameHeader = 2, kSchoolHeader = 3, kLevelHeader = 4;
    static constexpr uint8_t kClose = 7, kScrollUp = 8, kScrollDown = 9, kThumb = 10, kFirstRow = 11, kRowControls = 5;
    static constexpr int kRows = 10;
    static constexpr int32_t kRowTop = 111, kRowHeight = 20, kTrackTop = 136, kTrackBottom = 298, kThumbHeight = 7;
    static constexpr int kHeaderTooltip = 80, kAdmitPendingLine = 83;
    static constexpr uint32_t kTextColour = 0x6C8A9C;

    // Where each piece lies on its sheet and the control rectangles; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CGuildApplicantsMenu();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void Close() override;

    void Open();   // the sort orders back to 1, the applicants highest rank first

    bool SendAccept(const char* name);   // true when 0x772 went out; nothing for an empty name
    bool SendRefuse(const char* name);   // the same with 0x773

    // The applicant index row k shows (the slot value its name control carries).
    uint16_t RowIndex(int k) const { return GetSlotValue(uint8_t(kFirstRow + kRowControls * k)); }

    uint8_t scroll = 0;
    uint8_t sortOrder[4] = {1, 1, 1, 1};   // name, rank, school, level

private:
    bool RowHasApplicant(int k);
    bool Takes(uint8_t control);   // the controls the hit test and the drawing take
    void ShiftRows(int step);
    void Scroll(int step);
    void OnAdmission(const uint8_t (&record)[20]);
};
