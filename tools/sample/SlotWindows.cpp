// The art of the quick-slot bar, the active martial-skill panel and both martial-skill windows in the
// sample folder, painted onto the sheets they share with other windows: backgrounds with wells and
// labels, buttons and toggles in their looks with their words, the skills' name plates, digits
// showing their digit and gauges as plain bars.
#include <string>
#include <utility>
#include <vector>

#include "data/ResourcePaths.h"
#include "platform/CodePage.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSheetFile.h"
#include "tools/sampledata/SampleTables.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/items/CActiveMoogongPanel.h"
#include "windows/items/CMoogongExMenu.h"
#include "windows/items/CMoogongMenu.h"
#include "windows/items/CQuickSlotBar.h"

namespace {

using Look = SampleButtonLook;

constexpr uint32_t kBack = 0x283040, kEdge = 0xB0B8C8, kWell = 0x101820, kGauge = 0xD04030, kPlate = 0x3A3050,
                   kWarning = 0xA02020, kTitle = 0xFFF0B0, kCountPlate = 0x080C10;
constexpr Look kThreeLooks[3] = {Look::kNormal, Look::kHover, Look::kPressed};

void Panel(SampleCanvas& c, const Rect& r, uint32_t fill, uint32_t edge = kEdge) {
    c.Panel(r.left, r.top, r.right, r.bottom, fill, edge);
}
void Blank(SampleCanvas& c, const Rect& r) { c.Fill(r.left, r.top, r.right, r.bottom, 0); }

// The bar: a well under each slot with the key that uses it, the page number pieces, the hide
// button and the count digits.
void QuickSlotArt(SampleCanvas& own, SampleCanvas& small) {
    const auto& t = CQuickSlotBar::PieceTable();
    const auto& rects = CQuickSlotBar::ControlRects();
    const Rect& bg = t[0].rect;
    Panel(own, bg, kBack);
    const int32_t left = 0, top = 48;   // the window's corner
    const char* const keys[8] = {"A", "S", "D", "F", "Z", "X", "C", "V"};
    for (int k = 0; k < 8; ++k) {
        const Rect& slot = rects[size_t(2 + 2 * k)];
        SampleSlotWell(own, SampleOnBackground(bg, left, top, slot));
        // The count's label, 10 x 5 at the slot's lower left, is a plate of the digits' backing
        // where the well's border would run under the digits.
        const Rect label = SampleOnBackground(bg, left, top, rects[size_t(3 + 2 * k)]);
        own.Fill(label.left, label.top, label.right, label.bottom, kCountPlate);
        SampleLabel(own, bg, left, top, {slot.right + 1, slot.top, 41, slot.bottom}, keys[k]);
    }
    // Between the page number (to 84) and the first slot's well (from 98), clear of both.
    const Rect title = SampleOnBackground(bg, left, top, {0, 86, 41, 96});
    own.Text(title.left, title.top, title.right, title.bottom, "퀵슬롯", kTitle, SampleAlign::kCentre, 10);
    // Page 0 shows piece 4, pages 1..3 pieces 1..3.
    for (int p = 1; p <= 4; ++p) {
        const Rect& r = t[size_t(p)].rect;
        Blank(small, r);
        small.Text(r.left, r.top, r.right, r.bottom, std::to_string(p % 4 + 1), kTitle);
    }
    for (int l = 0; l < 3; ++l) SampleLook(small, t[size_t(5 + l)].rect, rects[0], "-", kThreeLooks[l]);
    // The count's digits, 4 x 5 each, drawn from the label's left edge at x 0 over the item's icon:
    // each an opaque cell, a column of backing and then its 3 x 5 figure, so that the first stands
    // off the screen's edge and every one reads on a plain ground.
    for (int i = 0; i < 10; ++i) {
        const Rect& r = t[size_t(CQuickSlotBar::kFirstDigitPiece + i)].rect;
        small.Fill(r.left, r.top, r.right, r.bottom, kCountPlate);
        small.Number(r.left + 1, r.top, r.right, r.bottom, unsigned(i + 1) % 10, kSampleValueColour, 1);
    }
}

// The panel: its background with the gauges' tracks and labels and the hide button's normal look
// (its piece 30 is empty), the toggles in both states, the gauges, the level digits and the marks
// of the four worn pieces of equipment.
void ActivePanelArt(SampleCanvas& c) {
    const auto& t = CActiveMoogongPanel::PieceTable();
    const auto& rects = CActiveMoogongPanel::ControlRects();
    const Rect& bg = t[0].rect;
    const int32_t left = 458, top = 331;
    Panel(c, bg, kBack);
    for (int k : {1, 2}) SampleSlotWell(c, SampleOnBackground(bg, left, top, rects[size_t(k)]));
    for (int k : {6, 8, 9, 10}) {
        const Rect w = SampleOnBackground(bg, left, top, rects[size_t(k)]);
        c.Fill(w.left, w.top, w.right, w.bottom, kWell);
    }
    const std::pair<const char*, Rect> labels[] = {{"경험", {462, 359, 511, 371}}, {"레벨", {560, 372, 592, 384}}};
    for (const auto& [words, at] : labels) SampleLabel(c, bg, left, top, at, words, SampleAlign::kRight);
    // The health, energy and stamina gauges lie 11 pixels apart, closer than the face's 12: their words
    // in its 10-pixel size, one column ending left of the gauges, each word's middle on its gauge's.
    const uint8_t gauges[3] = {8, 9, 10};
    const char* const gaugeWords[3] = {"생명", "내력", "지구력"};
    for (int g = 0; g < 3; ++g) {
        const Rect& gauge = rects[gauges[g]];
        const int32_t middle = (gauge.top + gauge.bottom) / 2;
        const Rect r = SampleOnBackground(bg, left, top, {462, middle - 4, gauge.left - 2, middle + 6});
        c.Text(r.left, r.top, r.right, r.bottom, gaugeWords[g], kSampleLabelColour, SampleAlign::kRight, 10);
    }
    SampleLabel(c, bg, left, top, {462, 336, 620, 349}, "초식", SampleAlign::kLeft, kTitle);
    const Rect hide = SampleOnBackground(bg, left, top, rects[0]);
    c.Button(hide.left, hide.top, hide.right, hide.bottom, "-", Look::kNormal);
    SampleLook(c, t[1].rect, rects[0], "-", Look::kHover);
    SampleLook(c, t[2].rect, rects[0], "-", Look::kPressed);
    Blank(c, t[30].rect);
    const Rect& combat = rects[CActiveMoogongPanel::kCombatControl];
    const Rect& run = rects[CActiveMoogongPanel::kRunControl];
    for (int l = 0; l < 3; ++l) {
        SampleLook(c, t[size_t(3 + l)].rect, combat, "평화", kThreeLooks[l]);
        SampleLook(c, t[size_t(9 + l)].rect, combat, "전투", kThreeLooks[l]);
        SampleLook(c, t[size_t(12 + l)].rect, run, "걷기", kThreeLooks[l]);
        SampleLook(c, t[size_t(6 + l)].rect, run, "뛰기", kThreeLooks[l]);
    }
    for (int g = 15; g <= 18; ++g) {
        const Rect& r = t[size_t(g)].rect;
        c.Fill(r.left, r.top, r.right, r.bottom, kGauge + uint32_t(g - 15) * 0x002040);
    }
    SampleDigits(c, &t[20]);
    const char* const worn[4] = {"투", "옷", "신", "무기"};
    for (int m = 0; m < 4; ++m) {
        const Rect& r = t[size_t(31 + m)].rect;
        Panel(c, r, kWarning, 0xFFC040);
        c.Text(r.left, r.top, r.right, r.bottom, worn[m], 0xFFFFFF);
    }
}

// The name of a skill as the tables give it, in the canvas's UTF-8 (the tables hold the code page's bytes).
std::string SkillName(const SampleTables& tables, uint16_t id) {
    if (id < 1 || id > tables.moogongSkills.size()) return std::string();
    return platform::codepage::ToUtf8(tables.moogongSkills[id - 1].name, platform::codepage::kCp949);
}

void Plate(SampleCanvas& c, const Rect& r, const std::string& name) {
    Panel(c, r, kPlate, 0x8070A0);
    SamplePlateName(c, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, name, kTitle);
}

// The background both martial-skill windows share (piece 0 of both lies on the same place of
// image 6): the wells of the rows and both tabs in their normal look, which the tabs' shared normal
// piece leaves to it.
void MoogongBackground(SampleCanvas& c, const Rect& bg) {
    using M = CMoogongMenu;
    const auto& rects = M::ControlRects();
    Panel(c, bg, kBack);
    const char* const tabs[2] = {"무공", "특수 무공"};
    for (int tab = 0; tab < 2; ++tab) {
        const Rect r = SampleOnBackground(bg, 453, 0, rects[size_t(1 + tab)]);
        c.Button(r.left, r.top, r.right, r.bottom, tabs[tab], Look::kNormal);
    }
    for (int r = 0; r < 8; ++r) {
        const Rect icon = SampleOnBackground(bg, 453, 0, rects[size_t(3 + 2 * r)]);
        const Rect name = SampleOnBackground(bg, 453, 0, rects[size_t(4 + 2 * r)]);
        c.Panel(icon.left - 1, icon.top - 1, name.right + 1, icon.bottom + 1, kWell, 0x505868);
        SampleSlotWell(c, icon);
    }
    SampleLabel(c, bg, 453, 0, {463, 5, 612, 22}, "무공창", SampleAlign::kCentre, kTitle);
    const Rect track = SampleOnBackground(bg, 453, 0, {601, 57, 606, 298});
    c.Fill(track.left, track.top, track.right, track.bottom, kWell);
}

void MoogongArt(SampleCanvas& own, SampleCanvas& shared, SampleCanvas& plates, const SampleTables& tables) {
    using M = CMoogongMenu;
    const auto& t = M::PieceTable();
    const auto& rects = M::ControlRects();
    MoogongBackground(own, t[0].rect);
    for (int l = 0; l < 3; ++l) {
        SampleLook(shared, t[size_t(1 + l)].rect, rects[0], "×", kThreeLooks[l]);
        SampleArrowLook(shared, t[size_t(4 + l)].rect, rects[M::kScrollUp], true, kThreeLooks[l]);
        SampleArrowLook(shared, t[size_t(7 + l)].rect, rects[M::kScrollDown], false, kThreeLooks[l]);
    }
    Panel(shared, t[10].rect, 0xA0A8B0, 0xF0F0F0);
    Blank(shared, t[85].rect);
    SampleLook(shared, t[86].rect, rects[1], "무공", Look::kHover);
    SampleLook(shared, t[87].rect, rects[1], "무공", Look::kPressed);
    SampleLook(shared, t[88].rect, rects[2], "특수 무공", Look::kHover);
    SampleLook(shared, t[89].rect, rects[2], "특수 무공", Look::kPressed);
    for (uint16_t id = 1; id <= M::kLastPlateSkill; ++id) Plate(plates, t[size_t(id + 12)].rect, SkillName(tables, id));
}

void MoogongExArt(SampleCanvas& plates, SampleCanvas& shared, const SampleTables& tables) {
    using E = CMoogongExMenu;
    const auto& t = E::PieceTable();
    const auto& rects = E::ControlRects();
    Blank(shared, t[1].rect);
    for (int l = 0; l < 3; ++l) SampleLook(shared, t[size_t(2 + l)].rect, rects[0], "×", kThreeLooks[l]);
    SampleLook(shared, t[5].rect, rects[1], "무공", Look::kHover);
    SampleLook(shared, t[6].rect, rects[1], "무공", Look::kPressed);
    SampleLook(shared, t[7].rect, rects[2], "특수 무공", Look::kHover);
    SampleLook(shared, t[8].rect, rects[2], "특수 무공", Look::kPressed);
    for (uint16_t id = 73; id <= 117; ++id)
        if (const uint8_t piece = MoogongIconIndex(id); piece < t.size()) Plate(plates, t[piece].rect, SkillName(tables, id));
}

bool WriteSlotArt(const std::string& gameDir) {
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    auto open = [&](int image) { return OpenSampleSheet(gameDir, menu[size_t(image)], 640, 480); };
    SampleCanvas image0 = open(0), image10 = open(10), image6 = open(6), image3 = open(3), image14 = open(14),
                 image7 = open(7);
    const SampleTables tables = MakeSampleTables();
    QuickSlotArt(image0, image10);
    ActivePanelArt(image0);
    MoogongArt(image6, image3, image14, tables);
    MoogongExArt(image7, image3, tables);
    const std::pair<int, const SampleCanvas*> sheets[] = {{0, &image0}, {10, &image10}, {6, &image6},
                                                          {3, &image3}, {14, &image14}, {7, &image7}};
    bool ok = true;
    for (const auto& [image, canvas] : sheets) ok &= SaveSampleSheet(gameDir, menu[size_t(image)], *canvas);
    return ok;
}

// After "models", whose plain frames these sheets replace.
const bool kRegistered = RegisterSampleWriter("window-slots", WriteSlotArt);

}  // namespace
