/*
 * Runs the client from launch to shutdown. WinMain puts waiting executables in place, decodes the
 * command line, opens the window and the connection, builds devices and data, and then loops until
 * the quit message. The loop dispatches messages to WndProc, which passes keys to the current
 * scene and readable sockets to NetClient; the frame that follows lets the scene process its
 * packets, updates and draws. Devices and data live in process-wide objects that InitGame fills
 * and ShutdownGame releases, and the order of the steps matters in both.
 */
#include "app/WinMain.h"

#include "app/FramePacer.h"
#include "app/Globals.h"
#include "app/LaunchArgs.h"
#include "data/CResourceCache.h"
#include "data/ItemSlot.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CNxdMesh.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "gfx/Textures.h"
#include "input/CImeInput.h"
#include "input/CInputDevice.h"
#include "input/EditBox.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/Files.h"
#include "platform/MessagePump.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "scenes/GameState.h"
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
    uint32_t start = platform::sys::GetTickCount();
    while (platform::files::DeleteFile(target) == platform::files::DeleteResult::kFailed) {
        // Tested only after a failed attempt, so at least one delete is tried. After giving up,
        // the caller still goes on to the rename.
        if (platform::sys::GetTickCount() - start >= kDeleteRetryMs) return;
        platform::sys::Sleep(50);
    }
}

// A start-up step that failed: the box, then the end of the process.
[[noreturn]] void FailStartup(WindowHandle window, const char* text) {
    platform::sys::MessageBox(window, text, "Error");
    platform::sys::Exit(-1);
}

}  // namespace

bool ApplyPendingUpdates() {
    struct Pending { const char* pending; const char* target; bool relaunch; };
    // The client's own entry stands last because it returns from the loop; an entry behind it
    // would not be reached in that run.
    const Pending kPending[] = {
        {"Patchel.bin", "Patchel.exe", false},
        {"Bordwen.bin", "Bordwen.exe", false},
        {"Orven.bin", "Orven.exe", true},
    };
    for (const Pending& p : kPending) {
        // The target is deleted only when its replacement can be opened, so without a waiting file
        // the installed one stays.
        if (!platform::files::CanOpenForRead(p.pending)) continue;
        DeleteReplacedFile(p.target);
        platform::files::RenameFile(p.pending, p.target);
        if (!p.relaunch) continue;
        platform::files::MakeExecutable(p.target);
        if (!platform::sys::StartProcess("./Orven.exe", "."))
            platform::sys::MessageBox(nullptr, "Orven.exe is not found.", "Error");
        return true;
    }
    return false;
}

int WinMain(const std::string& commandLine, int showCommand) {
    // Comes before the command line is parsed, so waiting files are put in place whatever the
    // arguments are.
    if (ApplyPendingUpdates()) return 0;

    LaunchCodecSettings codec = LoadLaunchCodecSettings();
    // Must precede the parsing, which decodes through these tables; without it the default
    // permutation would be used even when client.ini names another.
    SetLaunchCodecTables(codec.forward);
    LaunchFields fields;
    if (!ParseLaunchCommandLine(commandLine, codec.offset, fields)) {
        platform::sys::MessageBox(nullptr, "실행할 수 없습니다", "error");
        return 0;
    }

    platform::sys::Sleep(1000);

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
        platform::sys::MessageBox(nullptr, "Cannot create window.", "Error");
        return false;
    }
    platform::window::ShowWindow(window, showCommand);
    MainWindow = window;

    if (beforeConnect) beforeConnect();
    // Connecting comes before InitGame, so a failed connection leaves no devices or tables to
    // release, and WinMain can return without calling ShutdownGame.
    if (!NetClient.Connect(MainWindow, LoginServerAddress.c_str(), LoginServerPort)) {
        platform::sys::MessageBox(MainWindow,
                                  "캐릭터의 정보를 불러오는데 실패했습니다.(매주 수요일 오전 08시부터 10시까지는 서버 점검 시간입니다.)",
                                  "Error");
        return false;
    }

    InitGame(MainWindow);
    // Only records the request. The state starts at -1, so the first UpdateFrame sees a change and
    // creates the logo scene.
    SetGameState(kStateLogo);
    return true;
}

WindowHandle CreateMainWindow(int width, int height) {
    if (!platform::window::RegisterClass(kClassName, WndProc)) {
        platform::sys::MessageBox(nullptr, "Cannot register window class.", "Error");
        platform::messagequeue::PostQuitMessage(-1);
    }
    return platform::window::CreateWindow(kClassName, kClassName, 0, 0, width, height);
}

