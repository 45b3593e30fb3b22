// The NPC window's art in the sample folder: its pieces painted onto game-menu images 3, 5 and 10
// over what earlier writers put there (the world labels share image 5), each piece numbered, the
// digit pieces showing their digit and the mode titles their mode.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "platform/ImageFile.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "windows/items/CNpcMenu.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr uint32_t kBack = 0x283848, kEdge = 0xC0C8D8, kButton = 0x506070, kHover = 0x7090B0, kPressed = 0x304050,
                   kText = 0xF0E8C0;

// The sheet as an earlier writer left it, grown to 640 x 480; black where there was nothing.
SampleCanvas Existing(const std::string& gameDir, std::string gamePath) {
    SampleCanvas c(kWidth, kHeight);
    for (char& ch : gamePath)
        if (ch == '\\') ch = '/';
    std::ifstream f(gameDir + "/" + gamePath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (auto d = imagefile::DecodeBmp(bytes))
        for (int y = 0; y < d->height && y < kHeight; ++y)
            for (int x = 0; x < d->width && x < kWidth; ++x) c.Put(x, y, d->argb[size_t(y) * d->width + x] & 0xFFFFFF);
    return c;
}

uint32_t LookOf(int piece) {
    switch (piece) {
    case 3: case 11: case 14: case 17: case 20: return kHover;
    case 4: case 12: case 15: case 18: case 21: return kPressed;
    default: return kButton;
    }
}

bool WriteNpcMenuArt(const std::string& gameDir) {
    const auto& menu = DefaultResourcePaths().gameMenuImages;
    std::vector<SampleCanvas> sheets;
    for (int image : CNpcMenu::kSheetImages) sheets.push_back(Existing(gameDir, menu[size_t(image)]));
    const auto& pieces = CNpcMenu::PieceTable();
    for (int p = 0; p < CNpcMenu::kPieceCount; ++p) {
        const ImagePiece& piece = pieces[size_t(p)];
        SampleCanvas& c = sheets[piece.sheet];
        const Rect& r = piece.rect;
        if (p <= 1) {
            c.Panel(r.left, r.top, r.right, r.bottom, kBack, kEdge);
            continue;
        }
        if (p >= 23) {   // digits: 1..9, then 0, twice
            c.Number(r.left, r.top, r.right, r.bottom, unsigned((p - 23) % 10 + 1) % 10, kText, 1);
            continue;
        }
        c.Panel(r.left, r.top, r.right, r.bottom, LookOf(p), kEdge);
        c.Number(r.left, r.top, r.right, r.bottom, unsigned(p), kText, 1);
    }
    bool ok = true;
    for (size_t s = 0; s < sheets.size(); ++s)
        ok = ok && WriteGameFile(gameDir, menu[size_t(CNpcMenu::kSheetImages[s])],
                                 WriteBmp24(kWidth, kHeight, sheets[s].Pixels()));
    return ok;
}

const bool kRegistered = RegisterSampleWriter("npc-menu", WriteNpcMenuArt);

}  // namespace
