// The inventory's art in the sample folder: game-menu image 2 with the window's background, its
// buttons, thumb and tints beside the world's label marks, and image 8 with the upgrade flash beside
// the system window's first page; both sheets are shared. Each piece has its own colour and number.
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleMenuArt.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/items/CSystemMenu.h"

namespace {

constexpr int kSheetWidth = 640, kSheetHeight = 512;
constexpr uint32_t kBody = 0x283848, kEdge = 0xB0B8C8, kWell = 0x101820, kText = 0xF0E8C0;
constexpr int32_t kWindowLeft = 453;

uint32_t PieceHue(int piece) { return 0x304050 + ((unsigned(piece) * 0x2B1D37u) & 0x7F7F7Fu); }

void NumberedPanel(SampleCanvas& c, const Rect& r, int piece) {
    c.Panel(r.left, r.top, r.right, r.bottom, PieceHue(piece), kEdge);
    c.Number(r.left, r.top, r.right, r.bottom, unsigned(piece), kText, 1);
}

// The window's background with a well under every slot and the scroll track.
void Background(SampleCanvas& c, const Rect& r) {
    c.Panel(r.left, r.top, r.right, r.bottom, kBody, kEdge);
    const auto& controls = CInventoryMenu::ControlRects();
    for (uint8_t k = CInventoryMenu::kFirstEquipControl; k <= CInventoryMenu::kLastBagControl; ++k) {
        const Rect& s = controls[k];
        c.Panel(r.left + s.left - kWindowLeft - 1, r.top + s.top - 1, r.left + s.right - kWindowLeft + 1,
                r.top + s.bottom + 1, kWell, kEdge);
    }
    const Rect& thumb = controls[CInventoryMenu::kThumb];
    c.Fill(r.left + thumb.left - kWindowLeft + 4, r.top + CInventoryMenu::kTrackTop - CInventoryMenu::kThumbHeight,
           r.left + thumb.left - kWindowLeft + 7, r.top + CInventoryMenu::kTrackBottom, kWell);
}

bool WriteInventoryArt(const std::string& gameDir) {
    // The window's pieces lie on its sheets 0 and 3 only.
    SampleCanvas own(kSheetWidth, kSheetHeight), flash(kSheetWidth, kSheetHeight);
    const std::vector<uint32_t> labels = SampleLabelSheet();
    for (int y = 0; y < kSampleLabelSheetHeight; ++y)
        for (int x = 0; x < kSampleLabelSheetWidth; ++x) own.Put(x, y, labels[size_t(y) * kSampleLabelSheetWidth + x]);
    auto sheetOf = [&](const ImagePiece& piece) -> SampleCanvas& { return piece.sheet == 3 ? flash : own; };
    const auto& pieces = CInventoryMenu::PieceTable();
    Background(sheetOf(pieces[CInventoryMenu::kBackground]), pieces[CInventoryMenu::kBackground].rect);
    for (int p = 1; p < CInventoryMenu::kPieceCount; ++p) {
        const ImagePiece& piece = pieces[size_t(p)];
        if (p >= CInventoryMenu::kFirstFlash) {
            // A flash frame: a ring that narrows with the frame.
            const int inset = p - CInventoryMenu::kFirstFlash;
            SampleCanvas& c = sheetOf(piece);
            for (int w = 0; w < 3; ++w)
                c.Frame(piece.rect.left + inset + w, piece.rect.top + inset + w, piece.rect.right - inset - w,
                        piece.rect.bottom - inset - w, PieceHue(p));
            c.Number(piece.rect.left, piece.rect.top, piece.rect.right, piece.rect.bottom, unsigned(p), kText, 1);
        } else {
            NumberedPanel(sheetOf(piece), piece.rect, p);
        }
    }
    // The system window's first page lies on the flash's sheet (its sheet 0 is game-menu image 8).
    const ImagePiece& page = CSystemMenu::PieceTable()[0];
    flash.Panel(page.rect.left, page.rect.top, page.rect.right, page.rect.bottom, kBody, kEdge);
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    return WriteGameFile(gameDir, menu[size_t(CInventoryMenu::kSheetImages[0])],
                         WriteBmp24(own.Width(), own.Height(), own.Pixels())) &&
           WriteGameFile(gameDir, menu[size_t(CInventoryMenu::kSheetImages[3])],
                         WriteBmp24(flash.Width(), flash.Height(), flash.Pixels()));
}

const bool kRegistered = RegisterSampleWriter("inventory-art", WriteInventoryArt);

}  // namespace
