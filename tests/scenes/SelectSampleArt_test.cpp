// The character screens' windows drawn as the game draws them over the sample folder's art: the
// select panel's marks clear of the words beside them, the creation window's name field holding its
// words clear of its frame, and the chosen school marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/CResourceCache.h"
#include "data/ResourcePaths.h"
#include "input/CEditLine.h"
#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "platform/CodePage.h"
#include "platform/Input.h"
#include "scenes/CCharCreateMenu.h"
#include "scenes/CCharSelectMenu.h"
#include "scenes/SelectWindowFixture.h"
#include "support/FieldInk.h"

namespace {

// The mean of a pixel's three channels, 0..255.
int Brightness(uint16_t p) { return ((p >> 11) * 255 / 31 + ((p >> 5) & 63) * 255 / 63 + (p & 31) * 255 / 31) / 3; }

std::string Cp949(const char* utf8) { return platform::codepage::FromUtf8(utf8, platform::codepage::kCp949); }

class SelectSampleArt : public SelectWindows {
protected:
    void SetUp() override {
        ASSERT_TRUE(PutSampleData(dir.Path()));
        ResourceCache.SetPaths(DefaultResourcePaths());
        SelectWindows::SetUp();
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
        EditBox_Create(nullptr);
    }
    void TearDown() override {
        ImeInput.SetActive(false, 0xFF, nullptr);
        EditBox_Destroy();
        platform::input::ResetForTests();
        SelectWindows::TearDown();
        ResourceCache.FreeMenuImages();
    }
    // What one drawing call puts on a cleared back buffer, as the smallest rectangle holding every
    // pixel it drew; empty for none.
    static Rect Alone(const std::function<void()>& draw) {
        ClearScreen();
        draw();
        Rect box{640, 480, 0, 0};
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x)
                if (Px(x, y) != 0)
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        return box.right > box.left ? box : Rect{};
    }
};

// Each mark of the select panel keeps at least a row of the panel between it and the words above and
// below it: the body-type mark under the name, the school label under the mark, the fame title's strip
// under the school label. Their rectangles are what each draws alone.
TEST_F(SelectSampleArt, ThePanelsMarksStandClearOfTheWordsBesideThem) {
    CCharSelectMenu& w = scene->selectWindow;
    struct Case {
        const char* name;
        uint8_t bodyType, school;
        uint32_t fame;
    };
    const Case cases[] = {
        {"a man of the first school, unknown", 1, 1, 0},
        {"a woman of the second school, a rising star", 2, 2, 11063},
        {"a man of the third school, famed", 1, 3, 775802843},
    };
    const std::string name = Cp949("화랑검객");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect& nameAt = w.controls[CCharSelectMenu::kNameRow].srcNormal;
        const Rect words = Alone([&] { w.DrawNameByTier(name.c_str(), 0, c.fame, nameAt.left, nameAt.top); });
        const Rect mark = Alone([&] { w.DrawBodyTypeMark(c.bodyType); });
        const Rect school = Alone([&] { w.DrawSchoolLabel(c.school); });
        const Rect title = Alone([&] { w.DrawFameTitle(c.fame); });
        ASSERT_GT(words.bottom, words.top) << "the name's words";
        ASSERT_GT(mark.bottom, mark.top) << "the body-type mark";
        ASSERT_GT(school.bottom, school.top) << "the school label";
        ASSERT_GT(title.bottom, title.top) << "the fame title";
        EXPECT_LT(words.bottom, mark.top) << "the mark touches or covers the name";
        EXPECT_LT(mark.bottom, school.top) << "the school label touches or covers the mark";
        EXPECT_LT(school.bottom, title.top) << "the school label touches or covers the title";
    }
}

// The name field (53, 124)-(169, 136) is as high as the face its words are drawn in. The name being
// typed, the syllable being composed and the caret, drawn as the window draws them, stand on the
// field's fill: every pixel next to their ink, within the field and a pixel round it, is the fill,
// so no frame runs through or against the words.
TEST_F(SelectSampleArt, TheNameFieldHoldsItsWordsClearOfItsFrame) {
    SelectedSlot = 1;
    scene->selectWindow.ClickControl(CCharSelectMenu::kCreate);
    CCharCreateMenu& w = scene->createWindow;
    w.sliding = 0;
    ASSERT_TRUE(ImeInput.Init(nullptr));
    struct Case {
        const char* name;
        const char* typed;      // committed
        const char* composing;  // still being composed
    };
    const Case cases[] = {
        {"twelve bytes of letters that reach up and down", "Wgjy|Wgjy|Wg", ""},
        {"syllables and one being composed", "화랑검", "객"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.controls[CCharCreateMenu::kNameField].state = kControlClicked;
        w.OnControlClick(CCharCreateMenu::kNameField);
        ASSERT_EQ(ImeInput.fieldId, kPlainEntryField);
        EditBox_Line().Insert(Cp949(c.typed));
        ComposeInEntry(c.composing);
        ImeInput.SetDrawPos(53, 124);
        const FieldInk words = EntryInkInField(
            [&] {
                ClearScreen();
                w.Draw();
            },
            w.controls[CCharCreateMenu::kNameField].rect, 1);
        EXPECT_GT(words.ink, 60) << "the words and the caret";
        EXPECT_EQ(words.crowded, 0) << "pixels of the field's art beside the words that are not its fill";
        ComposeInEntry("");
        ImeInput.SetActive(false, 0xFF, nullptr);
    }
    ImeInput.Release();
}

// The window draws the chosen school's button in its hover look: that look marks the box, a quarter
// of its pixels or more far brighter or darker than the box at rest (a lighter shade of the same
// button does not tell the choice at a glance), whichever school is chosen.
TEST_F(SelectSampleArt, TheChosenSchoolIsMarked) {
    SelectedSlot = 1;
    scene->selectWindow.ClickControl(CCharSelectMenu::kCreate);
    CCharCreateMenu& w = scene->createWindow;
    w.sliding = 0;
    const uint8_t buttons[3] = {CCharCreateMenu::kSchool1, CCharCreateMenu::kSchool2, CCharCreateMenu::kSchool3};
    for (uint8_t school = 1; school <= 3; ++school) {
        SCOPED_TRACE(int(school));
        w.controls[buttons[school - 1]].state = kControlClicked;
        w.OnControlClick(buttons[school - 1]);
        w.controls[buttons[school - 1]].state = kControlNormal;   // the pointer gone
        ASSERT_EQ(scene->slots[1].record.school, school);
        ClearScreen();
        w.Draw();
        auto picture = [](const Rect& r) {
            std::vector<uint16_t> p;
            for (int32_t y = r.top; y < r.bottom; ++y)
                for (int32_t x = r.left; x < r.right; ++x) p.push_back(Px(x, y));
            return p;
        };
        const Rect& chosen = w.controls[buttons[school - 1]].rect;
        const std::vector<uint16_t> marked = picture(chosen);
        for (uint8_t other = 1; other <= 3; ++other) {
            if (other == school) continue;
            const Rect& r = w.controls[buttons[other - 1]].rect;
            const std::vector<uint16_t> rest = picture({r.left, r.top, r.left + chosen.right - chosen.left,
                                                        r.top + chosen.bottom - chosen.top});
            int differ = 0;
            for (size_t i = 0; i < marked.size(); ++i) differ += std::abs(Brightness(marked[i]) - Brightness(rest[i])) >= 96;
            EXPECT_GE(differ * 4, int(marked.size())) << "school " << int(other) << "'s box at rest looks too alike";
        }
    }
}

}  // namespace
