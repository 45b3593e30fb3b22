/*
 * Runs the whole client inside a test against loopback login and game servers that a thread of the
 * harness serves, and drives it as a player would. Input goes in as SDL events or, through X, by
 * xdotool; each Frame runs one pass of the main loop and moves the client's tick count on by
 * kFrameMs. Await keeps running frames until a condition holds, and the clicking helpers build on
 * it: they project a world position to a pixel, click there and wait for the effect. Payloads are
 * logged in both directions for tests to look up by type.
 */
#include "support/GameHarness.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/Globals.h"
#include "app/WinMain.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"
#include "platform/Files.h"
#include "platform/FrameTime.h"
#include "platform/Input.h"
#include "platform/Net.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/ChildProcess.h"
#include "world/CDropItem.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"
#include "world/TilePlacement.h"

namespace {

constexpr uint8_t kOverWindow = 2;   // the cursor's mark of a mouse pass that met a window

// The game side's own clock, as it reads it when nothing holds it.
uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the value wraps about every 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

GameHarness::GameHarness(const std::string& gameScript) {
    platform::window::ResetForTests();
    platform::input::ResetForTests();
    ResetGameStateForTests();
    ResetKeepAliveForTests();
    // The client's tick count stands still between frames, so limits in game time count frames and
    // do not depend on how fast the machine is.
    platform::sys::SetTickCountHook([this] { return now; });
    if (!PutSampleData(folder.Path())) ADD_FAILURE() << "no sample game folder";
    platform::registry::SetFilePath(folder.HostPath("registry"));
    platform::settings::Load(folder.HostPath("client.ini"));

    login.Listen(0);
    game.Listen(0);
    game.SetLog([this](const std::string& line) {
        // rfind from position 0 can match only at the start of the line, which makes it a prefix
        // test. The hex after the prefix becomes a payload again; a line that does not parse is
        // dropped.
        static const std::string kReceived = "received ";
        if (line.rfind(kReceived, 0) != 0) return;
        bool ok = false;
        std::vector<uint8_t> payload = LoopbackServer::ParseHex(line.substr(kReceived.size()), &ok);
        std::lock_guard<std::mutex> hold(m_logLock);
        if (ok) m_gameFrames.push_back(std::move(payload));
    });
    account = std::make_unique<LoginResponder>(folder.HostPath(LoginResponder::kAccountFile), game.Port());
    account->Load();
    gameSide = std::make_unique<GameResponder>(*account);
    gameSide->SetScript(gameScript);
    gameSide->SetClock([this] {
        // 0 means the game side's clock runs; any other value is the time it is held at.
        const uint32_t still = m_stillGameSide.load();
        return still ? still : SteadyMilliseconds();
    });
    game.SetKeepAlive(10000);
    // Started once the servers, the account and the game side are set up, because the thread works
    // with all of them from its first moment.
    m_serverSide = std::thread([this] { account->Serve(login, game, m_stop, gameSide.get()); });

    // The client starts as the entry function starts it, the login side's place as its launch
    // fields (the way back from the world reconnects there); every frame is kept as it goes out,
    // then sent as the connection sends it.
    const LaunchFields launch{"127.0.0.1", login.Port(), 0};
    const bool started = StartClient(launch, 1, [this] {
        NetClient.SetOutgoingSink([this](const uint8_t* frame, size_t length) {
            // Two bytes of start mark and two of length lead the frame and two of end mark close
            // it, so a frame of 10 bytes leaves the 4 bytes of payload that SentFrames searches.
            m_sentFrames.emplace_back(frame + 4, frame + length - 2);
            if (NetClient.IsConnected()) platform::net::Send(NetClient.SocketHandle(), frame, length);
        });
    });
    if (!started) ADD_FAILURE() << "the client did not start" << (boxes.Shown().empty() ? "" : ": " + boxes.Shown().back());
}

GameHarness::~GameHarness() {
    // The thread is stopped and joined first: it uses the servers, the responders and the log that
    // this object owns.
    m_stop = true;
    if (m_serverSide.joinable()) m_serverSide.join();
    NetClient.Close();
    // The sink captures this, as do the tick and counter hooks taken off below; left in place,
    // they would point at a harness that is gone.
    NetClient.SetOutgoingSink({});
    ShutdownGame();
    ResetGameStateForTests();
    platform::settings::Clear();
    platform::registry::SetFilePath("");
    platform::input::ResetForTests();
    platform::window::ResetForTests();
    MainWindow = nullptr;
    platform::sys::SetTickCountHook({});
    platform::sys::SetPerformanceCounterHook({}, {});
    // A box in play stops the player until OK is pressed: a fault unless the test asked for it.
    for (const std::string& box : boxes.Unexpected()) ADD_FAILURE() << "a message box the test did not expect: " << box;
}

// The floor of 1 keeps a clock reading of 0 from being taken for a running clock.
void GameHarness::StillGameSide(bool still) { m_stillGameSide = still ? std::max<uint32_t>(1, SteadyMilliseconds()) : 0; }

void GameHarness::AdvanceStillGameSide(uint32_t ms) {
    // Does nothing while the clock runs. Held at 5000, an advance of 250 makes it read 5250 until
    // the next one.
    if (const uint32_t still = m_stillGameSide.load()) m_stillGameSide = still + ms;
}

void GameHarness::HoldFrameClock(double seconds) {
    m_clockHeld = true;
    // The hook reports a billion ticks a second, so a tick is a nanosecond: 0.25 s gives a step of
    // 250000000. From here on the counter moves only in HeldFrame; a plain Frame, such as those in
    // PressKey and ClickAt, sees no time pass on it.
    m_heldStep = int64_t(seconds * 1e9);
    m_heldTicks = platform::sys::QueryPerformanceCounter();
    platform::sys::SetPerformanceCounterHook([](int64_t* perSecond) { *perSecond = 1000000000; return true; },
                                             [this] { return m_heldTicks; });
}

void GameHarness::HeldFrame() {
    // Moved before the pass, so that this very frame sees the step as elapsed time.
    m_heldTicks += m_heldStep;
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void GameHarness::Frame() {
    if (!RunMainLoopPass(m_pacer)) quitPosted = true;   // the main loop would end here
    // The tick count moves on after the pass, so everything within one frame reads the same time.
    now += kFrameMs;
}

testing::AssertionResult GameHarness::Await(const std::string& what, const std::function<bool()>& done) {
    // 0 sets no limit in game time; only kDeadline of real time ends the wait.
    return AwaitWithin(what, 0, done);
}

testing::AssertionResult GameHarness::AwaitWithin(const std::string& what, uint32_t gameMs,
                                                  const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    const uint32_t from = now;
    long frames = 0;
    // The condition is asked before either limit, so one that is already true runs no frame, and
    // one that comes true on the last frame still counts.
    while (!done()) {
        if (gameMs && now - from >= gameMs)
            return testing::AssertionFailure() << what << " did not come within " << gameMs << " ms of game time";
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited > kDeadline)
            return testing::AssertionFailure()
                   << "waited " << std::chrono::duration_cast<std::chrono::seconds>(waited).count() << " s ("
                   << frames << " frames) for " << what;
        // With the counter held, only HeldFrame moves time; plain frames would leave anything
        // timed by it waiting until the deadline.
        if (m_clockHeld) {
            HeldFrame();
        } else {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));   // the servers' thread gets its turn
        }
        ++frames;
    }
    return testing::AssertionSuccess();
}

