// The information box's art in the sample folder (game-menu images 13 and 9): the frame of both
// views, the labels of the item lines and of the martial-skill rows in words, the marks of the
// schools, classes and sub-schools, the digits the box writes its numbers with and the panels of
// the martial-skill types.
#include <string>

#include "data/ResourcePaths.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSheetFile.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/items/CInfoBoxMenu.h"
#include "windows/items/CItemUpgradeMenu.h"

namespace {

constexpr uint32_t kEdge = 0xC8B078, kRule = 0x806848, kWell = 0x202830, kMark = 0xFFD060, kPanel = 0x30283C,
                   kGround = 0x181C24;

// The labels of pieces 2..14: the requirements and the properties; 15..17, 53 and 54 are the base
// values of option types 1..5, 18..35 the option attributes in the upgrade window's row order.
const char* const kLabels[13] = {"문파", "체형", "레벨", "힘", "체력", "내공", "민첩", "지혜",
                                 "공격력", "방어력", "내구도", "가격", "개수"};
const char* const kSchoolMarks[4] = {"공", "소", "무", "화"};
const char* const kClassMarks[2] = {"남", "여"};
// A school's three arts in order (the sub-school); 0, its common arts, is the school mark's "공".
const char* const kSubSchoolMarks[3] = {"갑", "을", "병"};
// Category plates 59..67 by skill id: the arts of Shaolin, Wudang and Mount Hua, three each, as the
// sample's skills are named. Plate 68 also follows an attack art's grade (its type), so it is the word
// for the grade: "권법 7 단".
const char* const kPlates[10] = {"권법", "봉법", "장법", "검법", "퇴법", "지법", "도법", "창법", "암기", "단"};
const char* const kValueLabels[4] = {"내력", "공격력", "방어력", "적중"};
// Panels 77..86: the types 15, 16, 17, then 9, 14, 12, 13, 8, 10, 11.
const char* const kTypePanels[10] = {"필살 일격", "연속 공격", "광역 공격", "경공",      "절기",
                                     "반탄 강기", "진법",      "운기 조식", "공격 자세", "호신 강기"};

void Words(SampleCanvas& c, const Rect& r, const std::string& words, uint32_t colour = kSampleLabelColour,
           SampleAlign align = SampleAlign::kLeft) {
    c.Text(r.left, r.top, r.right, r.bottom, words, colour, align);
}

// The frame: a border with the rules between the name, the requirements, the properties and the
// attributes, on a ground of its own. The box stands over the status line's clock and beside the
// window whose slot it tells of: where it kept its middle keyed, the clock showed through under the
// name and the inventory's left edge ran beside the value column.
void Frame(SampleCanvas& c, const Rect& r) {
    c.Fill(r.left, r.top, r.right, r.bottom, kGround);
    for (int w = 0; w < 2; ++w) c.Frame(r.left + w, r.top + w, r.right - w, r.bottom - w, kEdge);
    for (int y : {30, 172, 234}) c.Fill(r.left + 6, r.top + y, r.right - 6, r.top + y + 1, kRule);
}

void Sheet0(SampleCanvas& c) {
    const auto& t = CInfoBoxMenu::PieceTable();
    Frame(c, t[0].rect);
    for (int p : {1, 55}) {
        const Rect& r = t[size_t(p)].rect;
        c.Panel(r.left, r.top, r.right, r.bottom, kWell, p == 55 ? 0x40C0F0 : kEdge);
    }
    for (int p = 2; p <= 14; ++p) Words(c, t[size_t(p)].rect, kLabels[p - 2]);
    const int baseValues[5] = {15, 16, 17, 53, 54};
    for (int type = 1; type <= 5; ++type) Words(c, t[size_t(baseValues[type - 1])].rect, SampleOptionName(type));
    for (int row = 0; row < 18; ++row) Words(c, t[size_t(18 + row)].rect, SampleOptionName(OptionTypeOfRow(row)));
    for (int s = 0; s < 4; ++s) Words(c, t[size_t(36 + s)].rect, kSchoolMarks[s], kMark, SampleAlign::kCentre);
    for (int s = 0; s < 2; ++s) Words(c, t[size_t(40 + s)].rect, kClassMarks[s], kMark, SampleAlign::kCentre);
    SampleDigits(c, &t[CInfoBoxMenu::kDigitBase]);
    Words(c, t[CInfoBoxMenu::kRangeSeparator].rect, "~", kSampleValueColour, SampleAlign::kCentre);
}

void Sheet1(SampleCanvas& c) {
    const auto& t = CInfoBoxMenu::PieceTable();
    const Rect& icon = t[56].rect;
    c.Frame(icon.left, icon.top, icon.right, icon.bottom, kEdge);
    c.Frame(icon.left + 1, icon.top + 1, icon.right - 1, icon.bottom - 1, kRule);
    // The skill icon is drawn 8 right of and 7 below the frame's corner, in a slot's well.
    SampleSlotWell(c, {icon.left + 8, icon.top + 7, icon.left + 8 + kSampleSlotSize, icon.top + 7 + kSampleSlotSize});
    Words(c, t[57].rect, "레벨");
    const Rect& rows = t[58].rect;
    c.Panel(rows.left, rows.top, rows.right, rows.bottom, kPanel, kRule);
    for (int p = 59; p <= 68; ++p) Words(c, t[size_t(p)].rect, kPlates[p - 59], kMark);
    for (int p = 69; p <= 72; ++p) Words(c, t[size_t(p)].rect, kValueLabels[p - 69]);
    Words(c, t[73].rect, "%", kSampleValueColour, SampleAlign::kCentre);
    for (int s = 0; s < 3; ++s) Words(c, t[size_t(74 + s)].rect, kSubSchoolMarks[s], kMark, SampleAlign::kCentre);
    for (int p = 77; p <= 86; ++p) {
        const Rect& r = t[size_t(p)].rect;
        c.Panel(r.left, r.top, r.right, r.bottom, kPanel, kEdge);
        Words(c, r, kTypePanels[p - 77], kMark, SampleAlign::kCentre);
    }
}

bool WriteInfoBoxArt(const std::string& gameDir) {
    SampleCanvas first(512, 480), second(512, 480);
    Sheet0(first);
    Sheet1(second);
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    return SaveSampleSheet(gameDir, menu[CInfoBoxMenu::kSheet0Image], first) &&
           SaveSampleSheet(gameDir, menu[CInfoBoxMenu::kSheet1Image], second);
}

// After "models", whose plain frames it replaces for these two images.
const bool kRegistered = RegisterSampleWriter("window-info-box", WriteInfoBoxArt);

}  // namespace
