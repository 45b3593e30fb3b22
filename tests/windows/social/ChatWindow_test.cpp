// The chat window itself: the log's rows and scrolling, the keys of the input line, the typed text
// from the input layer to the wire, prompts handed back to their windows, and its pixels.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "input/EditBox.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "tests/support/MemoryTables.h"
#include "tests/windows/social/ChatFixture.h"

namespace {

// Tests enter text in one of two ways: SetActive fills the entry line directly, while SdlText and
// SdlComposition start at the SDL event. Frame then lets the windows catch up, and Enter or Typed
// shows the outcome, as packets in the fixture's record or as the line itself.
class ChatWindow : public ChatFixture {
protected:
    // The mouse call doubles as the windows' update. Rebuilding the visible rows, trimming the log
    // and refreshing the entry line are seen only after it, so a test calls it between a change
    // and its check.
    void Frame() { menus.OnMouse(300, 200, 0); }
    // Delivers committed text. The event is zeroed and the copy stops one byte before the array's
    // end, so the text stays terminated; a longer string would be cut there, perhaps inside a
    // UTF-8 character. Keep one call to a short piece of text.
    void SdlText(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
        platform::input::HandleSdlEvent(e);
        EditBox_ProcessInput();
    }
    // Leaves the text in composition: no SDL_TEXTINPUT event follows, so to the input layer the
    // user has not yet confirmed it.
    void SdlComposition(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::strncpy(e.edit.text, utf8.c_str(), sizeof e.edit.text - 1);
        platform::input::HandleSdlEvent(e);
    }
    void Enter() {
        Frame();   // the entry line is read back every frame
        chat().OnKeyDown(platform::input::VK_RETURN);
    }
    // GetText is given no size, so this buffer has to stay larger than the longest line a test
    // lets in; the fields here are limited to 64 bytes.
    std::string Typed() {
        char line[260] = {};
        ImeInput.GetText(line);
        return line;
    }
};

// Three lines in five rows leave rows 0 and 1 empty and fill rows 2 to 4 at y 418, 432 and 446, 14
// pixels apart. The name "pl02" has 4 bytes and the separator 3, so the text starts after 7 cells
// of 6 pixels, at x 54.
TEST_F(ChatWindow, FewLinesSitInTheLowestRows) {
    for (int i = 0; i < 3; ++i) chat().AddLogLine("pl02", kChatSay, "hi");
    Frame();
    EXPECT_EQ(chat().scrollPosition, 3);
    EXPECT_EQ(chat().visible[0].name[0], 0);
    EXPECT_EQ(chat().visible[1].name[0], 0);
    EXPECT_EQ(chat().visible[2].nameY, 418);
    EXPECT_EQ(chat().visible[4].nameY, 446);
    EXPECT_EQ(chat().visible[4].textX, 12 + 6 * 7) << "past the name and \" : \"";
}

// Of the 105 lines, "0" to "4" go in the first five frames, one in each, which leaves "5" in front
// and exactly 100 in the log. One more frame is needed before the scroll position is checked at
// 100.
TEST_F(ChatWindow, LogOverAHundredLosesOneLineAFrame) {
    for (int i = 0; i < 105; ++i) chat().AddLogLine("pl02", kChatSay, std::to_string(i).c_str());
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_EQ(chat().log.size(), 100u);
    EXPECT_STREQ(chat().log.front().text, "5");
    Frame();
    EXPECT_EQ(chat().scrollPosition, 100) << "follows the newest again once trimmed";
}

// With ten lines the view stands at 10, and one click takes it to 9 and clears followLatest. The
// control's state is set by hand because the handler is called directly, without the mouse press
// that would have come first.
TEST_F(ChatWindow, ScrollingUpStopsFollowing) {
    for (int i = 0; i < 10; ++i) chat().AddLogLine("pl02", kChatSay, "x");
    Frame();
    chat().controls[CChatWindow::kScrollUp].state = kControlClicked;
    chat().OnControlClick(CChatWindow::kScrollUp);
    EXPECT_EQ(chat().scrollPosition, 9);
    EXPECT_EQ(chat().followLatest, 0u);
    // This eleventh line would move a following view on, so a position that is still 9 proves that
    // the cleared flag is obeyed.
    chat().AddLogLine("pl02", kChatSay, "new");
    Frame();
    EXPECT_EQ(chat().scrollPosition, 9) << "new lines do not move the view";
}

// The third byte is the text's length: 05 for "hello", followed by its five ASCII bytes with no
// terminator. Sending also closes the entry field.
TEST_F(ChatWindow, EnterSendsThePlainLineAndEndsEntry) {
    ImeInput.SetActive(true, 64, "hello");
    Enter();
    EXPECT_EQ(SentHex(), std::vector<std::string>{"ED 03 05 68 65 6C 6C 6F"});
    EXPECT_EQ(ImeInput.mode, kNoTextField);
}

// Entry is active and holds text, so the foreign fieldId alone has to stop the chat window. It
// must neither send the text nor close the field, or the dialog would lose its input.
TEST_F(ChatWindow, EnterLeavesAFieldAnotherWindowClaimed) {
    ImeInput.SetActive(true, 14, "guild");
    ImeInput.fieldId = 5;   // the guild name dialog's own field
    Enter();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ImeInput.mode, kPlainEntryField);
}