void GameHarness::HoldKey(int sdlScancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_Scancode(sdlScancode);
    // The event waits in SDL's queue until a later frame reads it, and the key stays down until
    // the matching release is pushed.
    SDL_PushEvent(&e);
}

void GameHarness::PressKey(int sdlScancode) {
    HoldKey(sdlScancode, true);
    // Press and release fall into separate frames, so a pass that samples the key state finds the
    // key down.
    Frame();
    HoldKey(sdlScancode, false);
    Frame();
}

void GameHarness::TypeChatLine(const std::string& utf8) {
    // This Return opens the line; AnswerInChatLine takes a line that is already open, fills it and
    // sends it with a Return of its own.
    PressKey(SDL_SCANCODE_RETURN);
    AnswerInChatLine(utf8);
}

void GameHarness::AnswerInChatLine(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL's text field holds 32 bytes, so at most 31 are taken; the zeroed event supplies the
    // terminator.
    std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
    platform::input::HandleSdlEvent(e);   // as the pump hands it over
    Frame();
    PressKey(SDL_SCANCODE_RETURN);
}

// As a player does: the Left key turns the carousel until the slot stands in front, then Enter
// presses the focused button, which the select window starts on Start.
void GameHarness::StartSlot(int slot) {
    // Asks CurrentScene afresh at each use, because a frame may replace the scene; the cast gives
    // null for any other kind.
    auto select = [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()); };
    if (!select() || slot < 0 || slot > 2) return;
    // SelectedSlot is read again only after the carousel has come to rest. If the scene goes away
    // during a turn, the wait ends at once and so does the loop.
    for (int turn = 0; turn < 3 && select() && SelectedSlot != slot; ++turn) {
        PressKey(SDL_SCANCODE_LEFT);
        EXPECT_TRUE(Await("the carousel at rest after a turn", [&] {
            return !select() || (select()->carouselSteps == 0 && select()->selectWindow.sliding == 0);
        }));
    }
    if (select()) PressKey(SDL_SCANCODE_RETURN);
}

