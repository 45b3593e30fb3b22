// The art of the game's windows in the sample folder: the cursor sheet with every shape and both
// drag frames, the message-box sheets with their bodies, buttons in their three looks and one
// message image per kind showing the kind's number, and the three icon banks with an icon for
// every sample item and martial skill showing its icon number.
#include <algorithm>
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/lib/BitFileWriter.h"
#include "tools/lib/BmpWriter.h"
#include "tools/lib/GameFileWriter.h"
#include "tools/lib/ImageBlockWriter.h"
#include "tools/lib/SampleCanvas.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleMenuArt.h"
#include "tools/lib/SampleTables.h"
#include "windows/CMenuManager.h"
#include "windows/CMouseCursor.h"
#include "windows/MSGBoxOkCencelCombo.h"
#include "windows/MSGBoxOkCencelInput.h"
#include "windows/MSGBoxOkCencelText.h"
#include "windows/MSGBoxOkText.h"

namespace {

constexpr uint32_t kBody = 0x30405A, kBodyEdge = 0xC0C8D8, kMessage = 0x203048, kMessageEdge = 0xE0D090,
                   kMessageText = 0xF0E8C0, kField = 0x101820, kShade = 0x404860;
// The three looks of a button: normal, hovered, pressed.
constexpr uint32_t kLooks[3] = {0x506070, 0x7090B0, 0x304050};

void Panel(SampleCanvas& c, const Rect& r, uint32_t fill, uint32_t edge) {
    c.Panel(r.left, r.top, r.right, r.bottom, fill, edge);
}

void Message(SampleCanvas& c, const Rect& r, unsigned kind) {
    Panel(c, r, kMessage, kMessageEdge);
    c.Number(r.left, r.top, r.right, r.bottom, kind, kMessageText);
}

// Every look of every button of a box on the given sheet, numbered by its control.
void Buttons(SampleCanvas& c, const CUIWindow& box, uint8_t sheet, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) {
        const UIControl& k = box.controls[i];
        if (!k.ownRects || k.sheet != sheet || k.kind == kLabelControl) continue;
        const Rect* looks[3] = {&k.srcNormal, &k.srcHover, &k.srcPressed};
        for (int l = 0; l < 3; ++l) {
            const Rect& r = *looks[l];
            if (r.right <= r.left) continue;
            Panel(c, r, kLooks[l], kBodyEdge);
            c.Number(r.left, r.top, r.right, r.bottom, i, kMessageText, 1);
        }
    }
}

template <class Box>
void Prepare(Box& box) {
    box.controls.reset(new UIControl[box.controlCount]());
}

// A box laid out as its Create does, its body and buttons drawn on its first sheet.
template <class Box>
void LayOut(Box& box, SampleCanvas& sheet) {
    Prepare(box);
    box.LayOutControls();
    Panel(sheet, box.bodySrc, kBody, kBodyEdge);
    Buttons(sheet, box, 0, box.controlCount);
}

// The arrow at the sheet's place of a shape: a wedge widening downwards, then a short stem; its tip
// is the top-left corner.
void Arrow(SampleCanvas& c, const Rect& r, uint32_t fill, uint32_t edge) {
    const int height = r.bottom - r.top;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < r.right - r.left; ++x) {
            const bool wedge = y < 17 && x <= y * 2 / 3;
            const bool stem = y >= 12 && x >= (y - 12) / 2 + 3 && x <= (y - 12) / 2 + 6;
            if (!wedge && !stem) continue;
            const bool border = x == 0 || (wedge && x == y * 2 / 3) || y == 16 || (stem && !wedge);
            c.Put(r.left + x, r.top + y, border ? edge : fill);
        }
}

