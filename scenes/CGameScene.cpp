/*
 * Runs the game world from connecting to tearing down. Init connects, loads the map, textures and
 * windows behind the loading screen, and asks the server to enter only at the end. After that
 * Update moves the player, objects, effects and camera, then hands the mouse to the windows before
 * the world; Draw paints the 3D world first and the labels, HUD text, windows and cursor over it.
 * Update, Draw and OnKeyDown do nothing until `ready` is set. They share LocalPlayer, which may be
 * null, the global Camera, and `flags`, whose restricted mode hides the player and limits the
 * keys.
 */
#include "scenes/CGameScene.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/CResourceCache.h"
#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/MatrixUtil.h"
#include "gfx/ModelMath.h"
#include "input/CImeInput.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "platform/Input.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "platform/raster/Raster.h"
#include "scenes/CSelectScene.h"
#include "scenes/CSubProcLoading.h"
#include "scenes/GameState.h"
#include "sound/CSoundMgr.h"
#include "windows/base/GuildRankText.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/items/GameOptions.h"
#include "world/CLoadProgress.h"
#include "world/CMyCharacter.h"

CGameScene* GameScene = nullptr;
float CGameScene::ClockAccumulator = 0.0f;

namespace {

constexpr float kFieldOfView = 3.14159265f / 6, kAspect = 0.75f, kNearPlane = 100, kFarPlane = 200000;
constexpr float kClockStepSeconds = 2.0f;
constexpr int kClockStepGameSeconds = 12;
constexpr float kWheelZoom = -0.001f;   // one notch of 120 zooms in by 12 %

// Escape in restricted mode asks whether to leave it; its OK sends 0x747.

constexpr platform::text::Colour kHudShadow = 0x334750;   // 0x00BBGGRR
constexpr platform::text::Colour kHudText = 0xE5F1F8;
// Indexed by map number less 1, so the order of the entries matters.
const int kMapNameLines[] = {45, 46, 47, 369};

// Gives an empty string for a missing script or line, since the results go straight into %s and
// strlen, which can't take null.
const char* Line(int n) {
    const char* s = TextScript ? TextScript->GetLine(n) : nullptr;
    return s ? s : "";
}

}  // namespace

CGameScene::CGameScene() {
    effects.SetWorld(this);
    SetSceneLink(this);
    GameScene = this;
    Camera.restrictedMode = false;
}

CGameScene::~CGameScene() {
    // Runs while GameScene and the scene link still point here, so code called during the release
    // can still reach the scene.
    Release();
    GameScene = nullptr;
    Camera.restrictedMode = false;
    SetSceneLink(nullptr);
}

std::unique_ptr<CLoadProgress> CGameScene::NewLoadingScreen() { return std::make_unique<CSubProcLoading>(); }

