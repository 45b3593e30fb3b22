#include "app/WinMain.h"

#include "app/FramePacer.h"
#include "scenes/GameState.h"
#include "app/Globals.h"
#include "app/LaunchArgs.h"
#include "input/CImeInput.h"
#include "input/CInputDevice.h"
#include "input/EditBox.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/ColorTables.h"
#include "gfx/CTexArchive.h"
#include "gfx/CNxdMesh.h"
#include "gfx/Textures.h"
#include "data/CResourceCache.h"
#include "data/ItemSlot.h"
#include "platform/Settings.h"
#include "sound/CSoundMgr.h"
#include "sound/SoundFileTable.h"
#include "windows/social/CChatWindow.h"
#include "world/CMyCharacter.h"

namespace {

constexpr const char* kClassName = "Orven Client";
constexpr uint32_t kDeleteRetryMs = 5000;   // a replaced file that stays locked is given up on
constexpr uint32_t kSoundCacheBytes = 10000000;

bool g_keepAliveStarted = false;
uint32_t g_lastKeepAlive = 0;

// Deletes `target` until it is gone or missing, for a bounded time.
void DeleteReplacedFile(const char* target) {
    uint32_t start = sys::GetTickCount();
    while (files::DeleteFile(target) == files::DeleteResult::kFailed) {
        if (sys::GetTickCount() - start >= kDeleteRetryMs) return;
        sys::Sleep(50);
    }
}

// A start-up step that failed: the box, then the end of the process.
[[noreturn]] void FailStartup(WindowHandle window, const char* text) {
    sys::MessageBox(window, text, "Error");
    sys::Exit(-1);
}

}  // namespace

bool ApplyPendingUpdates() {
    struct Pending { const char* pending; const char* target; bool relaunch; };
    const Pending kPending[] = {
        {"Patchel.bin", "Patchel.exe", false},
        {"Bordwen.bin", "Bordwen.exe", false},
        {"Orven.bin", "Orven.exe", true},
    };
    for (const Pending& p : kPending) {
        if (!files::CanOpenForRead(p.pending)) continue;
        DeleteReplacedFile(p.target);
        files::RenameFile(p.pending, p.target);
        if (!p.relaunch) continue;
        files::MakeExecutable(p.target);
        if (!sys::StartProcess("./Orven.exe", "."))
            sys::MessageBox(nullptr, "Orven.exe is not found.", "Error");
        return true;
    }
    return false;
}

int WinMain(const std::string& commandLine, int showCommand) {
    if (ApplyPendingUpdates()) return 0;

    LaunchCodecSettings codec = LoadLaunchCodecSettings();
    SetLaunchCodecTables(codec.forward);
    LaunchFields fields;
    if (!ParseLaunchCommandLine(commandLine, codec.offset, fields)) {
        sys::MessageBox(nullptr, "실행할 수 없습니다", "error");
        return 0;
    }

    sys::Sleep(1000);

    if (!StartClient(fields, showCommand)) return 0;
    RunMainLoop();
    ShutdownGame();
    return 0;
}

bool StartClient(const LaunchFields& fields, int showCommand, const std::function<void()>& beforeConnect) {
    LoginServerAddress = fields.address;
    LoginServerPort = fields.port;
    LoginTicket = fields.ticket;

    WindowHandle window = CreateMainWindow(640, 480);
    if (!window) {
        sys::MessageBox(nullptr, "Cannot create window.", "Error");
        return false;
    }
    window::ShowWindow(window, showCommand);
    MainWindow = window;

    if (beforeConnect) beforeConnect();
    if (!NetClient.Connect(MainWindow, LoginServerAddress.c_str(), LoginServerPort)) {
        sys::MessageBox(MainWindow,
                        "캐릭터의 정보를 불러오는데 실패했습니다.(매주 수요일 오전 08시부터 10시까지는 서버 점검 시간입니다.)",
                        "Error");
        return false;
    }

    InitGame(MainWindow);
    SetGameState(kStateLogo);
    return true;
}

WindowHandle CreateMainWindow(int width, int height) {
    if (!window::RegisterClass(kClassName, WndProc)) {
        sys::MessageBox(nullptr, "Cannot register window class.", "Error");
        window::PostQuitMessage(-1);
    }
    return window::CreateWindow(kClassName, kClassName, 0, 0, width, height);
}

