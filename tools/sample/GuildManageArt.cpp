// The guild management window's sheet (game-menu image 21): its body with the title, the member
// table's frame and the column headers' words, and every button in its three looks with its word.
#include <string>

#include "data/ResourcePaths.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSheetFile.h"
#include "tools/sampledata/SampleWindowArt.h"
#include "windows/social/CGuildManageMenu.h"

namespace {

using Look = SampleButtonLook;
using G = CGuildManageMenu;

constexpr uint32_t kBody = 0x2A3A4C, kEdge = 0xB0B8C8, kTable = 0x141C24, kTitle = 0xFFF0B0, kThumb = 0xA0A8B0;
constexpr int32_t kLeft = 58, kTop = 44;   // the window's corner before centring
constexpr Look kThreeLooks[3] = {Look::kNormal, Look::kHover, Look::kPressed};

SampleCanvas ManageSheet(SampleCanvas c) {
    const auto& pieces = G::PieceTable();
    const auto& rects = G::ControlRects();
    const Rect& body = pieces[0].rect;
    c.Panel(body.left, body.top, body.right, body.bottom, kBody, kEdge);
    SampleLabel(c, body, kLeft, kTop, {kLeft + 10, kTop + 4, rects[G::kClose].left - 4, kTop + 20}, "문파 관리",
                SampleAlign::kCentre, kTitle);
    // The table under the ten rows' cells, in window coordinates moved onto the body.
    const Rect& first = rects[G::kFirstRow];
    const Rect& last = rects[G::kFirstRow + 8 * 9 + G::kRankCell];
    c.Panel(first.left - kLeft - 2, first.top - kTop - 2, last.right - kLeft + 2, last.bottom - kTop + 2, kTable, kEdge);
    auto look = [&](size_t p, uint8_t control, const char* words, Look l) {
        SampleLook(c, pieces[p].rect, rects[control], words, l);
    };
    const char* const buttons[3] = {"입문 신청", "문주 위임", "문파 해체"};
    const uint8_t buttonControls[3] = {G::kApplicantsTab, G::kHandOver, G::kDisband};
    for (int b = 0; b < 3; ++b)
        for (int l = 0; l < 3; ++l) look(size_t(1 + 3 * b + l), buttonControls[b], buttons[b], kThreeLooks[l]);
    for (int l = 0; l < 3; ++l) {
        look(size_t(10 + l), G::kClose, "×", kThreeLooks[l]);
        SampleArrowLook(c, pieces[size_t(13 + l)].rect, rects[G::kScrollUp], true, kThreeLooks[l]);
        SampleArrowLook(c, pieces[size_t(16 + l)].rect, rects[G::kScrollDown], false, kThreeLooks[l]);
    }
    for (size_t p : {size_t(19), size_t(24)}) {
        const Rect& r = pieces[p].rect;
        c.Panel(r.left, r.top, r.right, r.bottom, p == 19 ? kThumb : 0xE0E0E0, kEdge);
    }
    const char* const headers[4] = {"이름", "문파", "레벨", "직위"};
    for (uint8_t h = 0; h < 4; ++h) look(size_t(20 + h), uint8_t(G::kNameHeader + h), headers[h], Look::kNormal);
    // The row buttons: appoint, dismiss, release and expel, each as wide as its column.
    const char* const rowButtons[4] = {"임명", "해임", "해제", "추방"};
    for (uint8_t b = 0; b < 4; ++b)
        for (int l = 0; l < 3; ++l)
            look(size_t(G::kFirstRowButtonPiece + 3 * b + l), uint8_t(G::kFirstRow + G::kAppoint + b), rowButtons[b],
                 kThreeLooks[l]);
    return c;
}

bool WriteGuildManageArt(const std::string& gameDir) {
    const std::string& path = DefaultResourcePaths().gameMenuImages[size_t(G::kSheetImages[0])];
    return SaveSampleSheet(gameDir, path, ManageSheet(OpenSampleSheet(gameDir, path, 640, 480)));
}

// After "models", which leaves a plain frame for every game-menu image it does not know.
const bool kRegistered = RegisterSampleWriter("social-guild-manage", WriteGuildManageArt);

}  // namespace