// With no entry active, return opens the field at once instead of sending. Enter is not used here
// because there is no line to read back yet; the Frame comes afterwards, before the prefilled word
// is compared.
TEST_F(ChatWindow, EnterWithoutEntryStartsTheChannelsWord) {
    chat().channel = kChannelShout;
    chat().OnKeyDown(platform::input::VK_RETURN);
    EXPECT_EQ(ImeInput.mode, kPlainEntryField);
    Frame();
    EXPECT_EQ(Typed(), Line(0x19E));
}

// The two syllables arrive as six UTF-8 bytes and leave as four, BE C8 and B3 E7. The length byte
// counts the encoded bytes, so it is 04 and not the 2 of the characters.
TEST_F(ChatWindow, HangulTypedThroughTheInputLayerGoesOutInTheCodePage) {
    ImeInput.SetActive(true, 64, nullptr);
    SdlText("안녕");
    Enter();
    EXPECT_EQ(SentHex(), std::vector<std::string>{"ED 03 04 BE C8 B3 E7"});
}

// The same path with another code page, chosen before the text is typed: the two characters become
// C4 E3 and BA C3.
TEST_F(ChatWindow, ChineseTypedUnderGbk) {
    UseCodePage(platform::codepage::kGbk);
    ImeInput.SetActive(true, 64, nullptr);
    SdlText("你好");
    Enter();
    EXPECT_EQ(SentHex(), std::vector<std::string>{"ED 03 04 C4 E3 BA C3"});
}

// The first syllable is committed (C7 D1) and the second exists only as a composition (B1 DB).
// Return has to take both, otherwise the last syllable a player sees on the line would be missing
// from the message.
TEST_F(ChatWindow, EnterTakesTheSyllableStillBeingComposed) {
    ImeInput.SetActive(true, 64, nullptr);
    SdlText("한");
    SdlComposition("글");
    Enter();
    EXPECT_EQ(SentHex(), std::vector<std::string>{"ED 03 04 C7 D1 B1 DB"});
}

// Forty syllables of two bytes offer 80 bytes, of which 32 syllables, 64 bytes, fit. The
// composition added to the full line must not push it past the limit either.
TEST_F(ChatWindow, LineHoldsSixtyFourBytesOfWholeCharacters) {
    ImeInput.SetActive(true, 64, nullptr);
    for (int i = 0; i < 40; ++i) SdlText("가");   // one event a syllable, as an input method commits them
    SdlComposition("나");
    Frame();
    EXPECT_EQ(Typed().size(), 64u);
}

