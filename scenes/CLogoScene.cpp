#include "scenes/CLogoScene.h"

#include <algorithm>

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "platform/RegistryAccess.h"
#include "platform/Window.h"
#include "scenes/GameState.h"
#include "sound/SoundEffects.h"

namespace {

constexpr int32_t kVolumeBias = 10000;   // the stored value is the volume plus 10000

}  // namespace

int CLogoScene::Init() {
    m_logo = ResourceCache.GetExternMenuImage(kLogoImage);
    uint32_t stored = 0, size = sizeof stored;
    // A missing key or value leaves the volume as it is; a stored value outside 0..10000 (edited by
    // hand) is held to the range the sound devices take, full to silent.
    if (platform::registryaccess::RegReadUserValue(kConfigKey, "Sound Volume", REG_DWORD, &stored, &size) &&
        size == sizeof stored)
        SoundVolume = int32_t(std::clamp<int64_t>(int64_t(int32_t(stored)) - kVolumeBias, -kVolumeBias, 0));
    m_startTime = platform::sys::GetTickCount();
    platform::window::ShowCursor(false);
    return 1;
}

void CLogoScene::Release() {
    m_logo = nullptr;
    m_startTime = 0;
}

void CLogoScene::Draw() {
    if (!m_logo) return;
    const Rect whole{0, 0, 640, 480};
    BltFastToBackBuffer(0, 0, m_logo, &whole, kBltFastOpaqueWait);
}

void CLogoScene::Update() {
    if (platform::sys::GetTickCount() - m_startTime > kShowMs) SetGameState(kStateSelect);
}
