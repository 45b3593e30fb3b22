// The sample folder's words where a player meets them, the whole client on a private X server: the
// select screen's panel and buttons, its quit question, delete check and empty-slot message, the
// creation window and its empty-name message, and a question in the world, each reached by clicks
// and keys sent through the server by xdotool. Where ORVEN_SCREENS names a folder, each screen is
// also saved there as a BMP to look at. Skipped where Xvfb or xdotool cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "platform/Window.h"
#include "scenes/CCharCreateMenu.h"
#include "scenes/CCharSelectMenu.h"
#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "support/LookedAtScreens.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkCencelInput.h"
#include "windows/base/MSGBoxOkCencelText.h"

namespace {

using Screen = std::vector<uint16_t>;

uint16_t At(const Screen& s, int x, int y) { return s[size_t(y) * 640 + size_t(x)]; }

// Pixels inside r that differ from the pixel at its top-left corner (after the inset): the ink of the
// words on a plain ground.
int Ink(const Screen& s, const Rect& r, int inset = 0) {
    const uint16_t ground = At(s, r.left + inset, r.top + inset);
    int n = 0;
    for (int y = r.top + inset; y < r.bottom - inset; ++y)
        for (int x = r.left + inset; x < r.right - inset; ++x) n += At(s, x, y) != ground;
    return n;
}

std::vector<uint16_t> Cut(const Screen& s, const Rect& r) {
    std::vector<uint16_t> p;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) p.push_back(At(s, x, y));
    return p;
}

void Save(const Screen& s, const std::string& name) { SaveForLooking(s, 640, 480, name); }

Rect Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, 0}; }

// The message image's place on the screen.
Rect MessageOf(const CMsgBoxBase& box) {
    return {box.messagePos.left, box.messagePos.top, box.messagePos.left + box.messageSrc.right - box.messageSrc.left,
            box.messagePos.top + box.messageSrc.bottom - box.messageSrc.top};
}

struct Shown {
    const char* name;
    Rect where;
    int inset;
};

// Each rectangle holds words; a failure names the screen and the piece.
void ExpectWords(const Screen& s, const char* screen, std::initializer_list<Shown> pieces) {
    for (const Shown& p : pieces) EXPECT_GT(Ink(s, p.where, p.inset), 12) << screen << ": " << p.name;
}

// A button under the pointer looks otherwise than at rest, its label still on it.
void ExpectHoverLook(GameHarness& h, const Rect& button, const char* name) {
    const std::vector<uint16_t> rest = Cut(h.Screen(), button);
    const Rect c = Centre(button);
    h.PointAt(c.left, c.top);
    ASSERT_TRUE(h.Await(std::string(name) + " hovered", [&] { return Cut(h.Screen(), button) != rest; }));
    EXPECT_GT(Ink(h.Screen(), button, 2), 8) << name << " hovered, with its label";
}

void ClickOn(GameHarness& h, const Rect& r) {
    const Rect c = Centre(r);
    h.ClickAt(c.left, c.top);
}

// A dialog the player has just opened: it comes up as `modal`, its message and its first `buttons`
// controls hold words (the screen saved as `name`), its first button looks otherwise under the
// pointer, and a click on control `closer` closes it.
void ExpectDialog(GameHarness& h, const std::string& name, uint8_t modal, const CMsgBoxBase& box, uint8_t buttons,
                  uint8_t closer) {
    ASSERT_TRUE(h.Await(name, [&] { return ModalKind == modal; }));
    h.PointAt(600, 20);
    h.Frame();
    const Screen s = h.Screen();
    Save(s, name);
    EXPECT_GT(Ink(s, MessageOf(box)), 12) << name << ": the message's words";
    for (uint8_t c = 0; c < buttons; ++c)
        EXPECT_GT(Ink(s, box.controls[c].rect, 2), 12) << name << ": button " << int(c) << " with its label";
    ExpectHoverLook(h, box.controls[0].rect, name.c_str());
    ClickOn(h, box.controls[closer].rect);
    ASSERT_TRUE(h.Await(name + " closed", [] { return ModalKind == kModalNone; }));
}

