// The art of the warehouse, the paid-service dialog and the item upgrade window in the sample folder:
// each window's pieces on its own sheet (game-menu images 28, 29 and 31), the backgrounds as framed
// panels, buttons and labels numbered by their piece, digits and page buttons showing their value.
#include <string>

#include "data/ResourcePaths.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "windows/items/CItemUpgradeMenu.h"
#include "windows/items/CNpcServiceDialog.h"
#include "windows/items/CWarehouseMenu.h"

namespace {

constexpr uint32_t kBackground = 0x283848, kEdge = 0xC0C8D8, kPiece = 0x506070, kText = 0xF0E8C0,
                   kBlocked = 0x603030, kPicture = 0x407050;

// The value a piece shows: a digit, a page number, or the piece's own number.
using ValueOf = unsigned (*)(int piece);

template <size_t N>
SampleCanvas Sheet(const std::array<ImagePiece, N>& pieces, uint8_t sheet, int backgrounds, ValueOf value,
                   uint32_t (*fill)(int piece)) {
    SampleCanvas c(640, 480);
    for (size_t p = 0; p < N; ++p) {
        const ImagePiece& piece = pieces[p];
        if (piece.sheet != sheet) continue;
        const Rect& r = piece.rect;
        if (int(p) < backgrounds) {
            c.Panel(r.left, r.top, r.right, r.bottom, kBackground, kEdge);
            continue;
        }
        c.Panel(r.left, r.top, r.right, r.bottom, fill(int(p)), kEdge);
        c.Number(r.left, r.top, r.right, r.bottom, value(int(p)), kText, 1);
    }
    return c;
}

unsigned Digit(int piece, int base) { return unsigned((piece - base + 1) % 10); }

unsigned WarehouseValue(int p) {
    if (p >= CWarehouseMenu::kDigitBase && p < CWarehouseMenu::kDigitBase + 10) return Digit(p, CWarehouseMenu::kDigitBase);
    if (p >= 24) return unsigned((p - 24) % 10 + 1);   // page buttons, then the current page's
    return unsigned(p);
}

unsigned UpgradeValue(int p) {
    if (p >= CItemUpgradeMenu::kDigitBase && p < CItemUpgradeMenu::kDigitBase + 10) return Digit(p, CItemUpgradeMenu::kDigitBase);
    if (p >= CItemUpgradeMenu::kLabelPiece && p < CItemUpgradeMenu::kBlockedLabelPiece + 18)
        return unsigned(OptionTypeOfRow((p - CItemUpgradeMenu::kLabelPiece) % 18));   // the row's option type
    return unsigned(p);
}

unsigned OwnNumber(int p) { return unsigned(p); }

uint32_t WarehouseFill(int p) { return p >= 34 ? 0x806030 : kPiece; }   // the current page stands out
uint32_t UpgradeFill(int p) {
    return p >= CItemUpgradeMenu::kBlockedLabelPiece && p < CItemUpgradeMenu::kDigitBase ? kBlocked : kPiece;
}
uint32_t ServiceFill(int p) { return p >= CNpcServiceDialog::kPictureB ? kPicture : kPiece; }

bool WriteStoreWindows(const std::string& gameDir) {
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    auto put = [&](int image, const SampleCanvas& c) {
        return WriteGameFile(gameDir, menu[size_t(image)], WriteBmp24(c.Width(), c.Height(), c.Pixels()));
    };
    return put(CWarehouseMenu::kSheetImages[0], Sheet(CWarehouseMenu::PieceTable(), 0, 1, WarehouseValue, WarehouseFill)) &&
           put(CNpcServiceDialog::kSheetImages[0], Sheet(CNpcServiceDialog::PieceTable(), 0, 1, OwnNumber, ServiceFill)) &&
           put(CItemUpgradeMenu::kSheetImages[2], Sheet(CItemUpgradeMenu::PieceTable(), 2, 2, UpgradeValue, UpgradeFill));
}

// Runs after the plain frames of "models", which it replaces for these three images.
const bool kRegistered = RegisterSampleWriter("store-windows", WriteStoreWindows);

}  // namespace
