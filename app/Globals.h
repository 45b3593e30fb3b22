#pragma once
// What belongs to start-up itself: the run log and the main window. Every other process-wide object
// is declared beside its class; this header gathers them for start-up and shutdown.
#include "app/CDebugLog.h"
#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/CCamera.h"
#include "gfx/CGameGraphicsDevice.h"
#include "input/CImeInput.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "platform/System.h"
#include "sound/CSoundMgr.h"
#include "world/WeaponGlow.h"

extern CDebugLog RunLog;
extern WindowHandle MainWindow;
