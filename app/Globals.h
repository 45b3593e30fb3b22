#pragma once
// The process-wide objects and values, reached by name.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/CDebugLog.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "platform/System.h"

class CCamera;
class CImeInput;
class CInputDevice;
class CGameGraphicsDevice;
class CResourceCache;
class CSoundMgr;
class Surface;

extern CNetClient NetClient;
extern CImeInput ImeInput;
extern CTableMgr TableMgr;
extern CCamera Camera;
extern CResourceCache ResourceCache;
extern CDebugLog RunLog;

extern std::unique_ptr<CInputDevice> InputDevice;
extern std::unique_ptr<CGameGraphicsDevice> GraphicsDevice;
extern std::unique_ptr<CSoundMgr> SoundMgr;   // null while sound is off
extern std::unique_ptr<CTextScript> TextScript;
// The glow images of upgraded weapons (made by InitGame, released first by ShutdownGame); a null
// entry is an image that did not load.
constexpr int kWeaponGlowCount = 6;
extern std::array<std::unique_ptr<Surface>, kWeaponGlowCount> WeaponGlowTextures;
extern WindowHandle MainWindow;
extern std::string LoginServerAddress;   // at most 51 characters
extern int LoginServerPort;
extern uint32_t LoginTicket;
extern uint8_t FirstEntryFlag;
