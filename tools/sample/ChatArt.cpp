// The chat window's sheet in the sample folder (game-menu image 1): every piece at the place the
// window cuts it from, buttons in their three looks with their words or arrows.
#include <string>

#include "data/ResourcePaths.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/sampledata/SampleCanvas.h"
#include "tools/sampledata/SampleData.h"
#include "windows/social/CChatWindow.h"

namespace {

constexpr uint32_t kFrame = 0x304058, kFrameEdge = 0x8090B0, kStrip = 0x202838, kInput = 0x101820, kThumb = 0xC0C8D8;
constexpr SampleButtonLook kLooks[3] = {SampleButtonLook::kNormal, SampleButtonLook::kHover, SampleButtonLook::kPressed};
constexpr int kInputPiece = 2, kFirstButtonPiece = 3, kThumbPiece = 12;
// The buttons in piece order: hide, scroll up, scroll down, then whisper, guild and shout.
const char* const kLabels[6] = {"숨", nullptr, nullptr, "귓", "문", "외"};
constexpr SampleArrow kArrows[6] = {SampleArrow::kDown, SampleArrow::kUp, SampleArrow::kDown,
                                    SampleArrow::kLeft, SampleArrow::kLeft, SampleArrow::kLeft};

const bool kRegistered = RegisterSampleWriter("chat-art", [](const std::string& gameDir) {
    SampleCanvas c(512, 96);   // the channel buttons lie on the third row, down to y 81
    const auto& pieces = CChatWindow::PieceTable();
    for (int p = 0; p < CChatWindow::kPieceCount; ++p) {
        const Rect& r = pieces[size_t(p)].rect;
        if (p == kInputPiece) {
            // The input line is as high as the 12-pixel face, which inks all but its first row: a
            // plain well, with no border for the words to touch.
            c.Fill(r.left, r.top, r.right, r.bottom, kInput);
        } else if (p < kFirstButtonPiece) {
            c.Panel(r.left, r.top, r.right, r.bottom, p == 0 ? kFrame : kStrip, kFrameEdge);
        } else if (p == kThumbPiece) {
            c.Panel(r.left, r.top, r.right, r.bottom, kThumb, kFrameEdge);
        } else {
            const int piece = p < kThumbPiece ? p - kFirstButtonPiece : p - kFirstButtonPiece - 1;
            const int button = piece / 3;
            const SampleButtonLook look = kLooks[piece % 3];
            if (kLabels[button]) c.Button(r.left, r.top, r.right, r.bottom, kLabels[button], look);
            else c.ArrowButton(r.left, r.top, r.right, r.bottom, kArrows[button], look);
        }
    }
    return c.WordsFit("chat window") &&
           WriteGameFile(gameDir, DefaultResourcePaths().gameMenuImages[CChatWindow::kSheetImages[0]],
                         WriteBmp24(c.Width(), c.Height(), c.Pixels()));
});

}  // namespace
