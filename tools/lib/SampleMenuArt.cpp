#include "tools/lib/SampleMenuArt.h"

#include <string>

namespace {

constexpr int kW = 640, kH = 480;

struct Box {
    int left, top, right, bottom;
};

class Canvas {
public:
    Canvas() : p(size_t(kW) * kH, 0) {}

    // A filled rectangle with a lighter two-pixel border.
    void Piece(Box b, uint32_t fill, uint32_t border) {
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                const bool edge = x < b.left + 2 || y < b.top + 2 || x >= b.right - 2 || y >= b.bottom - 2;
                Put(x, y, edge ? border : fill);
            }
    }
    // Digits of a 3 x 5 font, `scale` pixels a dot, from (x, y).
    void Number(int x, int y, const std::string& digits, int scale, uint32_t colour) {
        static const char* kFont[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                        "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                        "111101111101111", "111101111001111"};
        for (char c : digits) {
            if (c < '0' || c > '9') continue;
            const char* glyph = kFont[c - '0'];
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 3; ++k)
                    if (glyph[r * 3 + k] == '1')
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx) Put(x + k * scale + dx, y + r * scale + dy, colour);
            x += 4 * scale;
        }
    }
    // Digits of a 5 x 7 font, one dot a pixel, for the 9 x 9 cells of the panel's numbers.
    void Digit(int x, int y, int d, uint32_t colour) {
        static const char* kFont[10][7] = {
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
                if (kFont[d][r][k] == '1') Put(x + k, y + r, colour);
    }
    // A message or question strip: dark with a border and its kind number at the left.
    void Message(Box b, int kind, uint32_t accent) {
        Piece(b, 0x202838, accent);
        const int scale = (b.bottom - b.top) >= 30 ? 4 : 2;
        Number(b.left + 8, b.top + (b.bottom - b.top - 5 * scale) / 2, std::to_string(kind), scale, 0xF0F0F0);
    }
    // The three looks of a button: normal, hover and pressed, told apart by their brightness.
    void Button(Box normal, Box hover, Box pressed, uint32_t hue) {
        if (normal.right > normal.left) Piece(normal, Dim(hue, 2), Dim(hue, 1));
        if (hover.right > hover.left) Piece(hover, Dim(hue, 1), 0xF8F8F0);
        if (pressed.right > pressed.left) Piece(pressed, Dim(hue, 3), 0xF8F8F0);
    }
    static uint32_t Dim(uint32_t c, int shift) { return ((c >> shift) & (0x7F7F7F >> (shift - 1))) | 0x010101; }

    std::vector<uint32_t> p;

private:
    void Put(int x, int y, uint32_t c) {
        if (x >= 0 && x < kW && y >= 0 && y < kH) p[size_t(y) * kW + x] = c;
    }
};

constexpr Box kEmpty{0, 0, 0, 0};

// Image 4: the select window's panel with its three buttons, the tray with the turn and start
// buttons, their hover and pressed looks, the body-type marks, school labels and the fame title
// strip; also the creation window's three appearance buttons.
std::vector<uint32_t> SelectSheet() {
    Canvas c;
    c.Piece({0, 0, 190, 480}, 0x18202C, 0x6C8A9C);
    for (int row = 0; row < 14; ++row) c.Piece({20, 112 + 15 * row, 157, 113 + 15 * row}, 0x303848, 0x303848);
    c.Button({48, 385, 132, 400}, {504, 330, 588, 345}, {507, 427, 591, 442}, 0xC04040);   // quit
    c.Button({48, 339, 132, 354}, {504, 298, 588, 313}, {507, 395, 591, 410}, 0x40C060);   // create
    c.Button({48, 355, 132, 370}, {504, 314, 588, 329}, {507, 411, 591, 426}, 0xC0A040);   // delete
    // The tray at (304, 150) is drawn at (363, 412): the turn and start buttons sit in it.
    c.Piece({304, 150, 422, 177}, 0x18202C, 0x6C8A9C);
    c.Button({304 + 11, 150 + 3, 304 + 28, 150 + 20}, {272, 244, 289, 261}, {272, 262, 289, 279}, 0x4080E0);
    c.Button({304 + 33, 150 + 1, 304 + 81, 150 + 22}, {387, 298, 435, 319}, {387, 320, 435, 341}, 0xE0C040);
    c.Button({304 + 85, 150 + 3, 304 + 102, 150 + 20}, {290, 244, 307, 261}, {290, 262, 307, 279}, 0x4080E0);
    c.Piece({297, 315, 310, 333}, 0xE07080, 0xF8F8F0);   // body type 2
    c.Piece({311, 315, 324, 333}, 0x70A0E0, 0xF8F8F0);   // body type 1
    const uint32_t kSchools[] = {0xC05030, 0x3090C0, 0x50B050};
    for (int s = 0; s < 3; ++s) {
        c.Piece({217, 167 + 17 * s, 249, 183 + 17 * s}, kSchools[s], 0xF8F8F0);
        c.Number(221, 170 + 17 * s, std::to_string(s + 1), 2, 0xF8F8F0);
    }
    for (int t = 0; t < 14; ++t) {
        c.Piece({220, 318 + 11 * t, 274, 328 + 11 * t}, 0x101010 + 0x0C0A04 * uint32_t(t), 0xE0C070);
        c.Number(224, 320 + 11 * t, std::to_string(t), 1, 0xF8F8F0);
    }
    // The creation window's appearance buttons (their normal look is part of its panel).
    c.Button(kEmpty, {383, 21, 412, 50}, {567, 21, 596, 50}, 0xA060C0);
    c.Button(kEmpty, {318, 81, 347, 110}, {502, 81, 531, 110}, 0xA060C0);
    c.Button(kEmpty, {383, 81, 412, 110}, {567, 81, 596, 110}, 0xA060C0);
    return c.p;
}