SampleCanvas CursorSheet() {
    CMouseCursor cursor;
    cursor.LayOutShapes();
    SampleCanvas c(640, 256);
    Arrow(c, cursor.defaultRect, 0xF8F8F0, 0x202020);
    Arrow(c, cursor.staticRect, 0xF8D040, 0x402000);
    // Each animation frame is a numbered ring whose colour turns with the frame.
    for (int k = 0; k < CMouseCursor::kFramesA; ++k) {
        const Rect& r = cursor.framesA[k];
        c.Frame(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 0xF04040 + uint32_t(k) * 0x1000);
        c.Number(r.left, r.top, r.right, r.bottom, unsigned(k), 0xF0F0F0, 1);
    }
    for (int k = 0; k < 18; ++k) {
        const Rect& r = cursor.framesB[k];
        c.Frame(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 0x40C0F0 + uint32_t(k) * 0x0100);
        c.Number(r.left, r.top, r.right, r.bottom, unsigned(k), 0xF0F0F0, 1);
    }
    const Rect& d = cursor.dragFrameRect;
    c.Frame(d.left, d.top, d.right, d.bottom, 0xF0E060);
    const Rect& u = cursor.upgradeFrameRect;
    c.Frame(u.left, u.top, u.right, u.bottom, 0x60F0A0);
    return c;
}

// Image 27 (kinds 0 to 9) and image 30 (kinds 10 to 20) of the message box.
void OkSheets(SampleCanvas& first, SampleCanvas& second) {
    MSGBoxOkText box;
    LayOut(box, first);
    Panel(second, box.bodySrc, kBody, kBodyEdge);
    for (uint8_t kind = 0; kind <= MSGBoxOkText::kLastKind; ++kind) {
        box.Open(kind, nullptr);
        Message(kind >= 10 ? second : first, box.messageSrc, kind);
    }
}

// Image 23 (every kind but 15 and 16) and image 18 (kinds 15 and 16) of the question box.
void QuestionSheets(SampleCanvas& first, SampleCanvas& second) {
    MSGBoxOkCencelText box;
    LayOut(box, first);
    for (uint8_t kind = 1; kind <= MSGBoxOkCencelText::kLastKind; ++kind) {
        box.Open(kind);
        Message(kind == 15 || kind == 16 ? second : first, box.messageSrc, kind);
    }
}

SampleCanvas ComboSheet() {
    SampleCanvas c(640, 480);
    MSGBoxOkCencelCombo box;
    Prepare(box);
    for (uint8_t kind = 0; kind <= 1; ++kind) {
        box.Open(kind, 0, "");
        Panel(c, box.bodySrc, kBody, kBodyEdge);
    }
    for (uint8_t kind = 0; kind <= 1; ++kind) {
        box.Open(kind, 0, "");
        Buttons(c, box, 0, 4);
        Message(c, box.messageSrc, kind);
    }
    return c;
}

// Image 25 for kinds 0 and 1, start-screen image 2 for the delete check (kind 2).
void InputSheets(SampleCanvas& first, SampleCanvas& check) {
    MSGBoxOkCencelInput box;
    LayOut(box, first);
    for (uint8_t kind = 0; kind <= 1; ++kind) {
        box.Open(kind);
        Message(first, box.messageSrc, kind);
    }
    box.Open(MSGBoxOkCencelInput::kDeleteCheck);
    check.Fill(box.shadeSrc.left, box.shadeSrc.top, box.shadeSrc.right, box.shadeSrc.bottom, kShade);
    Panel(check, box.bodySrc, kBody, kBodyEdge);
    Message(check, box.messageSrc, MSGBoxOkCencelInput::kDeleteCheck);
    Panel(check, box.controls[2].srcNormal, kField, kBodyEdge);
    Buttons(check, box, 1, 2);
}

std::vector<uint8_t> Bmp(const SampleCanvas& c) { return WriteBmp24(c.Width(), c.Height(), c.Pixels()); }

