// The chat window's sheet in the sample folder (game-menu image 1): every piece at the place the
// window cuts it from, buttons in their three looks numbered by their control.
#include <string>

#include "data/ResourcePaths.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "windows/social/CChatWindow.h"

namespace {

constexpr uint32_t kFrame = 0x304058, kFrameEdge = 0x8090B0, kStrip = 0x202838, kInput = 0x101820,
                   kThumb = 0xC0C8D8, kText = 0xF0E8C0;
constexpr uint32_t kLooks[3] = {0x506070, 0x7090B0, 0x304050};   // normal, hovered, pressed
constexpr int kFirstButtonPiece = 3, kThumbPiece = 12;

const bool kRegistered = RegisterSampleWriter("chat-art", [](const std::string& gameDir) {
    SampleCanvas c(512, 64);
    const auto& pieces = CChatWindow::PieceTable();
    for (int p = 0; p < CChatWindow::kPieceCount; ++p) {
        const Rect& r = pieces[size_t(p)].rect;
        if (p < kFirstButtonPiece) {
            c.Panel(r.left, r.top, r.right, r.bottom, p == 0 ? kFrame : p == 1 ? kStrip : kInput, kFrameEdge);
        } else if (p == kThumbPiece) {
            c.Panel(r.left, r.top, r.right, r.bottom, kThumb, kFrameEdge);
        } else {
            const int button = p < kThumbPiece ? p - kFirstButtonPiece : p - kThumbPiece - 1;
            c.Panel(r.left, r.top, r.right, r.bottom, kLooks[button % 3], kFrameEdge);
            const unsigned control = p < kThumbPiece ? unsigned(button / 3) : unsigned(4 + button / 3);
            c.Number(r.left, r.top, r.right, r.bottom, control, kText, 1);
        }
    }
    return WriteGameFile(gameDir, DefaultResourcePaths().gameMenuImages[CChatWindow::kSheetImages[0]],
                         WriteBmp24(c.Width(), c.Height(), c.Pixels()));
});

}  // namespace
