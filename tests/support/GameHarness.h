#pragma once
// The whole client in one process for end-to-end tests: the sample game folder, the client started
// by the entry function's own start-up, the loopback login and game sides served on 127.0.0.1 from a
// thread, and a frame that is one pass of the client's own main loop. Input is synthetic, given per
// frame.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "gfx/Vector3.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/loopback/GameResponder.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/loopback/LoopbackServer.h"
#include "world/CharacterRecord.h"

class CCharacter;

class GameHarness {
public:
    static constexpr uint32_t kFrameMs = 33;   // the tick count moves by this much a frame

    // Writes the sample folder, starts both loopback sides, then the client as the entry function
    // starts it on launch fields naming the login side: its window shown, the connection, InitGame,
    // the logo scene. The game side runs `gameScript` once the player is placed.
    explicit GameHarness(const std::string& gameScript = "");
    // Frames until the select scene holds the account's list, then starts the slot and frames until
    // the game scene is placed; a failure says which did not come.
    testing::AssertionResult EnterWorld(int slot);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // One pass of the client's main loop: the window messages up to one socket read (keys included),
    // the scene's packets, the update and the draw, the keep-alive, a finished voice recycled; the
    // tick count moves by kFrameMs. A packet that needs more than one read takes more than one frame.
    void Frame();
    // Frames until done() holds (of the held clock once it is held); past kDeadline of wall time the
    // wait fails, saying what it awaited. The game side answers from its own thread, which a loaded
    // machine holds back for as long as it likes: no count of frames tells when an answer is late.
    testing::AssertionResult Await(const std::string& what, const std::function<bool()>& done);
    static constexpr std::chrono::seconds kDeadline{120};
    // The same, failing also once `gameMs` of the client's own tick count have passed: for what the
    // client does by itself, which takes game time whatever the machine's load.
    testing::AssertionResult AwaitWithin(const std::string& what, uint32_t gameMs, const std::function<bool()>& done);
    static constexpr uint32_t kClickEffectMs = 5000;   // game time a click's walk or request takes at most
    // From now on the frame clock moves by exactly `seconds` a frame of the held clock, however fast
    // this machine draws (the frames of Frame() take the loop's own 1/30 s).
    void HoldFrameClock(double seconds = 1.0 / 30);
    // From now on nothing in the game side's world moves by itself (its monsters, the npc and the
    // other player stay where they stand), or, with false, all goes on again.
    void StillGameSide(bool still = true);
    // The still game side's clock moves on by `ms` at once: what falls due by then happens, once.
    void AdvanceStillGameSide(uint32_t ms);
    // A frame of the held clock, after which the game side's thread has a moment to answer.
    void HeldFrame();
    // Holds a key (an SDL scancode) down from the next frame on, or lets it go.
    void HoldKey(int sdlScancode, bool down);
    // A key pressed for one frame and let go in the next.
    void PressKey(int sdlScancode);
    // Enter opens the chat line, the text arrives as the input method commits it, Enter sends it.
    void TypeChatLine(const std::string& utf8);
    // The answer to a question the chat line already asks: the text committed, then Enter.
    void AnswerInChatLine(const std::string& utf8);
    // A script of scripts/game/ as the game side runs it.
    static std::string GameScript(const char* name);
    // Turns the select scene's carousel to the slot and presses its start button.
    void StartSlot(int slot);

