#pragma once
// The sample game folder is written by writers that each subsystem's files register (one
// tools/sample/*.cpp a subsystem), so orven-sample-data grows without a shared list.
#include <functional>
#include <string>

// The select scene's background (start-screen image 1), drawn by tools/sample/SelectScene.cpp, and
// the cursor sheet (game-menu image 12), drawn with the window art, rather than as plain frames.
constexpr size_t kSelectBackgroundImage = 1, kCursorSheetImage = 12;
// The art of the message boxes and the cursor that tools/sample/WindowArt.cpp lays out (game-menu
// images and the input box's start-screen image), and the chat window's sheet (tools/sample/ChatArt.cpp).
constexpr size_t kWindowArtImages[] = {kCursorSheetImage, 18, 23, 24, 25, 27, 30, 1};
constexpr size_t kDeleteCheckImage = 2;
// The inventory's sheets (tools/sample/InventoryMenu.cpp): its own and the one it shares with the
// system window. IsWindowArtImage answers for these too.
constexpr size_t kInventoryArtImages[] = {2, 8};
bool IsWindowArtImage(size_t gameMenuImage);
// The world overlay's label sheets: health bar (5) and player-killing marks (2), one sheet holding both.
constexpr size_t kLabelBarImage = 5, kLabelMarkImage = 2;

using SampleWriter = std::function<bool(const std::string& gameDir)>;

// Registers a writer; call from a static object in a tools/sample/*.cpp file. Writers run in name order.
bool RegisterSampleWriter(const std::string& name, SampleWriter writer);
// Runs every registered writer into gameDir; false (with a line on stderr) when one fails.
bool WriteSampleData(const std::string& gameDir);
