// The art of the quick-slot bar, the active martial-skill panel and both martial-skill windows in the
// sample folder: each piece a numbered panel at the place its window cuts it from, digits as digits,
// gauges as plain bars, painted onto the sheets they share with other windows.
#include <string>
#include <utility>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleSheetFile.h"
#include "windows/items/CActiveMoogongPanel.h"
#include "windows/items/CMoogongExMenu.h"
#include "windows/items/CMoogongMenu.h"
#include "windows/items/CQuickSlotBar.h"

namespace {

constexpr uint32_t kBack = 0x283040, kEdge = 0xB0B8C8, kText = 0xF0E8C0, kPlate = 0x3A3050, kGauge = 0xD04030;

struct Roles {
    int digitFirst = -1;   // pieces digitFirst..+9 show 1..9 and 0
    int gaugeFirst = -1, gaugeLast = -1;
};

template <size_t N>
void Paint(SampleCanvas& c, const std::array<ImagePiece, N>& table, uint8_t sheet, const Roles& roles,
           int firstPiece = 0) {
    for (size_t p = size_t(firstPiece); p < N; ++p) {
        const ImagePiece& piece = table[p];
        if (piece.sheet != sheet) continue;
        const Rect& r = piece.rect;
        if (r.right - r.left <= 2 || r.bottom - r.top <= 2) continue;   // spacers stay black (keyed)
        const int i = int(p);
        if (roles.digitFirst >= 0 && i >= roles.digitFirst && i < roles.digitFirst + 10) {
            const unsigned digit = unsigned((i - roles.digitFirst + 1) % 10);
            c.Number(r.left, r.top, r.right, r.bottom, digit, kText, r.bottom - r.top >= 10 ? 2 : 1);
        } else if (i >= roles.gaugeFirst && i <= roles.gaugeLast) {
            c.Fill(r.left, r.top, r.right, r.bottom, kGauge + uint32_t(i - roles.gaugeFirst) * 0x002040);
        } else {
            c.Panel(r.left, r.top, r.right, r.bottom, p == 0 ? kBack : kPlate, kEdge);
            if (p != 0) c.Number(r.left, r.top, r.right, r.bottom, unsigned(p), kText, 1);
        }
    }
}

bool WriteSlotArt(const std::string& gameDir) {
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    auto open = [&](int image) { return OpenSampleSheet(gameDir, menu[size_t(image)], 640, 480); };
    SampleCanvas image0 = open(0), image10 = open(10), image6 = open(6), image3 = open(3), image14 = open(14),
                 image7 = open(7);
    Paint(image0, CQuickSlotBar::PieceTable(), 0, {});
    Paint(image10, CQuickSlotBar::PieceTable(), 1, {CQuickSlotBar::kFirstDigitPiece});
    Paint(image0, CActiveMoogongPanel::PieceTable(), 0, {20, 15, 18});
    Paint(image6, CMoogongMenu::PieceTable(), 0, {});
    Paint(image3, CMoogongMenu::PieceTable(), 1, {});
    Paint(image14, CMoogongMenu::PieceTable(), 2, {});
    Paint(image7, CMoogongExMenu::PieceTable(), 1, {});
    Paint(image3, CMoogongExMenu::PieceTable(), 2, {});
    const std::pair<int, const SampleCanvas*> sheets[] = {{0, &image0}, {10, &image10}, {6, &image6},
                                                          {3, &image3}, {14, &image14}, {7, &image7}};
    bool ok = true;
    for (const auto& [image, canvas] : sheets) ok &= SaveSampleSheet(gameDir, menu[size_t(image)], *canvas);
    return ok;
}

// After "models", whose plain frames these sheets replace.
const bool kRegistered = RegisterSampleWriter("window-slots", WriteSlotArt);

}  // namespace