intptr_t WndProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case window::WM_DESTROY:
    case window::WM_QUIT:
        window::PostQuitMessage(0);
        return 0;
    case window::WM_KEYDOWN:
    case window::WM_SYSKEYDOWN:
        // Alt combinations arrive as the plain key.
        if (CurrentScene) CurrentScene->OnKeyDown(wParam);
        break;
    case kSocketMessage:
        if ((lParam & 0xFFFF) == net::FD_READ) {
            NetClient.OnReadable();
        } else if ((lParam & 0xFFFF) == net::FD_CLOSE) {
            // Nothing reconnects: the player ends the client through the game's own quit.
            sys::MessageBox(MainWindow, "서버와의 연결이 끊어졌습니다.", "Error");
        }
        break;
    default:
        break;
    }
    return window::DefWindowProc(window, message, wParam, lParam);
}

void SendKeepAliveIfDue() {
    uint32_t now = sys::GetTickCount();
    if (!g_keepAliveStarted) {
        g_keepAliveStarted = true;
        g_lastKeepAlive = now;
    }
    if (now - g_lastKeepAlive < kKeepAliveIntervalMs) return;
    ByteWriter payload;
    payload.U16(kKeepAliveType);
    payload.U32(now);
    NetClient.Send(payload.Data().data(), payload.Size());
    g_lastKeepAlive = now;
}

void ResetKeepAliveForTests() {
    g_keepAliveStarted = false;
    g_lastKeepAlive = 0;
}

void RunMainLoop() {
    FramePacer pacer;
    while (RunMainLoopPass(pacer)) {
    }
}

bool RunMainLoopPass(FramePacer& pacer) {
    window::Message msg;
    while (window::PeekMessage(msg)) {
        if (msg.message == window::WM_QUIT) return false;
        window::DispatchMessage(msg);
        // One socket read, then a frame: a flood cannot hold the drawing off. What the read left
        // waits in the socket for the next frame.
        if (msg.message == kSocketMessage) break;
    }
    pacer.BeginFrame();
    EditBox_ProcessInput();
    if (CurrentScene) CurrentScene->ProcessPackets();
    UpdateFrame();
    DrawFrame();
    if (CurrentGameState == kStateWorld) SendKeepAliveIfDue();
    if (SoundMgr) SoundMgr->ReapVoices();
    return true;
}

void InitGame(WindowHandle window) {
    FirstEntryFlag = 1;
    // Full screen unless client.ini asks for a window (display.windowed = 1).
    GraphicsDevice = std::make_unique<CGameGraphicsDevice>();
    if (!GraphicsDevice->Init(settings::GetInt("display.windowed", 0) ? 1 : 0, window, 640, 480))
        FailStartup(window, "DX Init failed");

    InputDevice = std::make_unique<CInputDevice>();
    if (!InputDevice->Init(window)) FailStartup(window, "DInput Init failed");

    // Without sound the game goes on silent: every sound call tests SoundMgr first.
    SoundMgr = std::make_unique<CSoundMgr>();
    if (!SoundMgr->Init(window, kSoundCacheBytes, uint32_t(kSoundFileCount), SoundFileTable())) {
        sys::MessageBox(window, "Audio Init failed", "Error");
        SoundMgr.reset();
    }

    if (!ImeInput.Init(window)) FailStartup(window, "IME Init failed");

    if (!TableMgr.LoadAll()) FailStartup(window, "TABLE Init failed");
    BuildColorTables("etc\\pal.kxb");   // a missing palette leaves the equipment in its greys
    LocalPlayer = std::make_unique<CMyCharacter>();
    TextScript = std::make_unique<CTextScript>();
    if (!TextScript->LoadForSystemLanguage()) FailStartup(window, "Text TABLE Parse failed");

    EditBox_Create(window, WndProc);

    // The results are not looked at: a glow image that did not load leaves its weapons unlit.
    LoadWeaponGlowTextures();
}

void ShutdownGame() {
    FreeWeaponGlowTextures();
    EditBox_Destroy();
    LocalPlayer.reset();
    FreeColorTables();
    FreeCharacterTextureArchives();   // the weapon archive first
    ResourceCache.FreeMenuImages();
    CurrentScene.reset();
    GraphicsDevice.reset();
    SoundMgr.reset();
    if (InputDevice) InputDevice->Release();
    InputDevice.reset();
    TextScript.reset();
    ImeInput.Release();
    TableMgr.FreeAll();
}

