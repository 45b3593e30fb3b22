// The static objects are built in this order before the entry function and destroyed in reverse
// after it, so the run log's end stamp is written first. Keep them in this one file: only within
// one file is the order of construction fixed.
#include "app/Globals.h"

#include "data/CResourceCache.h"
#include "gfx/CCamera.h"
#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CMatrix4.h"
#include "gfx/Textures.h"
#include "input/CImeInput.h"
#include "input/CInputDevice.h"
#include "sound/CSoundMgr.h"

CNetClient NetClient;
CImeInput ImeInput;
CTableMgr TableMgr;
CCamera Camera;
CResourceCache ResourceCache;
const CMatrix4 IdentityMatrix = kIdentityMatrix;
CDebugLog RunLog;

std::unique_ptr<CInputDevice> InputDevice;
std::unique_ptr<CGameGraphicsDevice> GraphicsDevice;
std::unique_ptr<CSoundMgr> SoundMgr;
std::unique_ptr<CTextScript> TextScript;
std::array<std::unique_ptr<Surface>, kWeaponGlowCount> WeaponGlowTextures;
WindowHandle MainWindow = nullptr;
std::string LoginServerAddress;
int LoginServerPort = 0;
uint32_t LoginTicket = 0;
uint8_t FirstEntryFlag = 0;