std::string GameHarness::GameScript(const char* name) {
    // A script that cannot be opened gives an empty string.
    std::ifstream in(std::string(ORVEN_SOURCE_DIR) + "/scripts/game/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

testing::AssertionResult GameHarness::EnterWorld(int slot) {
    auto select = [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()); };
    // A slot whose number is still 0 counts as not listed yet, and pressing Start before that
    // would be too early.
    auto listed = Await("the select scene with the login side's list",
                        [&] { return select() && select()->slots[size_t(slot)].slotNumber != 0; });
    if (!listed) return listed;
    StartSlot(slot);
    return Await("the game scene placed by the game side", [] { return GameScene && GameScene->ready == 1; });
}

std::vector<std::vector<uint8_t>> GameHarness::GameFrames(uint16_t type) const {
    // The servers' thread may be adding a payload at this moment, so the lock is kept for the
    // whole search.
    std::lock_guard<std::mutex> hold(m_logLock);
    // A payload's type is its first two bytes, low byte first: 0x34 0x12 matches type 0x1234.
    // Payloads too short to hold a type are passed over.
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : m_gameFrames)
        if (p.size() >= 2 && uint16_t(p[0] | (p[1] << 8)) == type) out.push_back(p);
    return out;
}

std::vector<std::vector<uint8_t>> GameHarness::SentFrames(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : m_sentFrames)
        if (p.size() >= 2 && uint16_t(p[0] | (p[1] << 8)) == type) out.push_back(p);
    return out;
}

// Gives a copy, so the caller can go through it while the servers' thread goes on adding payloads.
std::vector<std::vector<uint8_t>> GameHarness::AllGameFrames() const {
    std::lock_guard<std::mutex> hold(m_logLock);
    return m_gameFrames;
}

