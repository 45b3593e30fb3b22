#include "tools/lib/SampleMenuArt.h"

#include <cstddef>

#include "tools/lib/SampleCanvas.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr uint32_t kPanel = 0x18202C, kEdge = 0x6C8A9C, kRow = 0x303848, kWhite = 0xF8F8F0, kStrip = 0x202838,
                   kQuestionEdge = 0xE0A040, kText = 0xF0F0F0;

struct Box {
    int left, top, right, bottom;
};
constexpr Box kEmpty{0, 0, 0, 0};

void Piece(SampleCanvas& c, Box b, uint32_t fill, uint32_t edge) { c.Panel(b.left, b.top, b.right, b.bottom, fill, edge); }

// A message or question strip with its kind number.
void Message(SampleCanvas& c, Box b, unsigned kind, uint32_t edge = kEdge) {
    Piece(c, b, kStrip, edge);
    c.Number(b.left, b.top, b.left + 40, b.bottom, kind, kText, b.bottom - b.top >= 30 ? 4 : 2);
}

uint32_t Dim(uint32_t c, int shift) { return ((c >> shift) & (0x7F7F7F >> (shift - 1))) | 0x010101; }

// The three looks of a button, told apart by their brightness; an empty normal look is left out.
void Button(SampleCanvas& c, Box normal, Box hover, Box pressed, uint32_t hue) {
    if (normal.right > normal.left) Piece(c, normal, Dim(hue, 2), Dim(hue, 1));
    if (hover.right > hover.left) Piece(c, hover, Dim(hue, 1), kWhite);
    if (pressed.right > pressed.left) Piece(c, pressed, Dim(hue, 3), kWhite);
}

