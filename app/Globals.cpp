#include "app/Globals.h"

// Defined last of the process-wide objects this file sees, so the run log's end stamp is written
// before they are destroyed.
CDebugLog RunLog;
WindowHandle MainWindow = nullptr;
