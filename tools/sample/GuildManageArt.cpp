// The guild management window's sheet (game-menu image 21): its body with the member table's frame
// and every button look numbered by its piece.
#include <string>

#include "data/ResourcePaths.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleSheetFile.h"
#include "windows/social/CGuildManageMenu.h"

namespace {

constexpr uint32_t kBody = 0x2A3A4C, kEdge = 0xB0B8C8, kTable = 0x141C24, kLook = 0x506070, kHoverLook = 0x607890,
                   kPressedLook = 0x304050, kLabel = 0xF0E8C0;
constexpr int32_t kLeft = 58, kTop = 44;   // the window's corner before centring

SampleCanvas ManageSheet(SampleCanvas c) {
    const auto& pieces = CGuildManageMenu::PieceTable();
    const auto& rects = CGuildManageMenu::ControlRects();
    const Rect& body = pieces[0].rect;
    c.Panel(body.left, body.top, body.right, body.bottom, kBody, kEdge);
    // The table under the ten rows' cells, in window coordinates moved onto the body.
    const Rect& first = rects[CGuildManageMenu::kFirstRow];
    const Rect& last = rects[CGuildManageMenu::kFirstRow + 8 * 9 + CGuildManageMenu::kRankCell];
    c.Panel(first.left - kLeft - 2, first.top - kTop - 2, last.right - kLeft + 2, last.bottom - kTop + 2, kTable, kEdge);
    for (size_t p = 1; p < pieces.size(); ++p) {
        const Rect& r = pieces[p].rect;
        const int look = p >= CGuildManageMenu::kFirstRowButtonPiece ? int(p - CGuildManageMenu::kFirstRowButtonPiece) % 3
                         : p <= 18                                    ? int(p - 1) % 3
                                                                      : 0;
        c.Panel(r.left, r.top, r.right, r.bottom, look == 0 ? kLook : look == 1 ? kHoverLook : kPressedLook, kEdge);
        c.Number(r.left, r.top, r.right, r.bottom, unsigned(p), kLabel, 1);
    }
    return c;
}

bool WriteGuildManageArt(const std::string& gameDir) {
    const std::string& path = DefaultResourcePaths().gameMenuImages[size_t(CGuildManageMenu::kSheetImages[0])];
    return SaveSampleSheet(gameDir, path, ManageSheet(OpenSampleSheet(gameDir, path, 640, 480)));
}

// After "models", which leaves a plain frame for every game-menu image it does not know.
const bool kRegistered = RegisterSampleWriter("social-guild-manage", WriteGuildManageArt);

}  // namespace