// A digit of a 5 x 7 face, one dot a pixel, for the 9 x 9 cells of the panel's numbers.
void Digit(SampleCanvas& c, int x, int y, int d, uint32_t colour) {
    static const char* kFace[10][7] = {
        {"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
        {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
        {"01110", "10001", "00001", "00110", "01000", "10000", "11111"},
        {"11110", "00001", "00001", "01110", "00001", "00001", "11110"},
        {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
        {"11111", "10000", "11110", "00001", "00001", "10001", "01110"},
        {"00110", "01000", "10000", "11110", "10001", "10001", "01110"},
        {"11111", "00001", "00010", "00100", "01000", "01000", "01000"},
        {"01110", "10001", "10001", "01110", "10001", "10001", "01110"},
        {"01110", "10001", "10001", "01111", "00001", "00010", "01100"},
    };
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 5; ++k)
            if (kFace[d][r][k] == '1') c.Put(x + k, y + r, colour);
}

// Image 4: the select window's panel with its three buttons, the tray with the turn and start
// buttons, their hover and pressed looks, the body-type marks, school labels and the fame title
// strip; also the creation window's three appearance buttons.
void SelectSheet(SampleCanvas& c) {
    Piece(c, {0, 0, 190, 480}, kPanel, kEdge);
    for (int row = 0; row < 14; ++row) c.Fill(20, 112 + 15 * row, 157, 113 + 15 * row, kRow);
    Button(c, {48, 385, 132, 400}, {504, 330, 588, 345}, {507, 427, 591, 442}, 0xC04040);   // quit
    Button(c, {48, 339, 132, 354}, {504, 298, 588, 313}, {507, 395, 591, 410}, 0x40C060);   // create
    Button(c, {48, 355, 132, 370}, {504, 314, 588, 329}, {507, 411, 591, 426}, 0xC0A040);   // delete
    // The tray at (304, 150) is drawn at (363, 412): the turn and start buttons sit in it.
    Piece(c, {304, 150, 422, 177}, kPanel, kEdge);
    Button(c, {315, 153, 332, 170}, {272, 244, 289, 261}, {272, 262, 289, 279}, 0x4080E0);
    Button(c, {337, 151, 385, 172}, {387, 298, 435, 319}, {387, 320, 435, 341}, 0xE0C040);
    Button(c, {389, 153, 406, 170}, {290, 244, 307, 261}, {290, 262, 307, 279}, 0x4080E0);
    Piece(c, {297, 315, 310, 333}, 0xE07080, kWhite);   // body type 2
    Piece(c, {311, 315, 324, 333}, 0x70A0E0, kWhite);   // body type 1
    const uint32_t kSchools[] = {0xC05030, 0x3090C0, 0x50B050};
    for (int s = 0; s < 3; ++s) {
        Piece(c, {217, 167 + 17 * s, 249, 183 + 17 * s}, kSchools[s], kWhite);
        c.Number(217, 167 + 17 * s, 249, 183 + 17 * s, unsigned(s + 1), kWhite);
    }
    for (int t = 0; t < 14; ++t) {
        Piece(c, {220, 318 + 11 * t, 274, 328 + 11 * t}, 0x101010 + 0x0C0A04 * uint32_t(t), 0xE0C070);
        c.Number(220, 318 + 11 * t, 274, 328 + 11 * t, unsigned(t), kWhite, 1);
    }
    // The creation window's appearance buttons (their normal look is part of its panel).
    Button(c, kEmpty, {383, 21, 412, 50}, {567, 21, 596, 50}, 0xA060C0);
    Button(c, kEmpty, {318, 81, 347, 110}, {502, 81, 531, 110}, 0xA060C0);
    Button(c, kEmpty, {383, 81, 412, 110}, {567, 81, 596, 110}, 0xA060C0);
}

// Image 3: the creation window's panel with the normal looks of its controls, and their other looks.
void CreateSheet(SampleCanvas& c) {
    Piece(c, {0, 0, 370, 480}, kPanel, kEdge);
    Piece(c, {53, 124, 169, 136}, 0x080808, kEdge);   // the name field
    for (Box b : {Box{93, 205, 122, 234}, Box{75, 242, 104, 271}, Box{112, 242, 141, 271}})
        Piece(c, b, 0x503060, 0xA060C0);   // appearance buttons at rest
    for (int k = 0; k < 5; ++k) c.Fill(195, 249 + 18 * k, 290, 261 + 18 * k, kRow);
    Button(c, {80, 138, 141, 163}, {400, 397, 461, 422}, {400, 423, 461, 448}, 0x40A0E0);   // name check
    Button(c, {83, 308, 109, 335}, {405, 232, 432, 259}, {405, 260, 432, 287}, 0xE07080);   // body type 2
    Button(c, {110, 308, 137, 335}, {433, 232, 460, 259}, {433, 260, 460, 287}, 0x70A0E0);  // body type 1
    Button(c, {238, 114, 252, 128}, {577, 25, 591, 38}, kEmpty, 0xC05030);                  // schools
    Button(c, {238, 135, 252, 149}, {577, 40, 591, 53}, kEmpty, 0x3090C0);
    Button(c, {238, 156, 252, 170}, {577, 55, 591, 68}, kEmpty, 0x50B050);
    Button(c, {58, 343, 108, 367}, {401, 65, 451, 89}, {401, 90, 451, 114}, 0x40C060);      // create
    Button(c, {112, 343, 162, 367}, {480, 64, 530, 88}, {480, 89, 530, 113}, 0xC04040);     // back
}

// Image 2: the dialogs' body, backdrop, OK and Cancel, delete question 3 and the delete check.
void DialogSheet(SampleCanvas& c) {
    Piece(c, {132, 178, 487, 264}, kStrip, kEdge);
    c.Fill(20, 15, 373, 99, 0x101018);
    Button(c, {511, 298, 556, 315}, {494, 43, 539, 61}, {494, 62, 539, 80}, 0x40C060);   // OK
    Button(c, {579, 298, 624, 315}, {567, 42, 612, 60}, {567, 61, 612, 79}, 0xC04040);   // Cancel
    Message(c, {133, 369, 441, 415}, 3, kQuestionEdge);
    // The delete check's text box shares the sheet: its question, field and OK and Cancel at rest.
    Message(c, {133, 294, 441, 340}, 2, kQuestionEdge);
    Piece(c, {200, 141, 365, 158}, 0x080808, kEdge);
    Piece(c, {372, 141, 417, 158}, Dim(0x40C060, 2), Dim(0x40C060, 1));
    Piece(c, {422, 141, 467, 158}, Dim(0xC04040, 2), Dim(0xC04040, 1));
}

// Image 0: messages 0, 2, 3, 4, 5, 7 and question 0.
void MessageSheet(SampleCanvas& c) {
    Message(c, {16, 251, 289, 269}, 0);
    Message(c, {329, 306, 602, 324}, 2);
    Message(c, {329, 266, 602, 284}, 3);
    Message(c, {329, 326, 602, 344}, 4);
    Message(c, {16, 231, 289, 249}, 5);
    Message(c, {13, 16, 296, 52}, 7);
    Message(c, {329, 286, 602, 304}, 0, kQuestionEdge);
}

// Image 5: the digits of the panel's numbers, messages 1 and 6 and question 1.
void DigitSheet(SampleCanvas& c) {
    for (int d = 0; d < 10; ++d) Digit(c, 401 + 10 * d + 2, 441 + 1, d, 0xF0E0B0);
    Message(c, {27, 337, 300, 355}, 1);
    Message(c, {27, 297, 300, 315}, 6);
    Message(c, {27, 318, 300, 335}, 1, kQuestionEdge);
}

}  // namespace

std::vector<uint32_t> SampleExternMenuArt(int image) {
    SampleCanvas c(kW, kH);
    switch (image) {
    case 0: MessageSheet(c); break;
    case 2: DialogSheet(c); break;
    case 3: CreateSheet(c); break;
    case 4: SelectSheet(c); break;
    case 5: DigitSheet(c); break;
    default: return {};
    }
    return c.Pixels();
}

// The label sheet of the world's overlay: the health bar's frame and fill and the four
// player-killing marks at the places the characters cut them from.
std::vector<uint32_t> SampleLabelSheet() {
    constexpr int w = kSampleLabelSheetWidth, h = kSampleLabelSheetHeight;
    std::vector<uint32_t> p(size_t(w) * h, 0);
    auto box = [&](int l, int t, int r, int b, uint32_t c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) p[size_t(y) * w + x] = c;
    };
    box(572, 210, 614, 216, 0x202020);   // bar frame: a dark case with a grey track
    box(573, 211, 613, 215, 0x808080);
    box(572, 90, 611, 93, 0xE02020);     // bar fill, red
    struct Mark { int x, y; uint32_t colour; };
    const Mark kMarks[] = {{327, 23, 0xFF9020}, {287, 23, 0xFF2020}, {327, 75, 0xB040FF}, {287, 75, 0xFFE040}};
    for (const Mark& m : kMarks) {
        box(m.x, m.y, m.x + 16, m.y + 16, 0x101010);
        box(m.x + 3, m.y + 3, m.x + 13, m.y + 13, m.colour);
    }
    return p;
}

void PutSampleDigitRow(std::vector<uint32_t>& sheet, int sheetWidth, int left, int top, int cellWidth, uint32_t colour) {
    const int height = int(sheet.size()) / sheetWidth;
    SampleCanvas c(sheetWidth, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < sheetWidth; ++x) c.Put(x, y, sheet[size_t(y) * size_t(sheetWidth) + size_t(x)]);
    for (int k = 0; k < 10; ++k) Digit(c, left + k * cellWidth + 1, top + 1, (k + 1) % 10, colour);
    sheet = c.Pixels();
}
