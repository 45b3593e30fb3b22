// The social windows' art in the sample folder: the party window's own sheet (game-menu image 26)
// with its background, the member list's frame and every button look numbered by its piece; the
// trade window, the guild name dialog and the guild directory painted onto the sheets they share
// with other windows (images 2, 3, 5 and 16) and the directory's own (image 19): backgrounds with a
// well under every slot and field, looks numbered by their piece, digits showing their digit. The
// guild member list's backgrounds and looks on the question box's second sheet (18) and its own (20),
// and the applicants window's on its own (22).
#include <array>
#include <string>

#include "data/ResourcePaths.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleSheetFile.h"
#include "windows/social/CGuildApplicantsMenu.h"
#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildMembersMenu.h"
#include "windows/social/CGuildNameMenu.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"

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

constexpr uint32_t kTradeBody = 0x2C3E50, kNameBody = 0x34304C, kDirectoryBody = 0x263A34, kWell = 0x101820,
                   kReadyLook = 0x3C7040, kInactiveLook = 0x484848, kHoverLook = 0x7090B0, kItemsLook = 0x806030,
                   kThumbLook = 0xA0A8B0;

// The sheets of one window as earlier writers left them, each saved back once painted.
struct SharedSheets {
    const std::string& gameDir;
    std::vector<std::string> paths;
    std::vector<SampleCanvas> canvases;

    template <size_t N>
    SharedSheets(const std::string& dir, const int (&images)[N]) : gameDir(dir) {
        for (int image : images) {
            paths.push_back(DefaultResourcePaths().gameMenuImages[size_t(image)]);
            canvases.push_back(OpenSampleSheet(gameDir, paths.back(), 640, 480));
        }
    }
    bool Save() const {
        bool ok = true;
        for (size_t s = 0; s < paths.size(); ++s) ok = ok && SaveSampleSheet(gameDir, paths[s], canvases[s]);
        return ok;
    }
};

// A numbered look, or a digit piece showing its digit.
void Look(SampleCanvas& c, const Rect& r, uint32_t fill, unsigned number) {
    c.Panel(r.left, r.top, r.right, r.bottom, fill, kEdge);
    if (r.bottom - r.top >= 7 && r.right - r.left >= 5) c.Number(r.left, r.top, r.right, r.bottom, number, kLabel, 1);
}

void Digits(SampleCanvas& c, const ImagePiece* first) {
    for (int i = 0; i < 10; ++i) {
        const Rect& r = first[i].rect;
        c.Number(r.left, r.top, r.right, r.bottom, unsigned(i + 1) % 10, kLabel, 1);
    }
}

// A background piece with a well under each listed control; `window` is where the window's
// rectangle starts, so that control rectangles land on the piece.
template <size_t N>
void Background(SampleCanvas& c, const Rect& piece, uint32_t fill, int32_t windowLeft, int32_t windowTop,
                const std::array<Rect, N>& controls, std::initializer_list<int> wells) {
    c.Panel(piece.left, piece.top, piece.right, piece.bottom, fill, kEdge);
    for (int k : wells) {
        const Rect& r = controls[size_t(k)];
        const int32_t x = piece.left + r.left - windowLeft, y = piece.top + r.top - windowTop;
        c.Panel(x - 1, y - 1, x + r.right - r.left + 1, y + r.bottom - r.top + 1, kWell, kEdge);
    }
}

uint32_t TradeLookFill(int p) {
    switch (p) {
    case 1: return kReadyLook;
    case 2: return kInactiveLook;
    case 3: case 12: case 14: case 16: return kHoverLook;
    case 4: case 13: case 15: case 17: return kPressedLook;
    case 9: case 10: return kItemsLook;
    case 11: return kThumbLook;
    default: return kLook;
    }
}

bool TradeArt(const std::string& gameDir) {
    SharedSheets s(gameDir, CTradeMenu::kSheetImages);
    const auto& pieces = CTradeMenu::PieceTable();
    const auto& rects = CTradeMenu::ControlRects();
    Background(s.canvases[pieces[0].sheet], pieces[0].rect, kTradeBody, 453, 0, rects,
               {3, 5, 7, 9, 11, 12, 14, 16, 18, 20, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53});
    for (int p = 1; p <= 18; ++p) Look(s.canvases[pieces[size_t(p)].sheet], pieces[size_t(p)].rect, TradeLookFill(p), unsigned(p));
    for (int base : {CTradeMenu::kDigitPiece, CTradeMenu::kMoneyDigitPiece})
        Digits(s.canvases[pieces[size_t(base)].sheet], &pieces[size_t(base)]);
    return s.Save();
}