// ---------------------------------------------------------------------------------------------
// Init: the reconnect, the region behind the loading screen, then the request to enter.
int CGameScene::Init() {
    CMyCharacter* player = LocalPlayer.get();
    // The connection comes before any loading, so a failure leaves nothing loaded: it posts the
    // quit message and returns 0. A failed map or texture load further down ends the process
    // instead.
    if (!player || !NetClient.Connect(platform::window::TheWindow(), player->gameServerAddress.c_str(), player->gameServerPort)) {
        platform::sys::MessageBox(platform::window::TheWindow(), "게임서버와 접속에 실패했습니다.", "Error");
        platform::messagequeue::PostQuitMessage(-1);
        return 0;
    }
    loading = std::make_unique<CSubProcLoading>();

    if (!map.LoadMap(player->mapNumber, loading.get())) platform::sys::Exit(-1);
    loading->SetProgress(0.65f);
    // The grid is built from the loaded map's walk data, so this must follow LoadMap. Making it
    // active shares a pointer to this scene's member, which Release takes back.
    grid.Build(map.WalkGrid(), map.CellsWide(), map.CellsHigh());
    SetActiveGrid(&grid);

    if (!npcTextures.Load("save\\npc\\npc.tex", 1)) platform::sys::Exit(-1);
    loading->SetProgress(0.7f);
    if (!mobTextures.Load("save\\mob\\mob.tex", 1)) platform::sys::Exit(-1);
    loading->SetProgress(0.8f);
    if (!itemTextures.Load("save\\item\\item.tex", 1)) platform::sys::Exit(-1);
    loading->SetProgress(0.85f);

    menus.Init(this);
    menus.systemMenu.SetLink(this);
    notices.Init();
    rulesPlayer = player;   // the bag rules act on this player
    cursor.SetManager(&menus);
    cursor.Init();

    // Neither result is checked: without a device both return 0 and loading goes on.
    SetupLight();
    SetupMaterial();

    Camera.SetEyeXYZ(11215, 3005, -11640);
    Camera.target = Vector3{9000, 500, -9000};
    Camera.UpdateAngles();
    if (SoundMgr) {
        // The listener faces from the eye to the target, here (-2215, -2505, 2640); the vector is
        // passed on without being normalised.
        const Vector3 front{Camera.target.x - Camera.eye.x, Camera.target.y - Camera.eye.y, Camera.target.z - Camera.eye.z};
        SoundMgr->SetListenerOrientation(front.x, front.y, front.z, Camera.up.x, Camera.up.y, Camera.up.z, 0);
    }

    CMatrix4 projection;
    // The field of view is pi / 6, or 30 degrees, and the aspect is height over width, 480 / 640 =
    // 0.75.
    BuildProjectionMatrix(&projection, kFieldOfView, kAspect, kNearPlane, kFarPlane);
    if (D3DDevice) D3DDevice->SetTransform(platform::raster::kTransformProjection, ToDeviceMatrix(projection));

    compass.Load();
    sceneEffects.Load();
    snow.Init();

    barImage = ResourceCache.GetGameMenuImage(kBarImage);
    markImage = ResourceCache.GetGameMenuImage(kMarkImage);
    hudFont = platform::text::CreateFont(12, 6, 100, "돋움");

    loading->SetProgress(0.9f);
    clock = GameClock{};

    if (!effects.Init()) {
        platform::sys::MessageBox(platform::window::TheWindow(), "HSEffectMgr Init Failed!!!", "error");
        platform::messagequeue::PostQuitMessage(0);
    }

    loading->SetProgress(1.0f);
    loading.reset();

    // Both requests wait until the windows, textures and effects have been set up, so that the
    // answers have something to act on.
    menus.RequestOptionsAndQuickSlots();

    SendEnterGameRequest();

    inGame = 1;
    return 1;
}

CharacterRecord* CGameScene::PlayerRecord() { return LocalPlayer ? &LocalPlayer->record : nullptr; }

// The leading :: picks the global variable; without it the name would mean this function.
// SetGameState below needs it too, or it would call itself.
uint8_t CGameScene::ChosenSlot() { return ::ChosenSlot; }

void CGameScene::SetGameState(int state) { ::SetGameState(state); }

uint16_t CGameScene::PlayerId() { return LocalPlayer ? LocalPlayer->id : 0; }

// On false, hp and hpMax are left as they were. The unsigned bar values are capped at INT32_MAX,
// so a huge one can't turn negative in the conversion.
bool CGameScene::PartyMemberLife(uint16_t id, int32_t& hp, int32_t& hpMax) {
    const PartyMember* m = menus.partyMenu.HasParty() ? menus.partyMenu.FindMember(&id) : nullptr;
    if (!m) return false;
    hp = int32_t(std::min<uint32_t>(m->barValue, INT32_MAX));
    hpMax = int32_t(std::min<uint32_t>(m->barMax, INT32_MAX));
    return true;
}

// An index outside the table reads as 0, so callers needn't check the range.
uint8_t CGameScene::GameOption(int k) { return k >= 0 && k < kGameOptionCount ? GameOptions[size_t(k)] : 0; }

std::string CGameScene::GuildRankText(uint8_t rank) {
    char out[64] = {};
    GetGuildRankText(rank, out, sizeof out);
    return out;
}

platform::text::Colour CGameScene::GuildRankColour(uint8_t rank) { return GetGuildRankColour(rank); }

void CGameScene::SendEnterGameRequest() {
    const CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    ByteWriter enter;
    // The order and width of these writes are the packet's layout, so a field can't be moved or
    // resized on this side alone.
    enter.U16(packet::kEnterGameRequest);
    enter.U16(kClientVersion);
    enter.Bytes(player->record.name.data(), player->record.name.size());
    enter.U16(player->mapNumber);
    enter.U32(LoginTicket);
    NetClient.Send(enter);
}

