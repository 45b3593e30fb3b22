#pragma once
// What the window fuzz targets set up before their first input: message boxes answered at once, the
// sample tables, the Korean formats over a text script whose line n reads "line n", and a headless
// graphics device.
#include <memory>
#include <string>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "gfx/CGameGraphicsDevice.h"
#include "platform/System.h"
#include "tools/sampledata/SampleTables.h"

inline bool LoadFuzzTablesAndText() {
    platform::sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});
    if (!TableMgr.LoadAll(SampleTableSource(MakeSampleTables()))) return false;
    TextScript = std::make_unique<CTextScript>();
    TextScript->LoadForLanguageId(0x412);
    for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
    return true;
}

inline bool MakeFuzzGraphicsDevice() {
    GraphicsDevice = std::make_unique<CGameGraphicsDevice>();
    return GraphicsDevice->Init(1, nullptr, 640, 480) == 1;
}