// The whispers leave the targets aaaa, bbbb and cccc in that order. Page down starts at the first
// and moves on, page up moves back, and from aaaa it wraps round to cccc. The line is replaced as
// a whole, so the "x" typed at first disappears.
TEST_F(ChatWindow, PageKeysCycleWhisperTargets) {
    Type("/w aaaa 1");
    Type("/w bbbb 1");
    Type("/w cccc 1");
    chat().channel = kChannelWhisper;
    ImeInput.SetActive(true, 64, "/w x");
    // The steps depend on each other: each expected line follows from the target the step before
    // it selected, so their order cannot be changed alone.
    const std::vector<std::pair<uint32_t, std::string>> steps = {
        {platform::input::VK_NEXT, "/w aaaa "}, {platform::input::VK_NEXT, "/w bbbb "}, {platform::input::VK_PRIOR, "/w aaaa "},
        {platform::input::VK_PRIOR, "/w cccc "}};
    // The key acts on the line as last read back, hence a Frame before it; the second Frame brings
    // the new line in before it is compared.
    for (const auto& [key, line] : steps) {
        Frame();
        chat().OnKeyDown(key);
        Frame();
        EXPECT_EQ(Typed(), line);
    }
}

// Each half lacks one condition. At first the prefix is there but no whisper has been sent; then
// aaaa has been whispered to but the line is plain "hello". In both the key must leave the line as
// it was.
TEST_F(ChatWindow, PageKeysNeedTheWhisperPrefixAndATarget) {
    chat().channel = kChannelWhisper;
    ImeInput.SetActive(true, 64, "/w x");
    Frame();
    chat().OnKeyDown(platform::input::VK_NEXT);
    Frame();
    EXPECT_EQ(Typed(), "/w x") << "no target remembered";
    Type("/w aaaa 1");
    ImeInput.SetActive(true, 64, "hello");
    Frame();
    chat().OnKeyDown(platform::input::VK_PRIOR);
    Frame();
    EXPECT_EQ(Typed(), "hello");
}

// The earlier whisper supplies the name that follows the channel's word. Selecting the guild
// channel without a guild is tried last, when the channel is back at say, so a refusal leaves it
// at say.
TEST_F(ChatWindow, WhisperChannelPrefillsTheTarget) {
    Type("/w pl02 hi");
    chat().SelectChannel(kChannelWhisper, 1);
    Frame();
    EXPECT_EQ(Typed(), Line(0x19C) + "pl02 ");
    chat().SelectChannel(kChannelWhisper, 1);
    EXPECT_EQ(chat().channel, kChannelSay) << "selecting it again toggles back";
    chat().SelectChannel(kChannelGuild, 1);
    EXPECT_EQ(chat().channel, kChannelSay) << "no guild: nothing changes";
}

// The click both closes the window, which sets openId to 0, and sends its two-byte request.
TEST_F(ChatWindow, HideButtonSendsItsRequest) {
    chat().controls[CChatWindow::kHide].state = kControlClicked;
    chat().OnControlClick(CChatWindow::kHide);
    EXPECT_EQ(chat().openId, 0);
    EXPECT_EQ(SentHex(), std::vector<std::string>{"3D 07"});
}

// A prompt's answer is typed into the same input line, and return on the chat window hands it on
// by promptPurpose. DragStack therefore has to set up both the drag source and the prompt before a
// test types the amount.
class ChatPrompt : public ChatWindow {
protected:
    // A stack of five of a stackable item in bag slot 3, dragged from the inventory.
    void DragStack() {
        SampleTables tables = MakeSampleTables();
        ASSERT_TRUE(LoadTables(tables));
        uint16_t id = 0;
        // Item ids count from one while FindItem counts from zero, hence i - 1. The loop stops at
        // the first item that stacks to two or more, and an id still 0 means that none was found.
        for (uint16_t i = 1; i < 200 && !id; ++i)
            if (const ItemRecord* r = TableMgr.FindItem(i - 1); r && r->stackLimit >= 2) id = i;
        ASSERT_NE(id, 0);
        scene.record.bag[2].itemId = id;
        scene.record.bag[2].count = 5;
        ASSERT_TRUE(menus.inventoryMenu.controls);
        menus.inventoryMenu.controls[12].kind = 2;
        // The dragged control names its bag slot by pieceNormal, counted from one, so 3 means
        // bag[2], the stack filled above.
        menus.inventoryMenu.controls[12].pieceNormal = 3;
        menus.dragSourceWindow = CInventoryMenu::kId;
        menus.dragSourceControl = 12;
        // Purpose 0 is a real prompt, the discard question, and differs from kNoPrompt, which the
        // tests expect once it is answered.
        menus.promptPurpose = 0;
        ImeInput.StartWithPrompt("amount", true, 8, nullptr);
    }
    // The item tables are shared by the whole test program, so what DragStack loaded is released
    // before the base fixture ends.
    void TearDown() override {
        TableMgr.FreeAll();
        ChatWindow::TearDown();
    }
};