void CGameScene::Release() {
    // Cleared before the windows are released, so the bag rules no longer hold the player during
    // the teardown.
    rulesPlayer = nullptr;
    notices.Release();
    map.Release();
    menus.Release();
    cursor.Release();
    npcTextures.Free();
    mobTextures.Free();
    itemTextures.Free();
    snow.Release();
    effects.Release();
    // The two images were handed out by ResourceCache and are only forgotten here, while the font
    // was created by Init and is deleted.
    barImage = nullptr;
    markImage = nullptr;
    platform::text::DeleteFont(hudFont);
    hudFont = platform::text::kNoFont;
    loading.reset();
    // Another grid may have become active since Init; only this scene's own is withdrawn, as it
    // would dangle once the scene is gone.
    if (ActiveGrid() == &grid) SetActiveGrid(nullptr);
}

int CGameScene::SetupLight() {
    if (!D3DDevice) return 0;
    platform::raster::Light light;
    light.type = platform::raster::kLightDirectional;
    light.diffuse = light.specular = light.ambient = platform::raster::ColorValue{1, 1, 1, 0};
    light.position = platform::raster::Vector3{8400, 2000, -10800};
    light.direction = platform::raster::Vector3{-1, -1, 1};
    light.range = std::sqrt(FLT_MAX);
    light.attenuation0 = 0.5f;
    // Returns 1 only when the light was both set and switched on.
    if (!D3DDevice->SetLight(0, light)) return 0;
    return D3DDevice->LightEnable(0, true) ? 1 : 0;
}

