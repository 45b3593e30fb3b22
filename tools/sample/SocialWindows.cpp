// The party window's sheet (game-menu image 26): its background with the member list's frame, and
// every button look numbered by its piece. The guild member list's and the applicants window's
// pieces likewise, the member list's no-guild background on the question box's second sheet.
#include <array>
#include <string>

#include "data/ResourcePaths.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleSheetFile.h"
#include "windows/social/CGuildApplicantsMenu.h"
#include "windows/social/CGuildMembersMenu.h"
#include "windows/social/CPartyMenu.h"

namespace {

constexpr uint32_t kBody = 0x2A3A4C, kEdge = 0xB0B8C8, kList = 0x141C24, kLook = 0x506070, kPressedLook = 0x304050,
                   kLabel = 0xF0E8C0;

SampleCanvas PartySheet() {
    SampleCanvas c(320, 400);
    const auto& pieces = CPartyMenu::PieceTable();
    const auto& rects = CPartyMenu::ControlRects();
    const Rect& bg = pieces[0].rect;
    c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBody, kEdge);
    // The list's columns, in window coordinates moved onto the background.
    for (int column : {11, 12}) {
        const Rect& r = rects[size_t(column)];
        c.Panel(r.left - 453, r.top, r.right - 453, r.bottom, kList, kEdge);
    }
    for (int p = 1; p < CPartyMenu::kPieceCount; ++p) {
        const Rect& r = pieces[size_t(p)].rect;
        c.Panel(r.left, r.top, r.right, r.bottom, p == 12 ? kPressedLook : kLook, kEdge);
        c.Number(r.left, r.top, r.right, r.bottom, unsigned(p), kLabel, 1);
    }
    return c;
}

bool WriteSocialWindows(const std::string& gameDir) {
    const SampleCanvas sheet = PartySheet();
    return WriteGameFile(gameDir, DefaultResourcePaths().gameMenuImages[size_t(CPartyMenu::kSheetImages[0])],
                         WriteBmp24(sheet.Width(), sheet.Height(), sheet.Pixels()));
}

const bool kRegistered = RegisterSampleWriter("social-windows", WriteSocialWindows);

// Each piece of the table on the sheet it lies on: backgrounds (the first `backgrounds` pieces) as
// panels, every other look numbered by its piece.
template <size_t N>
void PaintPieces(SampleCanvas& c, const std::array<ImagePiece, N>& pieces, uint8_t sheet, size_t backgrounds) {
    for (size_t p = 0; p < N; ++p) {
        if (pieces[p].sheet != sheet) continue;
        const Rect& r = pieces[p].rect;
        if (p < backgrounds) {
            c.Panel(r.left, r.top, r.right, r.bottom, kBody, kEdge);
            continue;
        }
        c.Panel(r.left, r.top, r.right, r.bottom, kLook, kEdge);
        c.Number(r.left, r.top, r.right, r.bottom, unsigned(p), kLabel, 1);
    }
}

bool WriteGuildWindows(const std::string& gameDir) {
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    using M = CGuildMembersMenu;
    // Image 18 is also the question box's second sheet: painted over what that writer left.
    const std::string& shared = menu[size_t(M::kSheetImages[0])];
    SampleCanvas first = OpenSampleSheet(gameDir, shared, 640, 480);
    PaintPieces(first, M::PieceTable(), 0, 3);
    SampleCanvas second(560, 400);
    PaintPieces(second, M::PieceTable(), 1, 3);
    // The lists' grounds, in window coordinates moved onto the two view backgrounds.
    const auto& rects = M::ControlRects();
    for (uint8_t view = 1; view <= 2; ++view) {
        const Rect& bg = M::PieceTable()[view].rect;
        const uint8_t names = view == 1 ? M::kOfficersNames : M::kMembersNames;
        const int shown = view == 1 ? M::kOfficersRows : M::kMembersRows;
        const Rect& r = rects[names];
        second.Panel(bg.left + r.left - 453, bg.top + r.top, bg.left + rects[size_t(names + 1)].right - 453,
                     bg.top + r.top + shown * M::kRowHeight, kList, kEdge);
    }
    using A = CGuildApplicantsMenu;
    SampleCanvas applicants(530, 390);
    PaintPieces(applicants, A::PieceTable(), 0, 1);
    return SaveSampleSheet(gameDir, shared, first) &&
           SaveSampleSheet(gameDir, menu[size_t(M::kSheetImages[1])], second) &&
           SaveSampleSheet(gameDir, menu[size_t(A::kSheetImages[0])], applicants);
}

// After "window-art", which writes the question box's sheets whole.
const bool kGuildRegistered = RegisterSampleWriter("windows-social-guild", WriteGuildWindows);

}  // namespace
