// The art of the menu bar, the status window, the death dialog, the help book, the region map and
// the compass in the sample folder: each piece at the place its window's table gives, in a colour of
// its own with its number on it (digits show their digit), the nine help pages, the four region
// pictures as Targa files drawn to the map marker's scale, and the compass picture with its dial and
// needle.
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleSheetFile.h"
#include "tools/lib/TargaWriter.h"
#include "windows/items/CCompass.h"
#include "windows/items/CDeathDialog.h"
#include "windows/items/CHelpMenu.h"
#include "windows/items/CMapMenu.h"
#include "windows/items/CMenuBar.h"
#include "windows/items/CStatusMenu.h"

namespace {

constexpr uint32_t kEdge = 0xE0E0E0, kText = 0xFFFFFF, kBackground = 0x283848;
constexpr uint32_t kLooks[3] = {0x506070, 0x7090B0, 0x304050};   // normal, hovered, pressed

uint32_t Hue(unsigned n) { return 0x402010 + ((n * 0x1F3D5B) & 0x7F7F7F); }

void Piece(SampleCanvas& c, const Rect& r, uint32_t fill, unsigned number) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    c.Panel(r.left, r.top, r.right, r.bottom, fill, kEdge);
    const int h = r.bottom - r.top, w = r.right - r.left;
    c.Number(r.left, r.top, r.right, r.bottom, number, kText, h >= 12 && w >= 8 ? 2 : 1);
}

// A digit piece: its digit on black, so that numbers read as numbers.
void Digit(SampleCanvas& c, const Rect& r, unsigned digit) {
    c.Number(r.left, r.top, r.right, r.bottom, digit, kText, r.bottom - r.top >= 12 ? 2 : 1);
}

struct Sheets {
    std::string gameDir;
    const std::vector<std::string>& paths;
    bool ok = true;

    SampleCanvas Open(int image, int w, int h) { return OpenSampleSheet(gameDir, paths[size_t(image)], w, h); }
    void Save(int image, const SampleCanvas& c) { ok &= SaveSampleSheet(gameDir, paths[size_t(image)], c); }
};

void MenuBar(Sheets& s) {
    SampleCanvas c = s.Open(CMenuBar::kSheetImage, 1024, 480);
    const auto& t = CMenuBar::PieceTable();
    c.Panel(t[0].rect.left, t[0].rect.top, t[0].rect.right, t[0].rect.bottom, kBackground, kEdge);
    for (int b = 0; b < CMenuBar::kControlCount; ++b)
        for (int look = 0; look < 3; ++look) Piece(c, t[size_t(3 * b + look + 1)].rect, kLooks[look], unsigned(b));
    s.Save(CMenuBar::kSheetImage, c);
}

void Status(Sheets& s) {
    const auto& t = CStatusMenu::PieceTable();
    SampleCanvas sheets[2] = {s.Open(CStatusMenu::kSheetImages[0], 1024, 480),
                              s.Open(CStatusMenu::kSheetImages[1], 1024, 240)};
    for (int p = 0; p < CStatusMenu::kPieceCount; ++p) {
        SampleCanvas& c = sheets[t[size_t(p)].sheet];
        const Rect& r = t[size_t(p)].rect;
        if (p >= CStatusMenu::kLargeDigits && p < CStatusMenu::kLargeDigits + 10)
            Digit(c, r, unsigned(p - CStatusMenu::kLargeDigits + 1) % 10);
        else if (p >= CStatusMenu::kSmallDigits && p < CStatusMenu::kSmallDigits + 10)
            Digit(c, r, unsigned(p - CStatusMenu::kSmallDigits + 1) % 10);
        else if (p == 0)
            c.Panel(r.left, r.top, r.right, r.bottom, kBackground, kEdge);
        else if (p == CStatusMenu::kFameGaugePiece)
            c.Fill(r.left, r.top, r.right, r.bottom, 0xF0C040);
        else
            Piece(c, r, Hue(unsigned(p)), unsigned(p));
    }
    s.Save(CStatusMenu::kSheetImages[0], sheets[0]);
    s.Save(CStatusMenu::kSheetImages[1], sheets[1]);
}