TEST(SampleWordsOnX, TheSelectScreenItsDialogsAndTheCreationWindowReadAsWords) {
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    {
        GameHarness h;
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        h.PointThroughX();
        auto select = [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()); };
        ASSERT_TRUE(h.Await("the select scene with the list and the panel at rest", [&] {
            return select() && select()->slots[size_t(SelectedSlot)].slotNumber != 0 && select()->carouselSteps == 0 &&
                   select()->selectWindow.sliding == 0 && select()->selectWindow.openId == 0xFE;
        }));
        CCharSelectMenu& w = select()->selectWindow;
        h.PointAt(600, 20);   // away from every control
        h.Frame();
        Screen s = h.Screen();
        Save(s, "select");
        // The panel's labels stand left of the values the window writes, at x 22 to 54.
        ExpectWords(s, "select panel", {{"name label", {22, 114, 54, 127}, 0}, {"level label", {22, 174, 54, 187}, 0},
                                        {"stat 1 label", {22, 245, 54, 258}, 0}, {"stat 5 label", {22, 305, 54, 318}, 0}});
        ExpectWords(s, "select buttons", {{"quit", w.controls[CCharSelectMenu::kQuit].rect, 2},
                                          {"create", w.controls[CCharSelectMenu::kCreate].rect, 2},
                                          {"delete", w.controls[CCharSelectMenu::kDelete].rect, 2}});
        ExpectHoverLook(h, w.controls[CCharSelectMenu::kQuit].rect, "quit");

        // The quit question, the delete check that asks for its word in a field between its words and
        // its buttons: each closed with Cancel.
        ClickOn(h, w.controls[CCharSelectMenu::kQuit].rect);
        ASSERT_NO_FATAL_FAILURE(ExpectDialog(h, "select-quit-question", kModalConfirm, w.confirmDialog, 2, 1));
        ClickOn(h, w.controls[CCharSelectMenu::kDelete].rect);
        ASSERT_NO_FATAL_FAILURE(ExpectDialog(h, "select-delete-check", kModalInput, w.deleteCheckBox, 2, 1));


        // On an empty slot, start says why it does not start.
        const int empty = select()->slots[2].slotNumber == 0 ? 2 : select()->slots[1].slotNumber == 0 ? 1 : -1;
        ASSERT_GE(empty, 0) << "the sample account keeps a slot free";
        while (SelectedSlot != empty) {
            ClickOn(h, w.controls[CCharSelectMenu::kTurnLeft].rect);
            ASSERT_TRUE(h.Await("the carousel to turn", [&] { return select()->carouselSteps == 0 && w.sliding == 0; }));
        }
        ClickOn(h, w.controls[CCharSelectMenu::kStart].rect);
        ASSERT_NO_FATAL_FAILURE(ExpectDialog(h, "select-empty-start", kModalText, w.messageDialog, 1, 0));

        // The creation window on the empty slot.
        ClickOn(h, w.controls[CCharSelectMenu::kCreate].rect);
        CCharCreateMenu& create = select()->createWindow;
        ASSERT_TRUE(h.Await("the creation window at rest", [&] { return SelectSubScreen == 1 && create.sliding == 0; }));
        h.PointAt(600, 20);
        h.Frame();
        s = h.Screen();
        Save(s, "create");
        ExpectWords(s, "creation window", {{"name label", {22, 124, 53, 137}, 0},
                                           {"name check", create.controls[CCharCreateMenu::kNameCheck].rect, 2},
                                           {"create", create.controls[CCharCreateMenu::kCreateButton].rect, 2},
                                           {"back", create.controls[CCharCreateMenu::kBack].rect, 2},
                                           {"stat 1 label", {197, 249, 225, 261}, 0}});
        // A name check with no name typed says what is missing.
        ClickOn(h, create.controls[CCharCreateMenu::kNameCheck].rect);
        ASSERT_NO_FATAL_FAILURE(ExpectDialog(h, "create-empty-name", kModalText, create.messageDialog, 1, 0));
        ClickOn(h, create.controls[CCharCreateMenu::kBack].rect);
        EXPECT_TRUE(h.Await("back on the select screen", [] { return SelectSubScreen == 0; }));
    }
    // SDL's video stays up: quitting it unloads X libraries that still hold the renderer's blocks,
    // which the leak check then reports. CTest runs every test in a process of its own.
}

TEST(SampleWordsOnX, EscapeInRestrictedModeAsksInWordsWithLabelledButtons) {
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    {
        GameHarness h;
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        h.gameSide->SetScript(GameHarness::GameScript("restricted.txt"));
        ASSERT_TRUE(h.EnterWorld(0));
        h.PointThroughX();
        ASSERT_TRUE(h.Await("0x746 arrives", [&] { return GameScene->flags.restrictedMode == 1; }));
        ASSERT_TRUE(RunToEnd({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Orven Client", "windowfocus",
                              "--sync", "%1", "key", "Escape"}));
        const MSGBoxOkCencelText& box = *GameScene->menus.msgBoxes->text;
        ASSERT_NO_FATAL_FAILURE(ExpectDialog(h, "world-question", kModalText, box, 2, 0));
        EXPECT_EQ(box.kind, 16);
        EXPECT_TRUE(h.Await("OK asks the server to leave the mode", [&] { return !h.GameFrames(0x747).empty(); }));
    }
}

}  // namespace
