#pragma once
// The chat strip (window id 2): the log with its five visible lines and scroll bar, the channel
// buttons, the recent whisper targets and the one input line, which also carries the other windows'
// amount and yes/no prompts. Typed lines are parsed into requests (CChatWindowParse.cpp); received
// chat becomes log lines, balloons and notices (CChatWindowPackets.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/CUIWindow.h"

class ByteWriter;
class CItemMenus;
class CSocialMenus;

// What a log line is; a flagged packet's line stores its kind plus 15.
enum ChatLineKind : uint8_t {
    kChatSay = 1, kChatWhisper = 2, kChatShout = 3, kChatWhisperOdd = 5, kChatAnnounce = 7, kChatParty = 8,
    kChatGuild = 9, kChatRegion = 11, kChatWorld = 12, kChatListHeader = 13, kChatListMore = 14,
};
constexpr uint8_t kChatFlagged = 15;

// The channel whose command word prefills the input line.
enum ChatChannel : uint8_t {
    kChannelSay = 0, kChannelWhisper = 1, kChannelWorld = 2, kChannelRegion = 3, kChannelShout = 4,
    kChannelGuild = 5, kChannelParty = 6,
};

struct ChatLogLine {
    uint8_t kind = 0;
    char name[23] = {};
    char text[100] = {};   // at most 99 bytes
};

struct ChatDisplayLine {
    int32_t nameX = 0, nameY = 0;
    char name[20] = {};
    uint8_t hover = 0;     // 0 none, 1 under the mouse, 2 left button held on it, 3 double-clicked
    int32_t textX = 0, textY = 0;
    uint8_t kind = 0;
    uint32_t textColour = 0;
    char text[100] = {};
};

struct FloodEntry {
    char text[100] = {};
    float age = 0;         // seconds
};

// Recently sent lines; a node keeps its place when its entry ages out.
struct ChatFloodList {
    std::vector<std::optional<FloodEntry>> nodes;
};

uint32_t GetChatTextColour(uint8_t kind);        // 0x00BBGGRR
uint32_t GetChatHighlightColour(uint8_t kind);

class CChatWindow : public CUIWindow {
public:
    static constexpr uint8_t kId = 2;
    static constexpr int kControlCount = 8, kPieceCount = 22;
    static constexpr int kSheetImages[1] = {1};     // game-menu image "menu\gamemenu2\gmu02_cord02.kxb"
    static constexpr size_t kMaxLogLines = 100;
    static constexpr int kVisibleLines = 5;
    static constexpr int kWhisperTargets = 20;
    static constexpr size_t kTargetSize = 14;       // 13 bytes and the NUL
    static constexpr uint8_t kMaxTyped = 64;
    static constexpr size_t kMaxText = 99;
    static constexpr uint8_t kHide = 0, kScrollUp = 1, kScrollDown = 2, kThumb = 3, kWhisperButton = 4,
                             kGuildButton = 5, kShoutButton = 6, kInputLine = 7;

    // Where each piece lies on its sheet, and the control rectangles; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CChatWindow();
    // The item and social windows it reaches.
    void SetMenus(CItemMenus* items, CSocialMenus* social) {
        itemMenus = items;
        socialMenus = social;
    }
    ~CChatWindow() override;
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void OnKeyDown(uint32_t virtualKey) override;
    uint8_t HitTest(const InputPoint* p) override;

    void SelectChannel(uint8_t channel, uint8_t mode);   // mode 1 toggles, 2 keeps
    void AddLogLine(const char* name, uint8_t kind, const char* text);
    void AddNameList(int namesPerLine, const char* const* names, int count);
    void TrimLog();
    void BuildVisibleLines();
    void DrawLines();
    void DrawScrollThumb();
    void HitTestNames();
    Rect MeasureText(int32_t x, int32_t y, const char* text, platform::text::Font f) const;

    // The typed line: commands, emotes and talk (CChatWindowParse.cpp).
    void ParseChatLine(const char* line);
    void SendChatLine(ByteWriter& packet, const char* line, size_t skip);
    void SendWhisper(const char* line, size_t wordLength);
    void SendChatBan(const char* line, size_t wordLength);
    void SendGmNameCommand(const char* line, size_t wordLength);
    void SendGmValueCommand(const char* line, size_t wordLength, int mode);
    void SendWhisperRejectCommand(const char* line, size_t wordLength, int mode);
    void SendWhisperReject(const char* name, uint8_t add);
    void RequestWhisperRejectList();
    bool CheckFlood(const char* text);
    void AgeFloodEntries();
    void ClearFloodList();
    // A typed answer to another window's prompt (CChatWindowPackets.cpp).
    void AmountInputDone(const char* text);

    std::deque<ChatLogLine> log;
    uint8_t scrollPosition = 0;        // 1-based last visible line; 0 while the log is empty
    uint32_t followLatest = 1;
    std::array<std::array<char, kTargetSize>, kWhisperTargets> whisperTargets{};
    uint8_t targetIndex = 0;
    uint8_t channel = kChannelSay;
    std::array<ChatDisplayLine, kVisibleLines> visible{};
    ChatFloodList flood;
    uint32_t thumbDragging = 0;

private:
    void Notice(int textLine);
    void NoticeText(const char* text);
    void StartPlainEntry(const char* initialText);
    void ScrollToMouse();
    int32_t ThumbY() const;
    int TargetCount() const;
    void CyclePageTarget(uint32_t virtualKey);
    void PutNameInLine(const char* name);
    bool Banned() const;
    bool IsGm() const;
    bool InParty() const;
    bool IsPartyLeader() const;
    bool TryCommand(const char* line);
    bool TryOptionWord(const char* line);
    void PlayEmote(const char* line);
    void SendTalk(uint16_t type, const char* line, size_t skip);
    void SendDirect(const ByteWriter& packet);
    void LogPacketLine(uint8_t kind, uint8_t flag, const std::string& name, const std::string& text, int option);

    CItemMenus* itemMenus = nullptr;
    CSocialMenus* socialMenus = nullptr;
};

// 1 from start-up until the first chat ban of the run, which only warns; the chat window alone reads
// and clears it.
extern uint8_t FirstEntryFlag;