void Death(Sheets& s) {
    SampleCanvas c = s.Open(CDeathDialog::kSheetImage, 1024, 480);
    const auto& t = CDeathDialog::PieceTable();
    c.Panel(t[0].rect.left, t[0].rect.top, t[0].rect.right, t[0].rect.bottom, kBackground, kEdge);
    for (int p = 1; p < CDeathDialog::kPieceCount; ++p) Piece(c, t[size_t(p)].rect, kLooks[(p - 1) % 3], unsigned((p - 1) / 3));
    s.Save(CDeathDialog::kSheetImage, c);
}

void HelpPages(Sheets& s) {
    for (int page = 0; page < CHelpMenu::kPageCount; ++page) {
        SampleCanvas c(640, 480, 0x182028);
        c.Frame(0, 0, 640, 480, kEdge);
        c.Number(0, 0, 640, 480, unsigned(page), Hue(unsigned(page) + 3) | 0x808080, 12);
        s.ok &= WriteGameFile(s.gameDir, s.paths[size_t(CHelpMenu::kFirstImage + page)],
                              WriteBmp24(640, 480, c.Pixels()));
    }
}

// A region picture: grid lines every 100 tiles where the marker stands for them, the region's number.
void RegionPictures(Sheets& s) {
    for (int region = 1; region <= CMapMenu::kRegionCount; ++region) {
        const int w = CMapMenu::kPictureWidth, h = CMapMenu::kPictureHeight;
        const int offX = region == 4 ? 51 : 16, offY = region == 4 ? 55 : 13;
        SampleCanvas c(w, h, 0x204020 + uint32_t(region) * 0x100010);
        for (int tile = 100; tile <= 700; tile += 100) {
            const int x = (tile - 30) * 225 / 700 + offX - 2, y = (tile - 30) * 225 / 700 + offY - 2;
            c.Fill(x, 0, x + 1, h, 0x80A080);
            c.Fill(0, y, w, y + 1, 0x80A080);
        }
        c.Frame(0, 0, w, h, kEdge);
        c.Number(0, 0, w, 60, unsigned(region), kText, 4);
        std::vector<uint32_t> rgba(c.Pixels().size());
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = c.Pixels()[i] << 8 | 0xFF;
        s.ok &= WriteGameFile(s.gameDir, s.paths[size_t(CMapMenu::kFirstRegionImage + region - 1)],
                              WriteTarga(uint16_t(w), uint16_t(h), rgba, TargaOptions{}));
    }
}

void Marker(Sheets& s) {
    SampleCanvas c = s.Open(CMapMenu::kMarkerImage, 64, 200);
    const Rect& r = CMapMenu::kMarkerSource;
    c.Panel(r.left, r.top, r.right, r.bottom, 0xF02020, 0xFFFFFF);
    c.Put(r.left + 4, r.top + 4, 0xFFFF00);
    s.Save(CMapMenu::kMarkerImage, c);
}

// The compass picture: a round dial with its north tick, and a needle pointing up from the centre.
void CompassPicture(Sheets& s) {
    SampleCanvas c = s.Open(8, 80, 150);
    const int dx = CCompass::kDialLeft, dy = CCompass::kDialTop;
    for (int y = 0; y < CCompass::kDialH; ++y)
        for (int x = 0; x < CCompass::kDialW; ++x) {
            const int ex = x - CCompass::kDialW / 2, ey = y - CCompass::kDialH / 2;
            const int d = ex * ex * 23 * 23 + ey * ey * 29 * 29;   // inside the ellipse of the dial
            if (d <= 23 * 23 * 29 * 29) c.Put(dx + x, dy + y, d >= 20 * 20 * 29 * 29 ? 0xC0A060 : 0x304050);
        }
    c.Fill(dx + 28, dy + 1, dx + 30, dy + 5, 0xF0F0F0);
    const int nx = CCompass::kNeedleLeft, ny = CCompass::kNeedleTop, half = CCompass::kNeedleHalf;
    for (int y = 2; y <= half; ++y) {
        const int width = (y - 2) / 6 + 1;
        c.Fill(nx + half - width + 1, ny + y, nx + half + width, ny + y + 1, y < 10 ? 0xF03030 : 0xE0E0E0);
    }
    s.Save(8, c);
}

bool WriteHudWindows(const std::string& gameDir) {
    Sheets s{gameDir, DefaultResourcePaths().gameMenuImages};
    MenuBar(s);
    Status(s);
    Death(s);
    HelpPages(s);
    RegionPictures(s);
    Marker(s);
    CompassPicture(s);
    return s.ok;
}

const bool kRegistered = RegisterSampleWriter("windows-hud", WriteHudWindows);

}  // namespace
