#pragma once
// The guild member list (window id 23): the guild's name, master and vice-master, and the members
// who were online when the view was set, sortable by name and school. Officers (ranks 12 and 13)
// get a way on to the management window; the other members see their own rank and may leave.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/CUIWindow.h"

// A member as the list shows it: the name (at most 13 bytes, NUL-terminated) and the school.
struct GuildMemberRow {
    char name[14] = {};
    uint8_t school = 0;
};

class CGuildMembersMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 23;
    static constexpr int kControlCount = 34, kPieceCount = 17;
    static constexpr int kSheetImages[3] = {18, 20, 3};   // game-menu images
    static constexpr uint8_t kNoView = 0, kOfficersView = 1, kMembersView = 2;
    static constexpr uint8_t kClose = 0, kPartyTab = 1, kGuildTab = 2;
    static constexpr uint8_t kOfficersUp = 9, kOfficersDown = 10, kOfficersThumb = 11, kManage = 12;
    static constexpr uint8_t kGuildName = 15, kMasterName = 16, kViceName = 17;
    static constexpr uint8_t kOfficersNames = 18, kOfficersSchools = 19;
    static constexpr uint8_t kMembersUp = 23, kMembersDown = 24, kMembersThumb = 25, kOwnRank = 29;
    static constexpr uint8_t kMembersNames = 30, kMembersSchools = 31, kLeave = 33;
    static constexpr int kOfficersRows = 6, kMembersRows = 7;
    static constexpr int32_t kRowHeight = 20, kThumbHeight = 7;
    static constexpr int32_t kOfficersTrackTop = 180, kOfficersTrackBottom = 256;
    static constexpr int32_t kMembersTrackTop = 196, kMembersTrackBottom = 300;
    static constexpr uint32_t kTextColour = 0x6C8A9C;

    // Where each piece lies on its sheet and the control rectangles; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CGuildMembersMenu();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t, const uint8_t*, uint32_t) override {}   // the list reads the guild data only
    void Close() override;

    void Open();                         // both sort orders back to 1
    void SetViewerRank(uint8_t rank);    // the view, and a new snapshot of the online members
    void SortRows(uint8_t column);       // 0 name, 1 school, by that column's order

    uint8_t view = kNoView;
    uint8_t scroll = 0;
    std::vector<GuildMemberRow> rows;
    uint8_t nameOrder = 1, schoolOrder = 1;

private:
    bool InView(uint8_t control) const;   // the controls the hit test and the drawing take
    void Scroll(int step);
    void ResetThumb(uint8_t thumb);
    void DrawRows(uint8_t nameControl, uint8_t schoolControl, int shown);
};
