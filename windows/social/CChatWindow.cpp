/*
 * Keeps the chat log, shows five lines of it and turns mouse and key input into scrolling, channel
 * choice and typed entries. OnMouse drives the state: it handles clicks and scrolling, trims the
 * log, then rebuilds `visible`, which Draw and HitTest read afterwards. scrollPosition and
 * followLatest tie the log to the view, so code that moves one must keep the other in step. Enter
 * opens the input line or hands its text on, to the chat parser for a plain entry and to
 * AmountInputDone for a prompt.
 */
#include "windows/social/CChatWindow.h"

#include <algorithm>
#include <cstring>

#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/CodePage.h"
#include "platform/Input.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/items/CHelpMenu.h"

uint8_t FirstEntryFlag = 0;

namespace {

constexpr uint32_t kPanelColour = 0x80000000;   // black at alpha 128
constexpr uint32_t kBlendSourceAlpha = 5, kBlendInverseSourceAlpha = 6;
constexpr uint32_t kEntryColour = 0xE0F0F8;
constexpr int32_t kInputX = 67, kInputY = 466;
constexpr int32_t kLineGap = 14, kNameX = 12, kByteWidth = 6;
constexpr int32_t kThumbTop = 409, kThumbBottom = 445, kThumbX = 461;
constexpr Rect kScrollStrip{460, 404, 471, 450};
constexpr Rect kPanel{9, 387, 462, 466};
constexpr int kNameListHeader = 0x21D, kNameListEmpty = 0x21E;
constexpr size_t kListNameWidth = 14;
constexpr const char* kListIndent = "            ";   // the name of a list's further rows: twelve spaces
// The whisper prefixes Page Up and Page Down work on; fixed in the program, not in the script.
constexpr const char* kWhisperPrefixes[2] = {"/전음 ", "/w "};

// Piece sizes in table order: the frame's top, the scroll strip, the input backdrop; hide, up and
// down buttons in three looks; the thumb; the three channel buttons in three looks.
constexpr int32_t kPieceSize[CChatWindow::kPieceCount][2] = {
    {453, 7},  {11, 46}, {392, 12}, {16, 17}, {16, 17}, {16, 17}, {11, 10}, {11, 10}, {11, 10}, {11, 10}, {11, 10},
    {11, 10},  {10, 7},  {19, 18}, {19, 18}, {19, 18}, {19, 18}, {19, 18}, {19, 18}, {19, 18}, {19, 18}, {19, 18},
};
constexpr int32_t kSheetWidth = 512;
constexpr uint8_t kPieceFrameTop = 0, kPieceStrip = 1, kPieceInput = 2, kPieceThumb = 12;
// First of the three looks of each control; controls 3 and 7 are drawn by the window.
constexpr uint8_t kFirstLook[CChatWindow::kControlCount] = {3, 6, 9, 12, 13, 16, 19, 2};
// Script line of each control's tooltip; -1 leaves the tooltip empty.
constexpr int kTooltip[CChatWindow::kControlCount] = {0x31, 0x32, 0x33, -1, 0x35, 0x36, 0x37, -1};

std::array<ImagePiece, CChatWindow::kPieceCount> BuildPieceTable() {
    std::array<ImagePiece, CChatWindow::kPieceCount> table{};
    int32_t x = 0, y = 0, rowHeight = 0;
    for (int p = 0; p < CChatWindow::kPieceCount; ++p) {
        const int32_t w = kPieceSize[p][0], h = kPieceSize[p][1];
        // Pieces 0 and 1 end at x 464; piece 2 is 392 wide and would reach 856, so it opens a row
        // at y 46, the height of piece 1.
        if (x + w > kSheetWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        table[size_t(p)] = {0, {x, y, x + w, y + h}};
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    return table;
}

// A zero-terminated copy cut to the field on a character boundary.
void CopyWhole(char* out, size_t size, const char* text) {
    // Null text counts as empty. The size must be at least 1, since one byte is kept for the
    // terminator.
    size_t length = text ? strlen(text) : 0;
    size_t n = platform::codepage::WholeCharPrefix(text ? text : "", length, size - 1, platform::codepage::GameCodePage());
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

bool StartsWith(const char* text, const std::string& prefix) {
    // An empty prefix is refused because strncmp over zero bytes would match every line.
    return !prefix.empty() && std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

namespace {

struct KindColours {
    uint8_t kind;
    uint32_t text, highlight;
};
constexpr KindColours kKindColours[] = {
    {kChatSay, 0xFFFFFF, 0x248737},        {kChatWhisper, 0xFFC689, 0x426486},    {kChatWhisperOdd, 0xFFC689, 0x426486},
    {kChatShout, 0x18CA11, 0x51400E},      {kChatAnnounce, 0x84CAF3, 0x426486},   {kChatParty, 0xC4F011, 0x0101A2},
    {kChatGuild, 0xE664FA, 0x0000FF},      {kChatRegion, 0x58E4F8, 0x510E0E},     {kChatWorld, 0x80C8F0, 0xA12E28},
    {kChatListHeader, 0x84CAF3, 0x426486}, {kChatListMore, 0x84CAF3, 0x426486},
};

// A flagged line's colours are its kind's; a kind without colours draws black.
const KindColours* ColoursOf(uint8_t kind) {
    // Flagged kinds are stored 15 higher, so 17 is looked up as 2, the whisper kind. Exactly 15 is
    // left as it is and finds no entry.
    if (kind > kChatFlagged) kind = uint8_t(kind - kChatFlagged);
    for (const KindColours& k : kKindColours)
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

uint32_t GetChatTextColour(uint8_t kind) {
    const KindColours* k = ColoursOf(kind);
    return k ? k->text : 0;
}

uint32_t GetChatHighlightColour(uint8_t kind) {
    const KindColours* k = ColoursOf(kind);
    return k ? k->highlight : 0;
}

const std::array<ImagePiece, CChatWindow::kPieceCount>& CChatWindow::PieceTable() {
    // Built on the first call and shared from then on, so the returned reference stays valid.
    static const std::array<ImagePiece, kPieceCount> table = BuildPieceTable();
    return table;
}

const std::array<Rect, CChatWindow::kControlCount>& CChatWindow::ControlRects() {
    static const std::array<Rect, kControlCount> rects = {{
        {444, 386, 460, 403}, {459, 401, 470, 411}, {460, 448, 471, 458}, {461, 438, 471, 448},
        {9, 462, 28, 480},    {28, 462, 47, 480},   {47, 462, 66, 480},   {67, 466, 459, 478},
    }};
    return rects;
}

CChatWindow::CChatWindow() {
    // A non-zero openId means the window is up: the hide button sets it to 0, and HitTest then
    // claims nothing.
    openId = kId;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

CChatWindow::~CChatWindow() { flood.nodes.clear(); }

platform::text::Font CChatWindow::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            const bool drawnHere = i == kThumb || i == kInputLine;
            // A step of 0 gives the thumb and the input line the same piece for all three looks.
            // The others take three pieces in a row: hide gets 3, 4 and 5.
            const uint16_t look = kFirstLook[i], step = drawnHere ? 0 : 1;
            // Kind 5 keeps these two out of the button loop in Draw, which handles kind 0 only.
            SetControlKind(i, drawnHere ? 5 : 0);
            SetLooks(i, look, uint16_t(look + step), uint16_t(look + 2 * step));
            // Cut on a character boundary, not at the byte the field ends on.
            const char* tip = kTooltip[i] >= 0 && TextScript ? TextScript->GetLine(kTooltip[i]) : nullptr;
            CopyWhole(controls[i].tooltip, sizeof controls[i].tooltip, tip);
        }
    rect = {9, 380, 471, 480};
    for (auto& t : whisperTargets) t.fill('\0');
    targetIndex = 0;
    channel = kChannelSay;
    AlignRight();
    return f;
}

void CChatWindow::Release() {
    log.clear();
    // Position 0 goes with the empty log; a stale one would point past its end.
    scrollPosition = 0;
    for (auto& t : whisperTargets) t.fill('\0');
    CUIWindow::Release();
}

void CChatWindow::Notice(int textLine) {
    // Without a manager or a scene the notice is dropped.
    if (manager && manager->scene) manager->scene->ShowNoticeLine(textLine);
}

void CChatWindow::NoticeText(const char* text) {
    if (manager && manager->scene) manager->scene->ShowNotice(text);
}

void CChatWindow::StartPlainEntry(const char* initialText) { ImeInput.SetActive(true, kMaxTyped, initialText); }

// ---------------------------------------------------------------------------------------------
// Mouse

void CChatWindow::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // A box on screen or a request still waiting for its answer holds back clicks. OnControlClick
    // itself ignores a control that is merely hovered.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending) OnControlClick(hovered);
    // HitTest starts a thumb drag and the button's release ends it here, before the test below can
    // scroll by it once more.
    if (flags & kMouseLeftUp) thumbDragging = 0;
    const bool inStrip = x >= kScrollStrip.left && x < kScrollStrip.right && y >= kScrollStrip.top &&
                         y < kScrollStrip.bottom;
    // A press must lie in the strip to scroll, but a drag under way goes on wherever the mouse
    // moves.
    if (((flags & (kMouseLeftHeld | kMouseLeftDown)) && inStrip && y > 405) || thumbDragging) ScrollToMouse();
    int32_t entryX = kInputX;
    // A plain entry starts at kInputX. For a prompt, entryX passes through DrawText first, so the
    // typed text's place can depend on the prompt.
    if (ImeInput.mode == kPromptEntryField) ImeInput.DrawText(nullptr, ImeInput.prompt, &entryX);
    ImeInput.SetDrawPos(entryX, kInputY);
    // Trimming comes before HitTestNames, which rebuilds the visible lines from the log and
    // scrollPosition; the other way round, a new line would show one pass late.
    TrimLog();
    HitTestNames();
    AgeFloodEntries();
}

void CChatWindow::ScrollToMouse() {
    const int32_t lines = int32_t(log.size());
    // Five lines or fewer all fit, and the division in ThumbY relies on the same limit.
    if (lines <= kVisibleLines) return;
    // Spreads the 36 pixels of thumb travel over the lines beyond the first five. With 23 lines
    // and mouseY 427 this is (18 * 18 + 19) / 36 + 5 = 14; at 445 it is 23, the last line.
    int32_t position = ((mouseY - kThumbTop) * (lines - kVisibleLines) + 19) / 36 + kVisibleLines;
    // Above the track the product turns negative, so the position is held at 1 or more.
    position = std::max(position, 1);
    followLatest = 0;
    // Reaching the last line turns following back on, so new lines pull the view down again.
    if (position >= lines) {
        position = lines;
        followLatest = 1;
    }
    scrollPosition = uint8_t(position);
}

void CChatWindow::TrimLog() {
    if (log.size() > kMaxLogLines) {
        log.pop_front();   // one a frame
        // A follower stays at the end: with 101 lines and position 100, the pop leaves 100 lines
        // and position 100 is the last again. For a reader further back the view moves on by one
        // line.
        scrollPosition = uint8_t(std::min<size_t>(scrollPosition, log.size()));
    } else if (followLatest == 1) {
        // Lines added since the last pass come into view here, as AddLogLine does not move the
        // position.
        scrollPosition = uint8_t(log.size());
    }
}

void CChatWindow::BuildVisibleLines() {
    if (log.empty()) return;
    // Clearing also drops the hover marks, which HitTestNames works out afresh after each rebuild.
    visible.fill(ChatDisplayLine{});
    const int32_t last = std::min<int32_t>(scrollPosition, int32_t(log.size()));
    const int32_t first = std::max(last - kVisibleLines, 0);
    // The bottom line's y is ScreenHeight - 34: at a height of 480 the five lines sit at 390, 404,
    // 418, 432 and 446.
    const int32_t lowestY = ScreenHeight - 90 + (kVisibleLines - 1) * kLineGap;
    const int32_t shown = last - first;
    for (int32_t i = 0; i < shown; ++i) {
        const ChatLogLine& line = log[size_t(first + i)];
        // Short logs sit at the bottom: two lines fill slots 3 and 4 and leave slots 0 to 2 blank.
        ChatDisplayLine& d = visible[size_t(kVisibleLines - shown + i)];
        d.nameX = kNameX;
        d.nameY = lowestY - (shown - 1 - i) * kLineGap;
        // The display name is shorter than the logged one, so at most 19 of its bytes show.
        CopyWhole(d.name, sizeof d.name, line.name);
        // The three extra byte widths leave room for the separator. A name of 5 bytes puts the
        // text at 12 + 6 * 8 = 60.
        d.textX = kNameX + kByteWidth * int32_t(strlen(d.name) + 3);
        d.textY = d.nameY;
        d.kind = line.kind;
        d.textColour = GetChatTextColour(line.kind);
        CopyWhole(d.text, sizeof d.text, line.text);
    }
}

Rect CChatWindow::MeasureText(int32_t x, int32_t y, const char* text, platform::text::Font f) const {
    platform::text::Size size = platform::text::GetTextExtent(f, text, strlen(text));
    return {x, y, x + size.cx, y + size.cy};
}

void CChatWindow::HitTestNames() {
    // The lines are rebuilt first so that the names are tested where they will be drawn.
    BuildVisibleLines();
    for (ChatDisplayLine& d : visible) {
        if (!d.name[0]) continue;
        const Rect r = MeasureText(d.nameX, d.nameY, d.name, font);
        const bool over = mouseX >= r.left && mouseX < r.right && mouseY >= r.top && mouseY < r.bottom;
        // The flag is taken off first, so a flagged list line is recognised too. List headings and
        // rows hold no single player's name, so they never react to the mouse.
        const uint8_t kind = d.kind > kChatFlagged ? uint8_t(d.kind - kChatFlagged) : d.kind;
        if (!over || kind == kChatListHeader || kind == kChatListMore) {
            d.hover = 0;
            continue;
        }
        // The double-click is tested first, as the button may count as held in the same pass.
        d.hover = (mouseFlags & kMouseLeftDouble) ? 3 : (mouseFlags & kMouseLeftHeld) ? 2 : 1;
        if (d.hover == 3) PutNameInLine(d.name);
    }
}

void CChatWindow::PutNameInLine(const char* name) {
    if (ImeInput.mode == kNoTextField) {
        // Mode 1 would toggle a whisper channel already chosen back to say, so mode 2 is passed in
        // that case.
        SelectChannel(kChannelWhisper, channel == kChannelWhisper ? 2 : 1);
        EditBox_ComposeText(name, 3);
    } else if (channel == kChannelWhisper) {
        EditBox_ComposeText(name, 3);
    } else {
        EditBox_ComposeText(name, 1);
    }
}

// Returns the window's id when it claims the point and 0 otherwise. It also starts a thumb drag,
// so it is more than a query.
uint8_t CChatWindow::HitTest(const InputPoint* p) {
    if (openId == 0 || !p || !controls) return 0;
    auto inside = [&](const Rect& r) { return p->x >= r.left && p->x < r.right && p->y >= r.top && p->y < r.bottom; };
    for (uint8_t c : {kHide, kWhisperButton, kGuildButton, kShoutButton, kInputLine})
        if (inside(controls[c].rect)) return kId;
    // A dragged thumb keeps the mouse claimed even after the pointer has left the strip.
    if (thumbDragging) return kId;
    if (inside(kScrollStrip)) {
        const int32_t thumb = ThumbY();
        // The press must be within three pixels of the thumb's centre, such as 406 to 412 for a
        // thumb at 409, and there must be more lines than fit.
        if ((mouseFlags & kMouseLeftDown) && log.size() > size_t(kVisibleLines) && p->y > thumb - 4 && p->y < thumb + 4)
            thumbDragging = 1;
        return kId;
    }
    // Only the names claim the mouse; a point on a message's text falls through to 0.
    for (const ChatDisplayLine& d : visible)
        if (d.name[0] && inside(MeasureText(d.nameX, d.nameY, d.name, font))) return kId;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

int32_t CChatWindow::ThumbY() const {
    const int32_t lines = int32_t(log.size());
    // An empty or short log, or a view of the last line, puts the thumb at the bottom. Past this
    // test there are more than five lines, so the division below cannot be by zero.
    if (lines <= kVisibleLines || scrollPosition >= lines) return kThumbBottom;
    if (scrollPosition <= kVisibleLines) return kThumbTop;
    // The reverse of ScrollToMouse: with 23 lines, position 14 gives 409 + 36 * 9 / 18 = 427.
    return kThumbTop + 36 * (scrollPosition - kVisibleLines) / (lines - kVisibleLines);
}

void CChatWindow::Draw() {
    // The source rectangle is the panel's size moved to the origin; its screen place is passed
    // separately.
    const Rect panel{0, 0, kPanel.right - kPanel.left, kPanel.bottom - kPanel.top};
    DrawScreenQuad(BackBuffer, kPanel.left, kPanel.top, &panel, nullptr, kPanelColour, kBlendSourceAlpha,
                   kBlendInverseSourceAlpha);
    // Drawn over the panel and under the buttons and text. These pieces are numbered 0 to 2, so
    // the piece number also indexes its position.
    for (uint8_t p : {kPieceFrameTop, kPieceStrip, kPieceInput}) {
        const int32_t at[3][2] = {{9, 380}, {460, 404}, {67, 466}};
        if (Surface* sheet = GetPieceSheet(p)) BltFastToBackBuffer(at[p][0], at[p][1], sheet, GetPieceRect(p), kBltFastKeyedWait);
    }
    // The current channel's button keeps its hover look while that channel stays selected.
    const uint8_t selected = channel == kChannelWhisper ? kWhisperButton
                             : channel == kChannelGuild ? kGuildButton
                             : channel == kChannelShout ? kShoutButton : kNoControl;
    for (uint8_t i = 0; i < kControlCount && controls; ++i) {
        if (controls[i].kind != 0) continue;
        if (i == selected) {
            if (Surface* sheet = GetPieceSheet(uint8_t(controls[i].pieceHover)))
                BltFastToBackBuffer(controls[i].rect.left, controls[i].rect.top, sheet,
                                    GetPieceRect(uint8_t(controls[i].pieceHover)), kBltFastKeyedWait);
            continue;
        }
        DrawControl(i);
    }
    if (hovered != kNoControl && hovered < kControlCount && controls && manager)
        manager->ShowHelpText(26, 370, controls[hovered].tooltip);
    // A prompt draws its own words first and then the typed text; a plain entry has only the typed
    // text.
    if (ImeInput.mode == kPromptEntryField) {
        DrawTextToWorkSurface(kInputX, kInputY, ImeInput.prompt, kEntryColour);
        ImeInput.DrawWithCaret(WorkSurface(), kEntryColour, false);
    } else if (ImeInput.mode == kPlainEntryField) {
        ImeInput.DrawWithCaret(WorkSurface(), kEntryColour, false);
    }
    DrawLines();
    DrawScrollThumb();
}

void CChatWindow::DrawLines() {
    for (const ChatDisplayLine& d : visible) {
        // A slot without a name is passed over even when it has text, so a line needs some name,
        // if only spaces, to show.
        if (!d.name[0]) continue;
        const uint32_t highlight = GetChatHighlightColour(d.kind);
        const Rect nameRect = MeasureText(d.nameX, d.nameY, d.name, font);
        DrawTextGdi(d.name, &nameRect, d.textColour, 0, d.hover >= 1 ? &highlight : nullptr);
        const uint8_t kind = d.kind > kChatFlagged ? uint8_t(d.kind - kChatFlagged) : d.kind;
        // Further rows of a list get blanks in place of the colon, as they continue the row above.
        const char* separator = kind == kChatListMore ? "         " : " : ";
        const Rect sepRect = MeasureText(nameRect.right, d.nameY, separator, font);
        DrawTextGdi(separator, &sepRect, d.textColour, 0, nullptr);
        if (!d.text[0]) continue;
        const Rect textRect = MeasureText(d.textX, d.textY, d.text, font);
        // The whole text is highlighted only for flagged lines, whereas a name is highlighted
        // while the mouse is on it.
        DrawTextGdi(d.text, &textRect, d.textColour, 0, d.kind > kChatFlagged ? &highlight : nullptr);
    }
}

void CChatWindow::DrawScrollThumb() {
    // While dragged, the thumb follows the mouse pixel by pixel instead of jumping between line
    // positions.
    int32_t y = thumbDragging ? std::clamp(mouseY, kThumbTop, kThumbBottom) : ThumbY();
    // The thumb piece is 7 high, so drawing it at y - 3 centres it on y.
    if (Surface* sheet = GetPieceSheet(kPieceThumb))
        BltFastToBackBuffer(kThumbX, y - 3, sheet, GetPieceRect(kPieceThumb), kBltFastKeyedWait);
}

// ---------------------------------------------------------------------------------------------
// Controls, channels and keys

void CChatWindow::OnControlClick(uint8_t control) {
    // OnMouse passes the hovered control on every pass, so the clicked state is what makes this
    // act once the button is really used.
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    const size_t lines = log.size();
    switch (control) {
    case kHide: {
        openId = 0;
        // The entry is closed along with the window, so none stays open on a line that is no
        // longer shown.
        ImeInput.SetActive(false, 0xFF, nullptr);
        if (manager) manager->MenuBar()->SetControlState(6, kControlNormal);
        ByteWriter request;
        request.U16(packet::kHideChat);
        NetClient.Send(request);
        break;
    }
    case kScrollUp:
        // At position 5 the oldest five lines are already in view, so scrolling up stops there.
        if (lines > size_t(kVisibleLines) && scrollPosition > kVisibleLines) {
            scrollPosition = uint8_t(std::max(scrollPosition - 1, 1));
            // With following left on, TrimLog would put the view back at the end on its next run.
            followLatest = 0;
        }
        break;
    case kScrollDown:
        // While following, the view is already at the last line and there is nothing below it.
        if (lines > size_t(kVisibleLines) && followLatest == 0) {
            ++scrollPosition;
            if (scrollPosition >= lines) {
                scrollPosition = uint8_t(lines);
                followLatest = 1;
            }
        }
        break;
    case kWhisperButton: SelectChannel(kChannelWhisper, 1); break;
    case kGuildButton: SelectChannel(kChannelGuild, 1); break;
    case kShoutButton: SelectChannel(kChannelShout, 1); break;
    case kInputLine:
        // An open prompt or another field is left alone; a click opens the line only when no field
        // is active.
        if (ImeInput.mode == kNoTextField) StartPlainEntry(nullptr);
        break;
    default: break;
    }
}

void CChatWindow::SelectChannel(uint8_t wanted, uint8_t mode) {
    // Without guild members the guild channel is refused, and both the channel and the entry stay
    // as they were.
    if (wanted == kChannelGuild && (!manager || !manager->guildData || manager->guildData->members.empty())) return;
    uint8_t next = wanted;
    // Choosing the current channel again in mode 1 returns to say: whisper pressed twice ends on
    // say.
    if (mode == 1 && wanted == channel) next = kChannelSay;
    channel = next;
    // Command words by channel number; say has none.
    static constexpr int kWordOf[7] = {-1, 0x19C, 0x1A0, 0x1A2, 0x19E, 0x1C5, 0x1C3};
    std::string initial;
    const char* word = channel < 7 && kWordOf[channel] >= 0 && TextScript ? TextScript->GetLine(kWordOf[channel]) : nullptr;
    // Outside a party the party word is left out, so the line opens without it.
    if (word && !(channel == kChannelParty && !InParty())) initial = word;
    // The whisper line starts with its word, the remembered target and a space, ready for the
    // message. The remainder keeps the index inside the 20 slots.
    if (channel == kChannelWhisper && whisperTargets[targetIndex % kWhisperTargets][0]) {
        initial += whisperTargets[targetIndex % kWhisperTargets].data();
        initial += ' ';
    }
    StartPlainEntry(initial.empty() ? nullptr : initial.c_str());
}

// CyclePageTarget uses this count as an index limit, so the filled slots must come first, without
// gaps.
int CChatWindow::TargetCount() const {
    int n = 0;
    for (const auto& t : whisperTargets)
        if (t[0]) ++n;
    return n;
}

void CChatWindow::CyclePageTarget(uint32_t virtualKey) {
    char line[260] = {};
    ImeInput.GetText(line);
    std::string prefix;
    for (const char* fixed : kWhisperPrefixes) {
        // A prefix counts only where the game's code page can write it.
        std::string bytes;
        if (!platform::codepage::FromUtf8(fixed, platform::codepage::GameCodePage(), bytes)) continue;
        if (StartsWith(line, bytes)) {
            prefix = bytes;
            break;
        }
    }
    const int count = TargetCount();
    if (prefix.empty() || count == 0) return;   // no remembered target: nothing to step to
    // Page Down steps to lower slots and Page Up to higher ones, both wrapping: with three
    // targets, Page Down goes from 0 to 2 and Page Up from 2 to 0.
    if (virtualKey == platform::input::VK_NEXT) targetIndex = targetIndex == 0 ? uint8_t(count - 1) : uint8_t(targetIndex - 1);
    else targetIndex = targetIndex + 1 >= count ? 0 : uint8_t(targetIndex + 1);
    // The new text is built from the prefix as typed, so the player's choice between the two forms
    // is kept.
    prefix += whisperTargets[targetIndex].data();
    prefix += ' ';
    EditBox_ComposeText(prefix.c_str(), 2);
}

void CChatWindow::OnKeyDown(uint32_t virtualKey) {
    if (manager && manager->currentMenu == CHelpMenu::kId) return;
    // Other windows can open plain fields too, so both the mode and the field id must match before
    // the line counts as chat.
    const bool ownPlainEntry = ImeInput.mode == kPlainEntryField && ImeInput.fieldId == kPlainEntryField;
    if (virtualKey == platform::input::VK_RETURN) {
        char line[260] = {};
        if (ownPlainEntry) {
            ImeInput.GetText(line);
            ParseChatLine(line);
            ImeInput.SetActive(false, 0xFF, nullptr);
        } else if (ImeInput.mode == kPromptEntryField) {
            ImeInput.GetText(line);
            // AmountInputDone reads the drag source and the entry's length limit, so the drag is
            // cancelled and the entry closed only after it.
            AmountInputDone(line);
            if (manager) manager->CancelDrag();
            ImeInput.SetActive(false, 0xFF, nullptr);
        } else if (ImeInput.mode == kNoTextField) {
            // Mode 2 reopens the line on the channel last used, where mode 1 would switch it back
            // to say.
            SelectChannel(channel, 2);
        }
        // Another window's own field keeps its Enter.
        return;
    }
    if ((virtualKey == platform::input::VK_PRIOR || virtualKey == platform::input::VK_NEXT) && ownPlainEntry &&
        channel == kChannelWhisper)
        CyclePageTarget(virtualKey);
}

// ---------------------------------------------------------------------------------------------
// The log

void CChatWindow::AddLogLine(const char* name, uint8_t kind, const char* text) {
    ChatLogLine line;
    line.kind = kind;
    CopyWhole(line.name, sizeof line.name, name);
    CopyWhole(line.text, sizeof line.text, text);
    // Only appends; TrimLog later limits the log and moves the view.
    log.push_back(line);
}

void CChatWindow::AddNameList(int namesPerLine, const char* const* names, int count) {
    const char* header = TextScript ? TextScript->GetLine(kNameListHeader) : nullptr;
    std::vector<std::string> given;
    // Null and empty names are dropped first, so they take no column in a row.
    for (int i = 0; i < count && names; ++i)
        if (names[i] && names[i][0]) given.emplace_back(names[i]);
    if (given.empty()) {
        const char* none = TextScript ? TextScript->GetLine(kNameListEmpty) : nullptr;
        AddLogLine(header, kChatListHeader, none);
        return;
    }
    // Keeps the remainder below from dividing by zero.
    if (namesPerLine < 1) namesPerLine = 1;
    std::string row;
    bool first = true;
    for (size_t i = 0; i < given.size(); ++i) {
        // With 3 to a line and 7 names, rows end after the third and sixth; the seventh is written
        // because it is the last.
        const bool rowEnds = (i + 1) % size_t(namesPerLine) == 0;
        row += given[i];
        if (!rowEnds) {
            // Names shorter than 14 bytes are padded so the columns line up; the last in a full
            // row needs no padding.
            if (given[i].size() < kListNameWidth) row.append(kListNameWidth - given[i].size(), ' ');
            row += '\t';
        }
        if (rowEnds || i + 1 == given.size()) {
            // Only the first row carries the heading. Later rows use spaces as their name, because
            // DrawLines skips a line with an empty one.
            AddLogLine(first ? header : kListIndent, first ? kChatListHeader : kChatListMore, row.c_str());
            first = false;
            row.clear();
        }
    }
}