// Three of five leaves two. The answered prompt also has to clear its purpose and close the field,
// or the next line typed would be taken as another amount.
TEST_F(ChatPrompt, DiscardWithinTheStack) {
    DragStack();
    SdlText("3");
    Enter();
    EXPECT_EQ(Notice(), Line(0x48));
    EXPECT_EQ(scene.record.bag[2].count, 2u);
    EXPECT_EQ(menus.promptPurpose, kNoPrompt);
    EXPECT_EQ(ImeInput.mode, kNoTextField);
}

// Seven is more than the five held, so the player gets a different notice and the stack stays
// whole rather than being emptied.
TEST_F(ChatPrompt, DiscardBeyondTheStackIsRefused) {
    DragStack();
    SdlText("7");
    Enter();
    EXPECT_EQ(Notice(), Line(0x49));
    EXPECT_EQ(scene.record.bag[2].count, 5u);
}

// One piece would be a valid amount, so the slot number alone stops the discard. Nothing is
// announced, yet the prompt is over and its purpose cleared.
TEST_F(ChatPrompt, SlotOutsideTheBagDiscardsNothing) {
    DragStack();
    menus.inventoryMenu.controls[12].pieceNormal = 40;
    SdlText("1");
    Enter();
    EXPECT_TRUE(Notice().empty());
    EXPECT_EQ(menus.promptPurpose, kNoPrompt);
}

// Return with nothing typed counts as giving up: no item goes, and the purpose must not linger for
// the next line.
TEST_F(ChatPrompt, EmptyAnswerClearsThePurpose) {
    DragStack();
    Enter();
    EXPECT_EQ(scene.record.bag[2].count, 5u);
    EXPECT_EQ(menus.promptPurpose, kNoPrompt);
    EXPECT_EQ(ImeInput.mode, kNoTextField);
}

TEST_F(ChatWindow, FlaggedSayLineShowsItsHighlight) {
    chat().AddLogLine("pl02", kChatSay + kChatFlagged, "hello");
    Frame();
    Fill(BackBuffer, 0);
    chat().DrawLines();
    const ChatDisplayLine& d = chat().visible[4];
    // The colours are converted to the surface's own pixel format first, because Px returns raw
    // pixels.
    const uint32_t highlight = MatchSurfaceColor(BackBuffer, 0x248737);
    const uint32_t white = MatchSurfaceColor(BackBuffer, 0xFFFFFF);
    bool sawHighlight = false, sawWhite = false;
    // The box is 30 pixels wide, the five cells of "hello". It has to hold both colours, since a
    // highlight without white would mean that the letters were covered.
    for (int y = d.textY; y < d.textY + 12; ++y)
        for (int x = d.textX; x < d.textX + 30; ++x) {
            sawHighlight |= Px(BackBuffer, x, y) == highlight;
            sawWhite |= Px(BackBuffer, x, y) == white;
        }
    EXPECT_TRUE(sawHighlight);
    EXPECT_TRUE(sawWhite);
    EXPECT_EQ(Px(BackBuffer, d.textX - 20, d.textY + 5) == highlight, false) << "the separator has no highlight";
}