    // The frames the game side received, by type, as the server logged them.
    std::vector<std::vector<uint8_t>> GameFrames(uint16_t type) const;
    std::vector<std::vector<uint8_t>> AllGameFrames() const;
    // The payloads the client sent, by type, as it sent them: known at once, while the game side
    // logs what it received from its own thread.
    std::vector<std::vector<uint8_t>> SentFrames(uint16_t type) const;
    // Moves the pointer to a screen point, or presses (and in the next frame releases) the left
    // button there, as the window's events bring them.
    void PointAt(int x, int y);
    // From now on PointAt, ClickAt and DragAt move and press the pointer through the X server the
    // client's window runs on (xdotool), as a player's mouse does.
    void PointThroughX() { m_throughX = true; }
    void ClickAt(int x, int y);
    // Presses the left button at one point, moves the pointer with it held and lets it go at another.
    void DragAt(int fromX, int fromY, int toX, int toY);
    // Presses and lets go of the right button at a point, as the window's events bring them.
    void RightClickAt(int x, int y);
    // Where a world object stands on the screen, a little above its feet.
    static std::pair<int, int> OnScreen(const Vector3& render);
    // Turns the camera with the Left key, as a player does, until every point shows well inside the
    // world's part of the screen. The pointer first leaves the screen's edge, which turns it by itself.
    testing::AssertionResult TurnToView(const std::function<std::vector<Vector3>()>& points);
    // Rests the pointer on a monster until the scene picks it there, then clicks it (the camera turned
    // to it first when it stands off the picture or under a window, where no click reaches); nothing
    // for a monster dead or gone.
    testing::AssertionResult ClickMonster(uint16_t id);
    // Clicks on a monster until it lies dead or is gone; a click that ends with the player standing
    // and the monster alive is followed by another. The clicks of a player in combat mode walk up to
    // it and attack.
    testing::AssertionResult ClickMonsterToDeath(uint16_t id);
    // Clicks on a tile until the local player stands still on it, again when a click has not brought
    // the player there within kClickEffectMs of game time.
    testing::AssertionResult ClickOntoTile(const Vector3& tile);
    // Clicks on the tile the player stands on until the game side has taken the ground item away, a
    // new click each kClickEffectMs of game time, then the wait for it in wall time.
    testing::AssertionResult ClickToPickUp(uint16_t groundId, const Vector3& tile);
    // Whether a character stands still: neither stepping nor with steps still to go.
    static bool Standing(const CCharacter& c);
    // The tile two off `tile`, nearest the player, that is open with the tile between (walkable and
    // free, nothing lying and no npc standing on either); (-1, -1) when there is none.
    static std::pair<int, int> TileTwoOff(const Vector3& tile);
    // How many of an item the record's bag holds, over all its slots.
    static uint64_t CountInBag(const CharacterRecord& r, uint16_t itemId);
    // The back buffer's pixels, row by row.
    std::vector<uint16_t> Screen() const;
    // The game scene drawn once more as the last frame left it, with no clock moving, and its pixels:
    // what a test changed since that frame shows, and nothing else does.
    std::vector<uint16_t> Redrawn() const;
    // A screen pixel whose picked ground point lies on the world tile, not on a body standing in
    // front of it, and that `accept` (when given) takes; (-1, -1) when none shows.
    static std::pair<int, int> PixelOnTile(float tileX, float tileZ,
                                           const std::function<bool(const Vector3& picked)>& accept = {});

    ScratchDir folder;
    // Every box the client shows; one the test did not declare with boxes.Expect fails it at the end.
    MessageBoxes boxes;
    LoopbackServer login, game;
    std::unique_ptr<LoginResponder> account;
    std::unique_ptr<GameResponder> gameSide;
    uint32_t now = 1000;
    bool quitPosted = false;   // a pass met the quit message (and drew no frame)

private:
    // Moves the pointer through the X server to a picture point, then presses or lets go of the left
    // button there (`button` "mousedown" or "mouseup", or "" for neither); frames until the client
    // has taken what the server brings.
    void OnXWindow(int x, int y, const std::string& button);
    // The button pressed at one point and let go at another, as the window's events bring them.
    void PushButton(uint8_t button, int fromX, int fromY, int toX, int toY);

    // The loop's pacer never sleeps here: time passes as the test moves its clocks, and a frame
    // of a clock not held takes only as long as this machine draws it.
    FramePacer m_pacer{[](uint32_t) {}};
    std::atomic<bool> m_stop{false};
    bool m_throughX = false;
    int64_t m_heldTicks = 0;
    int64_t m_heldStep = 0;   // nanoseconds a held frame
    bool m_clockHeld = false;
    // The game side's clock in milliseconds once it stands still, 0 while it runs; its thread reads it.
    std::atomic<uint32_t> m_stillGameSide{0};
    std::thread m_serverSide;
    mutable std::mutex m_logLock;
    std::vector<std::vector<uint8_t>> m_gameFrames;   // payloads the game side received
    std::vector<std::vector<uint8_t>> m_sentFrames;   // payloads the client sent
};
