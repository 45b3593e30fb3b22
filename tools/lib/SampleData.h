#pragma once
// The sample game folder is written by writers that each subsystem's files register (one
// tools/sample/*.cpp a subsystem), so orven-sample-data grows without a shared list.
#include <functional>
#include <string>

// The select scene's background (start-screen image 1) and cursor sheet (game-menu image 12), drawn
// by tools/sample/SelectScene.cpp rather than as plain frames.
constexpr size_t kSelectBackgroundImage = 1, kCursorSheetImage = 12;

using SampleWriter = std::function<bool(const std::string& gameDir)>;

// Registers a writer; call from a static object in a tools/sample/*.cpp file. Writers run in name order.
bool RegisterSampleWriter(const std::string& name, SampleWriter writer);
// Runs every registered writer into gameDir; false (with a line on stderr) when one fails.
bool WriteSampleData(const std::string& gameDir);
