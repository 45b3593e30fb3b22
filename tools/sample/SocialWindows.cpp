// The party window's sheet (game-menu image 26): its background with the member list's frame, and
// every button look numbered by its piece.
#include <string>

#include "data/ResourcePaths.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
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

}  // namespace