void GameHarness::OnXWindow(int x, int y, const std::string& button) {
    // xdotool places the pointer in the window's pixels; the picture may be scaled into a larger window
    int windowX = 0, windowY = 0;
    platform::window::PictureToWindow(x, y, windowX, windowY);
    // In xdotool's command chain, %1 stands for the first window the search found, so the position
    // counts from that window's corner.
    std::vector<std::string> command{"xdotool", "search", "--sync", "--onlyvisible", "--name", "Orven Client",
                                     "mousemove", "--window", "%1", std::to_string(windowX), std::to_string(windowY)};
    // button is xdotool's own command, "mousedown" or "mouseup", and 1 is the left button; an
    // empty one only moves the pointer.
    if (!button.empty()) command.insert(command.end(), {button, "1"});
    RunToEnd(command);
    // xdotool is done once the server has the events; the window reads them a moment later.
    auto arrived = [&] {
        const platform::input::Point at = platform::input::CursorPos();
        const bool held = platform::input::ButtonHeld(platform::input::kLeftButton);
        // A pixel of slack each way takes up the rounding between picture and window pixels.
        return std::abs(at.x - x) <= 1 && std::abs(at.y - y) <= 1 &&
               (button == "mousedown" ? held : button == "mouseup" ? !held : true);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!arrived() && std::chrono::steady_clock::now() < deadline) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void GameHarness::PointAt(int x, int y) {
    if (m_throughX) return OnXWindow(x, y, "");
    // On this path the pointer moves only when the next frame reads the event; the path through X
    // has already waited for it.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void GameHarness::ClickAt(int x, int y) { DragAt(x, y, x, y); }

void GameHarness::DragAt(int fromX, int fromY, int toX, int toY) {
    if (m_throughX) {   // each step waits until the client has read it, so nothing more is needed
        OnXWindow(fromX, fromY, "mousedown");
        // A click starts and ends at the same place, so it needs no move in between.
        if (toX != fromX || toY != fromY) OnXWindow(toX, toY, "");
        OnXWindow(toX, toY, "mouseup");
        Frame();
        return;
    }
    PushButton(SDL_BUTTON_LEFT, fromX, fromY, toX, toY);
}

void GameHarness::RightClickAt(int x, int y) { PushButton(SDL_BUTTON_RIGHT, x, y, x, y); }

void GameHarness::PushButton(uint8_t button, int fromX, int fromY, int toX, int toY) {
    // The move and the press share the first frame, a drag's move gets one of its own and the
    // release gets the last. Without X, a click therefore takes two frames and a drag three.
    PointAt(fromX, fromY);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = fromX;
    e.button.y = fromY;
    SDL_PushEvent(&e);
    Frame();
    if (toX != fromX || toY != fromY) {
        PointAt(toX, toY);
        Frame();
    }
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    e.button.x = toX;
    e.button.y = toY;
    SDL_PushEvent(&e);
    Frame();
}

std::pair<int, int> GameHarness::OnScreen(const Vector3& render) {
    // Aims 60 units above the render position, so the pixel lies on the figure rather than on the
    // ground at its feet.
    const ScreenPoint p = ProjectToScreen(render.x, render.y + 60.0f, render.z);
    return {int(p.x), int(p.y)};
}

testing::AssertionResult GameHarness::TurnToView(const std::function<std::vector<Vector3>()>& points) {
    PointAt(320, 200);
    m_clockHeld ? HeldFrame() : Frame();
    auto inView = [&] {
        // The points are asked for on every call, because what they follow may move. An empty list
        // counts as in view, which ends the turn when the monster ClickMonster is after dies
        // meanwhile.
        for (const Vector3& p : points()) {
            const auto [x, y] = OnScreen(p);
            // The margin keeps targets well inside the picture: a point at 90,200 keeps the camera
            // turning, one at 110,200 does not.
            if (x < 100 || x > 540 || y < 60 || y > 360) return false;
        }
        return true;
    };
    if (inView()) return testing::AssertionSuccess();
    HoldKey(SDL_SCANCODE_LEFT, true);
    testing::AssertionResult turned = Await("the camera to turn them into view", inView);
    // Released even when the wait failed, or the camera would go on turning in the steps that
    // follow; the frame after it delivers the release.
    HoldKey(SDL_SCANCODE_LEFT, false);
    m_clockHeld ? HeldFrame() : Frame();
    return turned;
}

testing::AssertionResult GameHarness::ClickMonster(uint16_t id) {
    // Looked up by id each time, since any frame may take the monster out of the scene and leave a
    // kept pointer dangling.
    auto monster = [id] { return GameScene ? GameScene->objects.FindMonster(id) : nullptr; };
    auto dead = [&] { return !monster() || monster()->action == kMonsterDead; };
    auto shown = [&] { return dead() ? std::vector<Vector3>{} : std::vector<Vector3>{monster()->RenderPosition()}; };
    const std::string name = "monster " + std::to_string(id);
    // Each look ends in a single click or in a camera turn and another try. A monster that is dead
    // or gone counts as success, so a caller that needs to know has to check for itself.
    for (int look = 0; look < 5; ++look) {
        // The pointer follows it until the scene picks it under the pointer. Off the picture (where
        // the pointer is held to its edge, and the pick is the edge's) or under a window no click
        // reaches it: a player turns the camera to it first.
        std::pair<int, int> pointed{-1, -1};
        bool hidden = false;
        auto picked = [&] {
            if (dead()) return true;
            const auto [x, y] = OnScreen(monster()->RenderPosition());
            // Tells whether the pointer still is where the monster now stands. Pointed at 300,200,
            // a monster at 303,198 counts as there; at 306,198 the pointer is sent after it. The
            // pick is believed only while this holds, since an earlier one may belong to something
            // else.
            const bool there = std::abs(x - pointed.first) <= 4 && std::abs(y - pointed.second) <= 4;
            if (x < 1 || x > 638 || y < 0 || y >= 480 || (there && GameScene->cursor.overWindow == kOverWindow))
                return hidden = true;
            if (there && LocalPlayer->pickedKind == 3) return true;
            PointAt(x, y);
            pointed = {x, y};
            return false;
        };
        if (auto a = Await("the pointer to pick " + name, picked); !a) return a;
        if (dead()) return testing::AssertionSuccess();
        if (!hidden) {
            // Clicks where the pick was made, not at a fresh projection that the scene has not
            // picked yet.
            ClickAt(pointed.first, pointed.second);
            return testing::AssertionSuccess();
        }
        if (auto a = TurnToView(shown); !a) return a;
    }
    return testing::AssertionFailure() << name << " stays where no click reaches it";
}

testing::AssertionResult GameHarness::ClickMonsterToDeath(uint16_t id) {
    auto monster = [id] { return GameScene ? GameScene->objects.FindMonster(id) : nullptr; };
    auto dead = [&] { return !monster() || monster()->action == kMonsterDead; };
    const std::string name = "monster " + std::to_string(id);
    for (int click = 0; click < 40 && !dead(); ++click) {
        if (auto a = ClickMonster(id); !a) return a;
        // The next click waits until the player has let go of this target and stands again, so
        // that clicks do not pile up on a fight still going on.
        auto over = [&] { return dead() || (LocalPlayer->targetId != id && LocalPlayer->action == 1); };
        if (auto a = Await(name + " dead, or the player standing without it as the target", over); !a) return a;
    }
    if (dead()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << name << " still stands after forty clicks";
}

testing::AssertionResult GameHarness::ClickOntoTile(const Vector3& tile) {
    // Being on the tile is not enough: a player in the middle of a step or with waypoints left
    // would walk on.
    auto on = [&] { return LocalPlayer && SameTile(LocalPlayer->tilePos, tile) && Standing(*LocalPlayer); };
    const std::string name = "tile " + std::to_string(int(tile.x)) + "," + std::to_string(int(tile.z));
    // A wait that runs out within the loop is no failure, it only leads to the next click; the
    // check after the loop decides.
    for (int click = 0; click < 5 && !on(); ++click) {
        // Worked out anew for each click, because the camera follows the player and the tile moves
        // across the picture.
        const auto [x, y] = PixelOnTile(tile.x, tile.z);
        if (x < 0) return testing::AssertionFailure() << "no pixel of " << name << " shows";
        ClickAt(x, y);
        // The walk is the client's own: a click that has not brought the player there in five
        // seconds of game time went elsewhere (the camera may still have been following a step).
        AwaitWithin("the player standing on " + name, kClickEffectMs, on);
    }
    if (on()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "five clicks on " << name << " left the player on "
                                       << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z;
}

testing::AssertionResult GameHarness::ClickToPickUp(uint16_t groundId, const Vector3& tile) {
    // Also true when the game scene itself has ended, so the loop and the last wait do not hang on
    // a scene that is gone.
    auto gone = [groundId] { return !GameScene || !GameScene->groundItems.FindById(groundId); };
    const std::string what = "ground item " + std::to_string(groundId) + " taken away by the game side";
    // A click that has not had it taken in kClickEffectMs of game time is followed by another (a
    // second request for what is already gone is answered with nothing); the last wait is for the
    // game side, however long its thread is held back.
    for (int click = 0; click < 5 && !gone(); ++click) {
        const auto [x, y] = PixelOnTile(tile.x, tile.z);
        if (x < 0) return testing::AssertionFailure() << "no pixel of the tile under the player shows";
        ClickAt(x, y);
        AwaitWithin(what, kClickEffectMs, gone);
    }
    return Await(what, gone);
}

bool GameHarness::Standing(const CCharacter& c) {
    constexpr uint32_t kStepping = 2;   // the action of a tile step
    // Between two steps of a path the action alone may look like standing; waypoints still left
    // show that another step follows.
    return c.action != kStepping && !c.waypoints;
}

std::pair<int, int> GameHarness::TileTwoOff(const Vector3& tile) {
    if (!GameScene || !LocalPlayer) return {-1, -1};
    CGameScene& scene = *GameScene;
    // Open means free to walk on with no ground item and no NPC there, so that a click on the tile
    // has nothing but the ground to act on.
    auto open = [&](int x, int z) {
        const Vector3 t{float(x), 0, float(z)};
        return scene.grid.IsWalkableAndFree(x, z) && !scene.groundItems.FindAt(t) && !scene.objects.FindNpcAt(t);
    };
    const int tx = int(tile.x), tz = int(tile.z);
    const int px = int(LocalPlayer->tilePos.x), pz = int(LocalPlayer->tilePos.z);
    std::pair<int, int> best{-1, -1};
    // Starts above any distance on the map. The strict comparison below keeps the first of several
    // equally near tiles, and with no open one the result stays -1,-1.
    int nearest = 1 << 30;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            // The eight directions each name a tile two off and the one between, and both have to
            // be open. From tile 10,10 with dx 1 and dz 0 these are 12,10 and 11,10.
            const int x = tx + 2 * dx, z = tz + 2 * dz, away = std::abs(x - px) + std::abs(z - pz);
            if ((dx || dz) && away < nearest && open(x, z) && open(tx + dx, tz + dz)) {
                nearest = away;
                best = {x, z};
            }
        }
    return best;
}

uint64_t GameHarness::CountInBag(const CharacterRecord& r, uint16_t itemId) {
    uint64_t n = 0;
    // Adds up the stacks in all bag slots, not the slots themselves: stacks of 3 and 5 give 8.
    for (const ItemSlot& s : r.bag) n += s.itemId == itemId ? s.count : 0;
    return n;
}

std::vector<uint16_t> GameHarness::Screen() const {
    std::vector<uint16_t> out(640 * 480);
    int pitch = 0;
    const uint8_t* p = BackBuffer->Lock(&pitch);
    // A failed lock gives a picture of zeros in full size, so callers can index it all the same.
    if (!p) return out;
    // Copied row by row, because a surface row may be longer than the 1280 bytes of its 640
    // pixels.
    for (int y = 0; y < 480; ++y) std::memcpy(&out[size_t(y) * 640], p + y * pitch, 640 * 2);
    BackBuffer->Unlock();
    return out;
}

std::vector<uint16_t> GameHarness::Redrawn() const {
    if (!GameScene) return {};
    // Kept and put back, so that the extra drawing leaves no trace in the next frame's timing. No
    // main loop pass runs here: the tick count and the network stand still.
    const float seconds = FrameSeconds;
    FrameSeconds = 0;   // the effects take no step, the cursor's animation none
    GameScene->Draw();
    FrameSeconds = seconds;
    return Screen();
}

std::pair<int, int> GameHarness::PixelOnTile(float tileX, float tileZ,
                                             const std::function<bool(const Vector3& picked)>& accept) {
    if (!GameScene) return {-1, -1};
    CGameScene& scene = *GameScene;
    // Tries 25 points spread over the tile, at 0.1, 0.3, 0.5, 0.7 and 0.9 of each side. A tile is
    // 400 units wide, so the middle of tile 12 lies at 5000.
    for (float fz = 0.9f; fz > 0.05f; fz -= 0.2f)
        for (float fx = 0.1f; fx < 0.95f; fx += 0.2f) {
            const Vector3 at = RenderPositionOf(Vector3{(tileX + fx) * 400.0f, 0.0f, (tileZ + fz) * 400.0f});
            const ScreenPoint p = ProjectToScreen(at.x, 0.0f, at.z);
            const int x = int(p.x), y = int(p.y);
            if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
            Vector3 picked, cell;
            // The pixel is taken back to the map as a click would be, since cutting to whole
            // pixels can move it onto a neighbouring tile. Only a pixel that returns to the same
            // cell is given out, and accept may turn it down for reasons of the caller's own.
            scene.map.UnprojectScreenPoint(&picked, x, y);
            scene.map.ViewToGridCell(&cell, picked.x, picked.y, picked.z);
            if (cell.x == tileX && cell.z == tileZ && (!accept || accept(picked))) return {x, y};
        }
    return {-1, -1};
}