// Image 3: the creation window's panel with the normal looks of its controls, and their other looks.
std::vector<uint32_t> CreateSheet() {
    Canvas c;
    c.Piece({0, 0, 370, 480}, 0x18202C, 0x6C8A9C);
    c.Piece({53, 124, 169, 136}, 0x080808, 0x6C8A9C);   // the name field
    for (Box b : {Box{93, 205, 122, 234}, Box{75, 242, 104, 271}, Box{112, 242, 141, 271}})
        c.Piece(b, 0x503060, 0xA060C0);   // appearance buttons at rest
    for (int k = 0; k < 5; ++k) c.Piece({195, 249 + 18 * k, 290, 261 + 18 * k}, 0x303848, 0x303848);
    c.Button({80, 138, 141, 163}, {400, 397, 461, 422}, {400, 423, 461, 448}, 0x40A0E0);   // name check
    c.Button({83, 308, 109, 335}, {405, 232, 432, 259}, {405, 260, 432, 287}, 0xE07080);   // body type 2
    c.Button({110, 308, 137, 335}, {433, 232, 460, 259}, {433, 260, 460, 287}, 0x70A0E0);  // body type 1
    c.Button({238, 114, 252, 128}, {577, 25, 591, 38}, kEmpty, 0xC05030);                  // schools
    c.Button({238, 135, 252, 149}, {577, 40, 591, 53}, kEmpty, 0x3090C0);
    c.Button({238, 156, 252, 170}, {577, 55, 591, 68}, kEmpty, 0x50B050);
    c.Button({58, 343, 108, 367}, {401, 65, 451, 89}, {401, 90, 451, 114}, 0x40C060);      // create
    c.Button({112, 343, 162, 367}, {480, 64, 530, 88}, {480, 89, 530, 113}, 0xC04040);     // back
    return c.p;
}

// Image 2: the dialogs' body, backdrop, OK and Cancel, delete question 3 and the delete check.
std::vector<uint32_t> DialogSheet() {
    Canvas c;
    c.Piece({132, 178, 487, 264}, 0x202838, 0x6C8A9C);
    c.Piece({20, 15, 373, 99}, 0x101018, 0x101018);
    c.Button({511, 298, 556, 315}, {494, 43, 539, 61}, {494, 62, 539, 80}, 0x40C060);   // OK
    c.Button({579, 298, 624, 315}, {567, 42, 612, 60}, {567, 61, 612, 79}, 0xC04040);   // Cancel
    c.Message({133, 369, 441, 415}, 3, 0xE0A040);
    // The delete check's text box shares the sheet: its question, field and the normal looks of its
    // OK and Cancel.
    c.Message({133, 294, 441, 340}, 2, 0xE0A040);
    c.Piece({200, 141, 365, 158}, 0x080808, 0x6C8A9C);
    c.Piece({372, 141, 417, 158}, Canvas::Dim(0x40C060, 2), Canvas::Dim(0x40C060, 1));
    c.Piece({422, 141, 467, 158}, Canvas::Dim(0xC04040, 2), Canvas::Dim(0xC04040, 1));
    return c.p;
}

// Image 0: messages 0, 2, 3, 4, 5, 7 and question 0.
std::vector<uint32_t> MessageSheet() {
    Canvas c;
    c.Message({16, 251, 289, 269}, 0, 0x6C8A9C);
    c.Message({329, 306, 602, 324}, 2, 0x6C8A9C);
    c.Message({329, 266, 602, 284}, 3, 0x6C8A9C);
    c.Message({329, 326, 602, 344}, 4, 0x6C8A9C);
    c.Message({16, 231, 289, 249}, 5, 0x6C8A9C);
    c.Message({13, 16, 296, 52}, 7, 0x6C8A9C);
    c.Message({329, 286, 602, 304}, 0, 0xE0A040);
    return c.p;
}

// Image 5: the digits of the panel's numbers, messages 1 and 6 and question 1.
std::vector<uint32_t> DigitSheet() {
    Canvas c;
    for (int d = 0; d < 10; ++d) c.Digit(401 + 10 * d + 2, 441 + 1, d, 0xF0E0B0);
    c.Message({27, 337, 300, 355}, 1, 0x6C8A9C);
    c.Message({27, 297, 300, 315}, 6, 0x6C8A9C);
    c.Message({27, 318, 300, 335}, 1, 0xE0A040);
    return c.p;
}

}  // namespace

std::vector<uint32_t> SampleExternMenuArt(int image) {
    switch (image) {
    case 0: return MessageSheet();
    case 2: return DialogSheet();
    case 3: return CreateSheet();
    case 4: return SelectSheet();
    case 5: return DigitSheet();
    default: return {};
    }
}
