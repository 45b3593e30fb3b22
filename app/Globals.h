#pragma once
// The process-wide objects and values, reached by name.
#include <cstdint>
#include <string>

#include <memory>

#include "app/CDebugLog.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "platform/System.h"

class CSoundMgr;

extern CNetClient NetClient;
extern CTableMgr TableMgr;
extern CDebugLog RunLog;

extern std::unique_ptr<CTextScript> TextScript;

extern CSoundMgr* SoundMgr;           // null while sound is off
extern WindowHandle MainWindow;
extern std::string LoginServerAddress;   // at most 51 characters
extern int LoginServerPort;
extern uint32_t LoginTicket;
extern uint8_t FirstEntryFlag;