// A log line on the screen: the name at x 12, " : " in the three cells after it and the text at
// 12 + 6 x (name bytes + 3), whatever the name is made of; nothing overlaps.
TEST_F(ChatWindow, LogLineSitsOnSixPixelsAByte) {
    // The strings are UTF-8 here and are encoded for the case's code page in the loop. Each line
    // begins with 'A', because the last check expects ink on the very first column of the text.
    struct Case { const char* name; platform::codepage::CodePage cp; const char* speaker; const char* line; };
    const Case kCases[] = {
        {"Latin name", platform::codepage::kCp949, "pl02", "Abc"},
        {"Hangul name takes two cells a syllable", platform::codepage::kCp949, "무림고수", "A 파티 구함"},
        {"mixed name of odd length", platform::codepage::kCp949, "검객a", "A lv 35"},
        {"longest name", platform::codepage::kCp949, "abcdefghijklmnopqrs", "A"},
        {"Hanzi name under GBK", platform::codepage::kGbk, "张三丰", "A 组队"},
    };
    auto scratch = CreateOffscreenSurface(640, 480, 0);
    ASSERT_NE(scratch, nullptr);
    for (const Case& k : kCases) {
        // The code page comes before the Bytes calls, since the byte counts used for the cells
        // below are those of the encoded text.
        UseCodePage(k.cp);
        const std::string speaker = Bytes(k.speaker), line = Bytes(k.line);
        chat().AddLogLine(speaker.c_str(), kChatSay, line.c_str());
        Frame();
        Fill(BackBuffer, 0);
        chat().DrawLines();
        const ChatDisplayLine& d = chat().visible[4];
        // The count is in bytes, not characters. Four Hangul syllables make 8, so the colon's cell
        // is at 12 + 6 * 9 = 66 and the text at 12 + 6 * 11 = 78.
        const int32_t n = int32_t(speaker.size());
        const int32_t colonCell = 12 + 6 * (n + 1);
        ASSERT_EQ(d.textX, 12 + 6 * (n + 3)) << k.name;

        // The same three pieces drawn apart at their cells.
        Fill(scratch.get(), 0);
        platform::text::DeviceContext dc;
        ASSERT_TRUE(LockTextTarget(scratch.get(), dc));
        dc.font = chat().font;
        dc.textColour = 0xFFFFFF;
        // A transparent background leaves the cleared ground at 0, which is why a nonzero pixel
        // counts as ink below.
        dc.backgroundMode = platform::text::kTransparent;
        // y 446 is the lowest row; the newest line lands there, so earlier cases further up the
        // log do not matter.
        platform::text::TextOut(dc, 12, 446, speaker.data(), speaker.size());
        platform::text::TextOut(dc, colonCell, 446, ":", 1);
        platform::text::TextOut(dc, d.textX, 446, line.data(), line.size());
        scratch->Unlock();

        // Both start values fail their checks if no ink turns up: 640 is beyond the last column
        // and 0 is left of the name.
        int32_t firstTextInk = 640, nameInkRight = 0;
        std::vector<int32_t> colonColumns;
        for (int32_t x = 0; x < 640; ++x) {
            bool ink = false;
            for (int32_t y = 444; y < 462; ++y) {   // the row above ends at 444
                ASSERT_EQ(Px(BackBuffer, x, y), Px(scratch.get(), x, y)) << k.name << " at " << x << "," << y;
                ink |= Px(BackBuffer, x, y) != 0;
            }
            if (!ink) continue;
            // Columns with ink are sorted by place: the name's n cells, then the separator's
            // three, then the text. Ink from a name drawn too wide would show up among the colon's
            // columns.
            if (x < 12 + 6 * n) nameInkRight = x + 1;
            else if (x < d.textX) colonColumns.push_back(x);
            else firstTextInk = std::min(firstTextInk, x);
        }
        EXPECT_GT(nameInkRight, 12) << k.name << ": the name is drawn";
        // The two spaces leave no ink, so the colon's two columns must be the only ones. For
        // "pl02" its cell is at 42 and the columns are 44 and 45.
        EXPECT_EQ(colonColumns, (std::vector<int32_t>{colonCell + 2, colonCell + 3})) << k.name << ": only the colon";
        EXPECT_EQ(firstTextInk, d.textX) << k.name << ": the text's 'A' starts on its cell";
    }
}

}  // namespace