int CGameScene::SetupMaterial() {
    if (!D3DDevice) return 0;
    platform::raster::Material material;
    material.diffuse = material.ambient = platform::raster::ColorValue{1, 1, 1, 0};
    D3DDevice->SetMaterial(material);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// One frame of the world.
void CGameScene::Update() {
    if (!ready) return;
    notices.Update();
    // With the cursor hidden the pointer is put back to the middle of the 640x480 frame every
    // time, and the cursor object gets no mouse input.
    if (flags.cursorHidden && InputDevice) InputDevice->SetMousePos(320, 240);
    else if (InputDevice) cursor.OnMouse(InputDevice->cursor.x, InputDevice->cursor.y, InputDevice->mouseFlags);
    HandleCameraKeys();
    effects.Update();
    CMyCharacter* player = LocalPlayer.get();
    if (player) player->Update();
    if (player) sceneEffects.pick.Animate();
    if (player) map.Update(player->worldPos);
    objects.SetPlayer(player);
    objects.UpdateAll();
    compass.Update();
    if (player) snow.Update(player->worldPos);
    // The windows get the mouse before the world does. Every return from here on skips both
    // UpdateWorldMouse and AdvanceClock, so the game clock moves only in frames that reach the
    // end.
    if (InputDevice && menus.OnMouse(InputDevice->cursor.x, InputDevice->cursor.y, InputDevice->mouseFlags)) return;
    if (menus.dragActive) return;
    if (player && (player->action == 4 || player->action == 7)) return;   // dying or dead
    if (flags.restrictedMode) return;
    // An item dragged for an upgrade keeps the mouse from the world. Once dropReleased is set the
    // drag is cancelled, and that frame still ends here.
    if (menus.IsUpgradeDragging()) {
        if (menus.itemUpgradeMenu.dropReleased) menus.CancelUpgradeDrag();
        return;
    }
    UpdateWorldMouse();
    AdvanceClock();
}

void CGameScene::Draw() {
    if (!ready) return;
    const Rect whole{0, 0, 640, 480};
    if (D3DDevice) {
        // Depth is cleared to 1.0, the far end, so that the first thing drawn at each pixel passes
        // the depth test.
        D3DDevice->Clear(1, &whole, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        if (D3DDevice->BeginScene()) {
            map.Draw();
            groundItems.DrawAll();
            objects.DrawAll3D();
            // The player is drawn in three parts, with the other characters' effects between the
            // body and the stance effects, so the calls can't be merged without changing the
            // order.
            if (LocalPlayer && !flags.restrictedMode) LocalPlayer->Draw3D();
            objects.DrawCharacterEffects();
            if (LocalPlayer && !flags.restrictedMode) sceneEffects.pick.Draw();
            if (LocalPlayer && !flags.restrictedMode) LocalPlayer->DrawStanceEffects();
            effects.Draw();
            snow.Draw();
            D3DDevice->EndScene();
        }
    }
    // From here on the order of the calls is the stacking order: labels lie under the HUD text,
    // windows cover both, and the cursor comes last to stay on top.
    objects.DrawLabels();
    if (LocalPlayer && !flags.restrictedMode) LocalPlayer->Draw2D();
    groundItems.DrawLabels();
    compass.Draw();
    DrawHudText();
    menus.Draw();
    notices.Draw();
    if (!flags.cursorHidden) cursor.Draw();
}

void CGameScene::HandleCameraKeys() {
    Camera.Zoom(float(MouseWheelDelta) * kWheelZoom);
    const uint8_t* keys = InputDevice ? InputDevice->keyState : nullptr;
    const float t = FrameSeconds;
    // Arrow keys turn the camera only while no text field is active, and they take precedence over
    // the screen edges. Opposite keys cancel out, yet the return still keeps the edges from
    // acting. Steps are scaled by the frame time, so the speed doesn't depend on the frame rate.
    if (ImeInput.mode == kNoTextField && keys &&
        (keys[platform::input::DIK_UP] || keys[platform::input::DIK_DOWN] || keys[platform::input::DIK_LEFT] ||
         keys[platform::input::DIK_RIGHT])) {
        float zoom = 0, yaw = 0;
        if (keys[platform::input::DIK_UP]) zoom -= t;
        if (keys[platform::input::DIK_DOWN]) zoom += t;
        if (keys[platform::input::DIK_LEFT]) yaw += t;
        if (keys[platform::input::DIK_RIGHT]) yaw -= t;
        if (zoom != 0) Camera.Zoom(zoom);
        if (yaw != 0) Camera.Yaw(yaw);
        return;
    }
    if (!InputDevice) return;
    // The client area is the 640x480 frame the input layer reports in.
    if (InputDevice->cursor.x <= 0) Camera.Yaw(t);
    else if (InputDevice->cursor.x >= CInputDevice::kClientWidth - 1) Camera.Yaw(-t);
}

// Returns 0 for a month outside 1 to 12, which AdvanceClock relies on to spot an unset clock.
// February has 28 days, as no year is passed in.
uint8_t CGameScene::DaysInMonth(uint8_t month) {
    static const uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? kDays[month - 1] : 0;
}

bool CGameScene::SetClock(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
    // The month is checked before its length is looked up, and a refused time leaves the old clock
    // running.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month) || hour > 23 || minute > 59 || second > 59)
        return false;
    // The members are filled from seconds up to year, the reverse of the parameters.
    clock = GameClock{second, minute, hour, day, month, year};
    return true;
}

void CGameScene::AdvanceClock() {
    // Twelve game seconds pass for every two real ones, six times real speed, so a game day takes
    // four hours of counted frames. One call makes at most one step and leaves the remainder in
    // the accumulator, so a slow frame is caught up over the next ones.
    ClockAccumulator += FrameSeconds;
    if (ClockAccumulator <= kClockStepSeconds) return;
    ClockAccumulator -= kClockStepSeconds;
    GameClock& c = clock;
    c.second = uint8_t(c.second + kClockStepGameSeconds);
    if (c.second < 60) return;
    // From 48 the step gives 60 and rolls to 0. A clock set to 55 reaches 67 and also restarts at
    // 0, after which the seconds run in twelves.
    c.second = 0;
    if (++c.minute < 60) return;
    c.minute = 0;
    if (++c.hour < 24) return;
    c.hour = 0;
    // A clock never set (month 0) still rolls: a missing month length counts as 31.
    const uint8_t length = DaysInMonth(c.month) ? DaysInMonth(c.month) : 31;
    // On 28 February the day becomes 29, past the length of 28, so it turns into 1 March. The year
    // changes only when the month passes 12.
    if (++c.day <= length) return;
    c.day = 1;
    if (++c.month < 13) return;
    c.month = 1;
    ++c.year;
}

Rect CGameScene::DamageDigitRect(uint8_t piece) {
    // A piece outside the digit range gives an empty rectangle, which DrawDigits takes as the sign
    // to stop.
    if (piece < kFirstDamageDigit || piece >= kFirstDamageDigit + kDamageDigitCount) return Rect{};
    const int k = piece - kFirstDamageDigit;
    // The sheet has ten digits to a row, one style per row: k = 13 is column 3 of the second row.
    const int left = kDamageDigitLeft + (k % 10) * kDamageDigitWidth, top = kDamageDigitTop + (k / 10) * kDamageDigitHeight;
    return Rect{left, top, left + kDamageDigitWidth, top + kDamageDigitHeight};
}

// A damage number left to right from (x, y), each digit its own piece of the style's ten as the
// windows' numbers take them (1..9, then 0; a minus sign drawn as 0).
void CGameScene::DrawDigits(int32_t x, int32_t y, int32_t value, uint8_t style) {
    if (!barImage) return;
    // The longest int, with its sign, takes 11 characters and the terminator, so 16 is enough.
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", value);
    for (int i = 0; i < n; ++i) {
        const char c = digits[i];
        // `style` is the piece number of the style's digit 1. For 305 the offsets are 2, 9 and 4,
        // since 0 sits last in the ten.
        const Rect src = DamageDigitRect(uint8_t(style + (c >= '1' && c <= '9' ? c - '1' : 9)));
        if (src.right == src.left) return;   // a style without digits
        const Rect to{x + i * kDamageDigitWidth, y, x + (i + 1) * kDamageDigitWidth, y + kDamageDigitHeight};
        BltToBackBuffer(&to, barImage, &src, kBltKeyedWait, nullptr);
    }
}

void CGameScene::DrawHudText() {
    platform::text::DeviceContext dc;
    // A failed lock returns before anything needs undoing; after a successful one, every path must
    // reach the Unlock at the end.
    if (!LockTextTarget(BackBuffer, dc)) return;
    dc.backgroundMode = platform::text::kTransparent;
    dc.font = hudFont;
    // The shadow goes first, one pixel right and down, so that the text covers it.
    auto put = [&](int x, int y, const char* s) {
        const size_t n = std::strlen(s);
        dc.textColour = kHudShadow;
        platform::text::TextOut(dc, x + 1, y + 1, s, n);
        dc.textColour = kHudText;
        platform::text::TextOut(dc, x, y, s, n);
    };
    char line[256];
    const CMyCharacter* player = LocalPlayer.get();
    const uint8_t mapNumber = player ? player->mapNumber : 0;
    // The range check guards the table index; other map numbers, or no player, show the
    // coordinates without a name.
    const char* mapName = mapNumber >= 1 && mapNumber <= 4 ? Line(kMapNameLines[mapNumber - 1]) : "";
    std::snprintf(line, sizeof line, "%s x:%d, y:%d", mapName, player ? int(player->tilePos.x) : 0,
                  player ? int(player->tilePos.z) : 0);
    put(47, 3, line);
    if (showFrames == 1) {
        std::snprintf(line, sizeof line, "%d frames", int(FramesPerSecond));
        put(154, 3, line);
    }
    std::snprintf(line, sizeof line, "%s %d%s %2d%s %2d%s %2d%s %2d%s", Line(370), clock.year, Line(371), clock.month,
                  Line(372), clock.day, Line(373), clock.hour, Line(374), clock.minute, Line(375));
    put(233, 3, line);
    BackBuffer->Unlock();
}

void CGameScene::OnKeyDown(uintptr_t key) {
    if (!ready) return;
    if (flags.restrictedMode) {
        // Restricted mode lets through only Enter, Escape, the arrows and 1 to 9. The arrows are
        // tested as a range because their four key codes are consecutive. Escape opens the
        // question and goes no further, so the windows don't see it.
        const bool passes = key == platform::input::VK_RETURN || key == platform::input::VK_ESCAPE ||
                            (key >= platform::input::VK_LEFT && key <= platform::input::VK_DOWN) || (key >= '1' && key <= '9');
        if (!passes) return;
        if (key == platform::input::VK_ESCAPE) {
            if (menus.msgBoxes && menus.msgBoxes->text)
                menus.msgBoxes->text->Open(MSGBoxOkCencelText::kLeaveRestricted);
            return;
        }
    }
    // Read before the windows handle the key, because they may close the text field. The key that
    // closed it then still counts as typing and can't trigger a shortcut below.
    const bool typing = ImeInput.mode != kNoTextField;
    if (!typing) ImeInput.SetNativeModeOff();
    menus.OnKeyDown(uint32_t(key));
    // An open help window or death dialog blocks the shortcuts, but only after the windows have
    // had the key.
    if (menus.helpMenu.openId != 0 || menus.deathDialog.openId != 0) return;
    if (typing) {
        if (key == platform::input::VK_ESCAPE) ImeInput.SetActive(false, 0, nullptr);
        return;
    }
    if (!LocalPlayer) return;
    if (key == 'K') LocalPlayer->SetPkMode(2);
    else if (key == 'W') LocalPlayer->SetPkMode(1);
    else if (key == platform::input::VK_PAUSE) SaveScreenshot();
}

void CGameScene::Notice(int textLine) {
    // Asks the script directly rather than through Line, so a missing text shows no notice at all
    // instead of an empty one.
    const char* text = TextScript ? TextScript->GetLine(textLine) : nullptr;
    if (text) notices.SetText(text, 0, nullptr);
}
