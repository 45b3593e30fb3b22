/*
 * Drives CNoticeBox by posting texts with SetText and stepping Update, then reads its line arrays
 * directly. A second argument of 0 goes to the timed lines and 1 to the fixed lines; in both, the
 * newest text sits at index 0 and pushes the previous one to index 1.
 */
#include "ui/CNoticeBox.h"

#include <gtest/gtest.h>

#include <string>

#include "scenes/GameState.h"

namespace {

// Advances the notice box by `seconds` in frames of 0.1 s.
void Advance(CNoticeBox& box, float seconds) {
    // Update takes its time step from the global FrameSeconds, so it is set for the loop and put
    // back for whatever runs next.
    FrameSeconds = 0.1f;
    // Adding 0.5 rounds to the nearest frame: 0.6 s gives int(6.5), so 6 updates.
    for (int i = 0; i < int(seconds * 10 + 0.5f); ++i) box.Update();
    FrameSeconds = 0.033333f;
}

TEST(NoticeLines, TimedNoticesExpire) {
    CNoticeBox box;
    box.SetText("first", 0, nullptr);
    Advance(box, 2.0f);
    box.SetText("second", 0, nullptr);
    EXPECT_STREQ(box.timedLine[1].text, "first");
    Advance(box, 1.05f);
    EXPECT_STREQ(box.timedLine[1].text, "") << "the older vanishes 3 s after its posting";
    EXPECT_STREQ(box.timedLine[0].text, "second");
    Advance(box, 2.0f);
    EXPECT_STREQ(box.timedLine[0].text, "");
}

TEST(NoticeLines, ThreeInARowDropTheFirst) {
    CNoticeBox box;
    InputPoint at{200, 100};
    box.SetText("one", 0, nullptr);
    box.SetText("two", 0, &at);
    box.SetText("three", 0, nullptr);
    EXPECT_STREQ(box.timedLine[0].text, "three");
    EXPECT_STREQ(box.timedLine[1].text, "two");
    EXPECT_EQ(box.timedLine[1].x, 200);   // the pushed entry keeps its place
    EXPECT_EQ(box.timedLine[0].x, -1);
}

TEST(NoticeLines, LongDisplayLastsSixSecondsOnce) {
    CNoticeBox box;
    box.longDisplay = 1;
    box.SetText("older", 0, nullptr);
    Advance(box, 1.0f);
    box.SetText("newer", 0, nullptr);
    Advance(box, 4.5f);
    EXPECT_STREQ(box.timedLine[1].text, "older") << "still shown at 5.5 s";
    Advance(box, 0.6f);
    EXPECT_STREQ(box.timedLine[1].text, "");
    EXPECT_EQ(box.longDisplay, 0);
    // The newer notice is already 5.1 s old here, so it goes as soon as the 3 s limit applies
    // again.
    Advance(box, 0.2f);
    EXPECT_STREQ(box.timedLine[0].text, "") << "the newer is past 3 s once the flag is gone";
}

TEST(NoticeLines, FixedLineKeepsTwoAndTextsAreCut) {
    CNoticeBox box;
    box.SetText("a", 1, nullptr);
    box.SetText("b", 1, nullptr);
    Advance(box, 10.0f);
    EXPECT_STREQ(box.fixedLine[0].text, "b");
    EXPECT_STREQ(box.fixedLine[1].text, "a");
    std::string longText(300, 'x');
    box.SetText(longText.c_str(), 0, nullptr);
    EXPECT_EQ(std::string(box.timedLine[0].text).size(), 99u);
    box.SetText("ignored", 2, nullptr);
    EXPECT_STREQ(box.fixedLine[0].text, "b");
}

}  // namespace
