#include "support/GameHarness.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstring>

#include "app/Globals.h"
#include "app/WinMain.h"
#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "tools/lib/SampleData.h"
#include "world/CMyCharacter.h"

GameHarness::GameHarness() {
    window::ResetForTests();
    input::ResetForTests();
    ResetGameStateForTests();
    ResetKeepAliveForTests();
    sys::SetTickCountHook([this] { return now; });
    WriteSampleData(folder.Path());
    registry::SetFilePath(folder.HostPath("registry"));
    settings::Load(folder.HostPath("client.ini"));

    login.Listen(0);
    game.Listen(0);
    game.SetLog([this](const std::string& line) {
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
    game.SetKeepAlive(10000);
    m_serverSide = std::thread([this] { account->Serve(login, game, m_stop, gameSide.get()); });

    MainWindow = CreateMainWindow(640, 480);
    InitGame(MainWindow);
    NetClient.Connect(MainWindow, "127.0.0.1", login.Port());
    SetGameState(kStateLogo);
}

GameHarness::~GameHarness() {
    m_stop = true;
    if (m_serverSide.joinable()) m_serverSide.join();
    NetClient.Close();
    ShutdownGame();
    ResetGameStateForTests();
    settings::Clear();
    registry::SetFilePath("");
    input::ResetForTests();
    window::ResetForTests();
    MainWindow = nullptr;
    sys::SetTickCountHook({});
}

void GameHarness::Frame() {
    window::Message m;
    while (window::PeekMessage(m)) window::DispatchMessage(m);
    if (CurrentScene) CurrentScene->ProcessPackets();
    UpdateFrame();
    DrawFrame();
    if (CurrentGameState == kStateWorld) SendKeepAliveIfDue();
    now += kFrameMs;
}

bool GameHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
        // The servers answer from their own thread: give them a moment between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

void GameHarness::HoldKey(int sdlScancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_Scancode(sdlScancode);
    SDL_PushEvent(&e);
}

void GameHarness::StartSlot(int slot) {
    auto* select = dynamic_cast<CSelectScene*>(CurrentScene.get());
    if (!select || slot < 0 || slot > 2) return;
    const CharacterSlot& s = select->slots[size_t(slot)];
    LocalPlayer->LoadAppearance(&s.record);
    LocalPlayer->mapNumber = uint8_t(s.map);
    LocalPlayer->gameServerAddress = s.serverAddress;
    LocalPlayer->gameServerPort = s.port;
    LocalPlayer->combatMode = 0;
    LocalPlayer->SetMotion(1);
    LocalPlayer->pkMode = 0;
    SetGameState(kStateWorld);
}

std::vector<std::vector<uint8_t>> GameHarness::GameFrames(uint16_t type) const {
    std::lock_guard<std::mutex> hold(m_logLock);
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : m_gameFrames)
        if (p.size() >= 2 && uint16_t(p[0] | (p[1] << 8)) == type) out.push_back(p);
    return out;
}

std::vector<uint16_t> GameHarness::Screen() const {
    std::vector<uint16_t> out(640 * 480);
    int pitch = 0;
    const uint8_t* p = BackBuffer->Lock(&pitch);
    if (!p) return out;
    for (int y = 0; y < 480; ++y) std::memcpy(&out[size_t(y) * 640], p + y * pitch, 640 * 2);
    BackBuffer->Unlock();
    return out;
}