// An icon: a panel in a colour of its number, the number on it.
std::vector<uint8_t> Icon(int size, unsigned number) {
    SampleCanvas c(size, size);
    const uint32_t hue = 0x402010 + ((number * 0x1F3D5B) & 0x7F7F7F);
    c.Panel(0, 0, size, size, hue, 0xE0E0E0);
    c.Number(0, 0, size, size, number, 0xFFFFFF, size >= 48 ? 3 : 1);
    std::vector<uint16_t> pixels(c.Pixels().size());
    std::transform(c.Pixels().begin(), c.Pixels().end(), pixels.begin(), [](uint32_t rgb) {
        return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
    });
    return EncodeImageBlock(uint16_t(size), uint16_t(size), pixels, BlockEncoding::kRunLength);
}

// A bank holding icon numbers 1 to count (entry n - 1 is icon n).
std::vector<uint8_t> Bank(int size, unsigned count) {
    std::vector<std::vector<uint8_t>> blocks;
    for (unsigned n = 1; n <= count; ++n) blocks.push_back(Icon(size, n));
    return WriteBitFile(blocks);
}

bool WriteWindowArt(const std::string& gameDir) {
    const ResourcePaths& paths = DefaultResourcePaths();
    SampleCanvas okFirst(640, 480), okSecond(640, 480), textFirst(640, 480), textSecond(640, 480),
        inputFirst(640, 480), check(640, 480);
    // The delete check's sheet is the character screens' dialog sheet: their pieces first.
    const std::vector<uint32_t> dialogs = SampleExternMenuArt(int(kDeleteCheckImage));
    for (int y = 0; y < check.Height(); ++y)
        for (int x = 0; x < check.Width(); ++x) check.Put(x, y, dialogs[size_t(y) * 640 + x]);
    OkSheets(okFirst, okSecond);
    QuestionSheets(textFirst, textSecond);
    InputSheets(inputFirst, check);
    ModalKind = 0;   // laying out opened the boxes
    const SampleTables tables = MakeSampleTables();
    unsigned itemIcons = 0, skillIcons = 0;
    for (const ItemRecord& r : tables.items) itemIcons = std::max<unsigned>(itemIcons, r.iconNumber);
    for (const MoogongSkillRecord& r : tables.moogongSkills) skillIcons = std::max<unsigned>(skillIcons, r.iconNumber);
    const auto& menu = paths.gameMenuImages;
    return WriteGameFile(gameDir, menu[kCursorSheetImage], Bmp(CursorSheet())) &&
           WriteGameFile(gameDir, menu[MSGBoxOkText::kOkImage], Bmp(okFirst)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkText::kItemImage], Bmp(okSecond)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkCencelText::kQuestionImage], Bmp(textFirst)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkCencelText::kUseImage], Bmp(textSecond)) &&
           WriteGameFile(gameDir, menu[MSGBoxOkCencelCombo::kArtImage], Bmp(ComboSheet())) &&
           WriteGameFile(gameDir, menu[MSGBoxOkCencelInput::kArtImage], Bmp(inputFirst)) &&
           WriteGameFile(gameDir, paths.externMenuImages[kDeleteCheckImage], Bmp(check)) &&
           WriteGameFile(gameDir, CMenuManager::kItemIconBank, Bank(32, itemIcons)) &&
           WriteGameFile(gameDir, CMenuManager::kItemFullIconBank, Bank(64, itemIcons)) &&
           WriteGameFile(gameDir, CMenuManager::kSkillIconBank, Bank(32, skillIcons));
}

const bool kRegistered = RegisterSampleWriter("window-art", WriteWindowArt);

}  // namespace

bool IsWindowArtImage(size_t gameMenuImage) {
    return std::find(std::begin(kWindowArtImages), std::end(kWindowArtImages), gameMenuImage) !=
               std::end(kWindowArtImages) ||
           std::find(std::begin(kInventoryArtImages), std::end(kInventoryArtImages), gameMenuImage) !=
               std::end(kInventoryArtImages);
}