intptr_t WndProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case platform::messagequeue::WM_DESTROY:
    case platform::messagequeue::WM_QUIT:
        // Puts the quit message in the queue, where RunMainLoopPass finds it and ends the loop;
        // nothing is released here.
        platform::messagequeue::PostQuitMessage(0);
        return 0;
    case platform::messagequeue::WM_KEYDOWN:
    case platform::messagequeue::WM_SYSKEYDOWN:
        // Alt combinations arrive as the plain key.
        if (CurrentScene) CurrentScene->OnKeyDown(wParam);
        break;
    case kSocketMessage:
        // As in Winsock, the low half of lParam names the socket event, so the upper half is
        // masked off before the comparison.
        if ((lParam & 0xFFFF) == platform::net::FD_READ) {
            NetClient.OnReadable();
        } else if ((lParam & 0xFFFF) == platform::net::FD_CLOSE) {
            // Nothing reconnects: the player ends the client through the game's own quit.
            platform::sys::MessageBox(MainWindow, "서버와의 연결이 끊어졌습니다.", "Error");
        }
        break;
    default:
        break;
    }
    return platform::window::DefWindowProc(window, message, wParam, lParam);
}

void SendKeepAliveIfDue() {
    uint32_t now = platform::sys::GetTickCount();
    // The first call only starts the clock, so the first keep-alive goes out ten seconds later.
    // The clock is not restarted on leaving the world: after more than ten seconds away, the first
    // frame back sends at once.
    if (!g_keepAliveStarted) {
        g_keepAliveStarted = true;
        g_lastKeepAlive = now;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 4294967000 to 9704 it gives
    // 10000, and the message is due.
    if (now - g_lastKeepAlive < kKeepAliveIntervalMs) return;
    ByteWriter payload;
    payload.U16(packet::kKeepAlive);
    payload.U32(now);
    NetClient.Send(payload);
    g_lastKeepAlive = now;
}

void ResetKeepAliveForTests() {
    g_keepAliveStarted = false;
    g_lastKeepAlive = 0;
}

void RunMainLoop() {
    // One pacer serves the whole loop, because it remembers when the previous frame began.
    FramePacer pacer;
    while (RunMainLoopPass(pacer)) {
    }
}

bool RunMainLoopPass(FramePacer& pacer) {
    platform::messagequeue::Message msg;
    while (platform::messagepump::PeekMessage(msg)) {
        if (msg.message == platform::messagequeue::WM_QUIT) return false;
        platform::window::DispatchMessage(msg);
        // One socket read, then a frame: a flood cannot hold the drawing off. What the read left
        // waits in the socket for the next frame.
        if (msg.message == kSocketMessage) break;
    }
    // Stands behind the message loop, so a pass that meets the quit message ends without waiting
    // for a frame.
    pacer.BeginFrame();
    EditBox_ProcessInput();
    // Runs before UpdateFrame, so a state request made while packets are processed switches the
    // scene in this same pass.
    if (CurrentScene) CurrentScene->ProcessPackets();
    UpdateFrame();
    DrawFrame();
    if (CurrentGameState == kStateWorld) SendKeepAliveIfDue();
    if (SoundMgr) SoundMgr->ReapVoices();
    return true;
}

// FailStartup does not return, so each step may rely on the required steps above it having
// succeeded. Sound is the exception: SoundMgr may be null from here on.
void InitGame(WindowHandle window) {
    FirstEntryFlag = 1;
    // Full screen unless client.ini asks for a window (display.windowed = 1).
    GraphicsDevice = std::make_unique<CGameGraphicsDevice>();
    if (!GraphicsDevice->Init(platform::settings::GetInt("display.windowed", 0) ? 1 : 0, window, 640, 480))
        FailStartup(window, "DX Init failed");

    InputDevice = std::make_unique<CInputDevice>();
    if (!InputDevice->Init(window)) FailStartup(window, "DInput Init failed");

    // Without sound the game goes on silent: every sound call tests SoundMgr first.
    SoundMgr = std::make_unique<CSoundMgr>();
    if (!SoundMgr->Init(window, kSoundCacheBytes, uint32_t(kSoundFileCount), SoundFileTable())) {
        platform::sys::MessageBox(window, "Audio Init failed", "Error");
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

// Keep the order. The glow textures, the archives, the menu images and the scene go while
// GraphicsDevice still exists. The scene also goes before sound, input, text and tables, so its
// destructor still finds them; LocalPlayer is already gone by then.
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
    // Release needs the object, so it comes before the reset.
    if (InputDevice) InputDevice->Release();
    InputDevice.reset();
    TextScript.reset();
    ImeInput.Release();
    TableMgr.FreeAll();
}

