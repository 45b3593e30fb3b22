// The end-to-end harness fails a test on a message box the test did not declare, and lets one pass
// that the test brought about on purpose and said so: here the select screen's background taken
// out of the game folder, which its loader reports when the select scene starts.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/GameHarness.h"

namespace {

constexpr const char* kMissingBackground = "File open failed: Couldn't open menu\\externmenu2\\emu05.kxb.";

void SelectSceneWithoutItsBackground(bool expected) {
    GameHarness h;
    ASSERT_TRUE(std::filesystem::remove(h.folder.HostPath("menu/externmenu2/emu05.kxb")));
    if (expected) h.boxes.Expect(kMissingBackground);
    EXPECT_TRUE(h.Await("the select scene", [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()) != nullptr; }));
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{kMissingBackground});
}

TEST(HarnessBoxes, ABoxTheTestDidNotExpectFailsItAndAnExpectedOneDoesNot) {
    EXPECT_NONFATAL_FAILURE(SelectSceneWithoutItsBackground(false),
                            "a message box the test did not expect: File open failed: Couldn't open "
                            "menu\\externmenu2\\emu05.kxb.");
    SelectSceneWithoutItsBackground(true);
}

}  // namespace
