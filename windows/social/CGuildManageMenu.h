#pragma once
// The guild management window (window id 24): the officers' table of every member with name, school,
// level and rank, sorted by a click on a column, ten rows at a time, with the buttons that appoint,
// dismiss a post, release and expel by the viewer's rank; the master also hands the mastership over
// and disbands the guild here. It holds the guild requests the message boxes send on confirmation and
// applies the server's answers to the guild data and to the player's own guild name and rank.
#include <array>
#include <cstdint>
#include <string>

#include "ui/CUIWindow.h"

class ByteReader;
class CGuildData;
struct CharacterRecord;
struct GuildMember;

class CGuildManageMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 24;
    static constexpr int kControlCount = 92, kPieceCount = 37;
    static constexpr int kSheetImages[1] = {21};   // game-menu image
    static constexpr uint8_t kApplicantsTab = 1, kNameHeader = 2, kSchoolHeader = 3, kLevelHeader = 4,
                             kRankHeader = 5, kHandOver = 6, kDisband = 7, kClose = 8, kScrollUp = 9,
                             kScrollDown = 10, kThumb = 11, kFirstRow = 12;
    // Offsets inside a row's eight controls.
    static constexpr uint8_t kNameCell = 0, kSchoolCell = 1, kLevelCell = 2, kRankCell = 3, kAppoint = 4,
                             kDismiss = 5, kRelease = 6, kExpel = 7, kRowControls = 8;
    static constexpr int kRowsShown = 10;
    static constexpr uint8_t kFirstRowButtonPiece = 25;   // three looks per button, appoint first
    static constexpr uint32_t kTextColour = 0x6C8A9C;
    // Bytes of a member's name that a row shows and a box carries: the field less its terminator.
    static constexpr size_t kShownNameBytes = 13;
    static constexpr size_t kSubjectSize = 200;

    // Where each piece lies on the sheet and the control rectangles before centring; shared with the
    // sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CGuildManageMenu();
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void Close() override;

    void Open();   // the sort orders back to 1; the members highest rank first

    // Rank 1 dismisses a post, 13 hands the mastership over. Each send answers whether it went out.
    bool SendSetRank(const char* name, uint8_t rank);
    bool SendRemoveMember(const char* name, uint8_t expel);   // 1 expel, 0 release
    bool SendDisband();
    void SendLeave();

    // Whether a viewer of this guild rank gets the four buttons on the row of a member of that rank.
    static bool RowButtonsAllowed(uint8_t viewerRank, uint8_t memberRank);
    // The first bytes of a member's name that fit a row, cut on a character boundary.
    static std::string ShownName(const GuildMember& m);
    static std::string ShownName(const char* name);   // a name field of 14 bytes
    GuildMember* RowMember(int row);   // the member row 0..9 shows, or null

    uint8_t scroll = 0;                 // index of the first member shown
    char subject[kSubjectSize] = {};    // "name rank" of the member being appointed
    uint8_t sortOrder[4] = {1, 1, 1, 1};   // name, rank, school, level

private:
    static std::string RankText(uint8_t rank);
    CGuildData* Guild() const;
    CharacterRecord* Player() const;
    bool PlayerIs(const char* name, size_t size) const;
    bool PlayerIsMaster() const;   // by the listed master, or the player's rank when none is listed
    void ShowRowButtons();         // only the allowed ones enabled
    uint8_t HitTestAllowed(int32_t x, int32_t y) const;
    void Scroll(int step);
    void ResetScroll();
    void LeaveGuild();             // the player's guild name and rank cleared
    void Notice(const char* text);
    void NoticeLine(int line);
    void OnRankSet(ByteReader& in);
    void OnMemberRemoved(ByteReader& in);
    void OnDisbanded(ByteReader& in);
    void OnRankCodes(ByteReader& in);
    void OnCandidates(ByteReader& in);
};