bool GuildNameArt(const std::string& gameDir) {
    SharedSheets s(gameDir, CGuildNameMenu::kSheetImages);
    const auto& pieces = CGuildNameMenu::PieceTable();
    const ImagePiece& body = pieces[CGuildNameMenu::kBody];
    Background(s.canvases[body.sheet], body.rect, kNameBody, 453, 0, CGuildNameMenu::ControlRects(), {1, 2});
    for (int p = 1; p < CGuildNameMenu::kPieceCount; ++p)
        Look(s.canvases[pieces[size_t(p)].sheet], pieces[size_t(p)].rect, p % 2 ? kLook : kPressedLook, unsigned(p));
    return s.Save();
}

bool DirectoryArt(const std::string& gameDir) {
    SharedSheets s(gameDir, CGuildDirectoryMenu::kSheetImages);
    const auto& pieces = CGuildDirectoryMenu::PieceTable();
    const ImagePiece& body = pieces[CGuildDirectoryMenu::kBody];
    const Rect& first = CGuildDirectoryMenu::ControlRects()[0];
    // The controls are laid out for the window at its own left and top before it is centred.
    Background(s.canvases[body.sheet], body.rect, kDirectoryBody, first.left - 10, first.top - 20,
               CGuildDirectoryMenu::ControlRects(), {10, 11, 12, 13, 14, 15});
    for (int p = 1; p < CGuildDirectoryMenu::kPieceCount; ++p) {
        const uint32_t fill = p == CGuildDirectoryMenu::kThumbLook ? kThumbLook : (p == 3 || p == 5 || p == 7 || p == 11)
                                                                                     ? kPressedLook
                                                                                     : kLook;
        Look(s.canvases[pieces[size_t(p)].sheet], pieces[size_t(p)].rect, fill, unsigned(p));
    }
    return s.Save();
}

bool WriteSocialWindows(const std::string& gameDir) {
    const SampleCanvas sheet = PartySheet();
    return WriteGameFile(gameDir, DefaultResourcePaths().gameMenuImages[size_t(CPartyMenu::kSheetImages[0])],
                         WriteBmp24(sheet.Width(), sheet.Height(), sheet.Pixels())) &&
           TradeArt(gameDir) && GuildNameArt(gameDir) && DirectoryArt(gameDir);
}

const bool kRegistered = RegisterSampleWriter("social-windows", WriteSocialWindows);

// The list's ground spans every row its view shows, under the name and school columns.
bool GuildMemberListArt(const std::string& gameDir) {
    using M = CGuildMembersMenu;
    SharedSheets s(gameDir, M::kSheetImages);
    const auto& pieces = M::PieceTable();
    const auto& rects = M::ControlRects();
    for (uint8_t view = M::kNoView; view <= M::kMembersView; ++view) {
        const Rect& bg = pieces[view].rect;
        SampleCanvas& c = s.canvases[pieces[view].sheet];
        c.Panel(bg.left, bg.top, bg.right, bg.bottom, kBody, kEdge);
        if (view == M::kNoView) continue;
        const uint8_t names = view == M::kOfficersView ? M::kOfficersNames : M::kMembersNames;
        const int shown = view == M::kOfficersView ? M::kOfficersRows : M::kMembersRows;
        const Rect& first = rects[names];
        c.Panel(bg.left + first.left - 453, bg.top + first.top, bg.left + rects[size_t(names + 1)].right - 453,
                bg.top + first.top + shown * M::kRowHeight, kList, kEdge);
    }
    for (size_t p = M::kMembersView + 1; p < pieces.size(); ++p)
        Look(s.canvases[pieces[p].sheet], pieces[p].rect, kLook, unsigned(p));
    return s.Save();
}

bool GuildApplicantsArt(const std::string& gameDir) {
    using A = CGuildApplicantsMenu;
    SharedSheets s(gameDir, A::kSheetImages);
    const auto& pieces = A::PieceTable();
    const Rect& body = pieces[0].rect;
    s.canvases[0].Panel(body.left, body.top, body.right, body.bottom, kBody, kEdge);
    for (size_t p = 1; p < pieces.size(); ++p) Look(s.canvases[pieces[p].sheet], pieces[p].rect, kLook, unsigned(p));
    return s.Save();
}

// After "window-art", which writes the question box's sheets whole.
const bool kGuildListsRegistered = RegisterSampleWriter(
    "windows-social-guild", [](const std::string& gameDir) { return GuildMemberListArt(gameDir) && GuildApplicantsArt(gameDir); });

}  // namespace
