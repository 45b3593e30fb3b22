#pragma once
// The guild directory (window id 27): the guilds the server lists, in chunks of 0x77E, shown ten
// rows at a time in six columns that sort on a click. It only shows and sorts; it sends nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/CUIWindow.h"
#include "windows/base/CMenuBase.h"

// 36 bytes, the same on the wire.
struct GuildDirectoryEntry {
    char guildName[14] = {};
    char masterName[14] = {};
    uint8_t titleGrade = 0;
    uint8_t number = 0;
    uint16_t current = 0;
    uint16_t limit = 0;
    uint8_t flag = 0;
    uint8_t reserved = 0;
};

class CGuildDirectoryMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = kGuildDirectoryMenuId;
    static constexpr uint8_t kControlCount = 16, kPieceCount = 12;
    static constexpr uint8_t kClose = 6, kScrollUp = 7, kScrollDown = 8, kThumb = 9, kFirstColumn = 10;
    static constexpr int kRowsShown = 10;
    static constexpr uint32_t kTextColour = 0x6C8A9C, kLowGradeColour = 0x0000FF;
    static constexpr int kSheetImages[1] = {19};   // game-menu image
    // 0 the body; 1..3 the close button's looks, 4..7 the arrows', 8 the thumb, 9..11 a header's.
    static constexpr uint8_t kBody = 0, kCloseLook = 1, kUpLook = 4, kDownLook = 6, kThumbLook = 8, kHeaderLook = 9;

    // Where each piece lies on the sheet and the control rectangles before centring; shared with the
    // sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CGuildDirectoryMenu();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void Close() override;

    void Open();   // the six sort orders back to 1
    uint8_t Sort(uint8_t column);   // 1 sorted; 0 for a column past 5

    // The text of one cell as the row draws it, and its colour.
    void CellText(const GuildDirectoryEntry& e, uint8_t column, char* out, size_t size) const;
    static uint32_t CellColour(const GuildDirectoryEntry& e, uint8_t column);

    std::vector<GuildDirectoryEntry> entries;   // total entries while a list is held; empty otherwise
    bool held = false;                          // a list's first chunk has made the array
    uint16_t total = 0;
    uint16_t fillCursor = 0;                    // entries arrived so far
    uint16_t scroll = 0;
    uint8_t sortOrder[6] = {1, 1, 1, 1, 1, 1};
};
