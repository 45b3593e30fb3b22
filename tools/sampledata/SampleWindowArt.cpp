/*
 * Paints the parts that window sheets have in common. The button helpers first cut a piece down to
 * what its control shows and then draw inside that, while labels are moved from window coordinates
 * to their place on the background piece. Colour 0 serves as the key, so areas meant to be
 * see-through are filled with it or left at it. The bool results pass on whether the text fitted,
 * and callers should hand them up.
 */
#include "tools/sampledata/SampleWindowArt.h"

#include <algorithm>
#include <cstdlib>

Rect SampleShownPart(const Rect& piece, const Rect& control) {
    const int32_t w = control.right - control.left, h = control.bottom - control.top;
    if (w <= 0 || h <= 0) return piece;   // a control sized by its piece
    // A 60 x 20 piece under a 50 x 24 control gives 50 x 20: each side takes the smaller size, and
    // the corner stays the piece's.
    return {piece.left, piece.top, std::min(piece.right, piece.left + w), std::min(piece.bottom, piece.top + h)};
}

void SampleSlotWell(SampleCanvas& c, const Rect& slot) {
    c.Panel(slot.left, slot.top, slot.right, slot.bottom, kSampleWell, kSampleSlotEdge);
}

bool SampleLook(SampleCanvas& c, const Rect& piece, const Rect& control, const std::string& label,
                SampleButtonLook look) {
    const Rect r = SampleShownPart(piece, control);
    return c.Button(r.left, r.top, r.right, r.bottom, label, look);
}

bool SampleLookLines(SampleCanvas& c, const Rect& piece, const Rect& control, const std::vector<std::string>& lines,
                     SampleButtonLook look) {
    const Rect r = SampleShownPart(piece, control);
    return c.ButtonLines(r.left, r.top, r.right, r.bottom, lines, look);
}

Rect SampleOnBackground(const Rect& background, int32_t windowLeft, int32_t windowTop, const Rect& control) {
    // With the window at 100, the background piece at 10 and the control at 130, x is 10 + 130 -
    // 100 = 40. The control keeps its size.
    const int32_t x = background.left + control.left - windowLeft, y = background.top + control.top - windowTop;
    return {x, y, x + control.right - control.left, y + control.bottom - control.top};
}

bool SampleLabel(SampleCanvas& c, const Rect& background, int32_t windowLeft, int32_t windowTop, const Rect& control,
                 const std::string& words, SampleAlign align, uint32_t colour) {
    const Rect r = SampleOnBackground(background, windowLeft, windowTop, control);
    return c.Text(r.left, r.top, r.right, r.bottom, words, colour, align);
}

void SampleDigits(SampleCanvas& c, const ImagePiece* first, uint32_t colour) {
    for (int i = 0; i < 10; ++i) {
        const Rect& r = first[i].rect;
        c.Fill(r.left, r.top, r.right, r.bottom, 0);
        // The modulo turns the tenth piece into 0, after 1 to 9. The array must hold ten pieces
        // from first.
        c.Digit(r.left, r.top, r.right, r.bottom, unsigned(i + 1) % 10, colour);
    }
}

void SampleArrowLook(SampleCanvas& c, const Rect& piece, const Rect& control, bool up, SampleButtonLook look) {
    const Rect r = SampleShownPart(piece, control);
    // The whole piece is keyed before the button is drawn, so what lies beyond the control does
    // not keep old paint.
    c.Fill(piece.left, piece.top, piece.right, piece.bottom, 0);
    c.Button(r.left, r.top, r.right, r.bottom, "", look);
    // The widest triangle the inside holds, its rows narrowing towards the tip.
    const int shift = look == SampleButtonLook::kPressed ? 1 : 0;
    const int w = r.right - r.left - 2, h = r.bottom - r.top - 2;
    // Each row is two pixels wider than the one nearer the tip, so the width allows (w + 1) / 2
    // rows. An inside of 14 x 14 gives min(13, 7) = 7 rows, the widest 2 x 6 + 1 = 13 pixels. The
    // height gives up one row for the pressed look's shift.
    const int rows = std::max(1, std::min(h - 1, (w + 1) / 2));
    const int top = r.top + 1 + (h - rows) / 2 + shift, mid = r.left + 1 + (w - 1) / 2 + shift;
    const uint32_t ink = look == SampleButtonLook::kDisabled ? 0x9C9C9C : kSampleValueColour;
    for (int i = 0; i < rows; ++i) {
        const int half = up ? i : rows - 1 - i;
        c.Fill(mid - half, top + i, mid + half + 1, top + i + 1, ink);
    }
}

bool SamplePlateName(SampleCanvas& c, const Rect& r, const std::string& name, uint32_t colour) {
    // The two pixels taken off leave a margin; a name that only just fills the plate is broken
    // instead.
    if (SampleCanvas::TextWidth(name) <= r.right - r.left - 2) return c.Text(r.left, r.top, r.right, r.bottom, name, colour);
    size_t best = std::string::npos;
    // Compares byte positions with the middle byte: "ab cd ef" has its middle at 4 and spaces at 2
    // and 5, so it breaks at 5. On a tie the earlier space stays.
    for (size_t i = name.find(' '); i != std::string::npos; i = name.find(' ', i + 1))
        if (best == std::string::npos || std::abs(int(i) - int(name.size() / 2)) < std::abs(int(best) - int(name.size() / 2)))
            best = i;
    // Without a space there is nowhere to break, so the name is tried on one line and Text reports
    // the result.
    if (best == std::string::npos) return c.Text(r.left, r.top, r.right, r.bottom, name, colour);
    const int mid = (r.top + r.bottom) / 2;
    const bool first = c.Text(r.left, mid - 12, r.right, mid, name.substr(0, best), colour);
    // The second line is drawn before first is tested, so both are painted even when the first
    // does not fit.
    return c.Text(r.left, mid, r.right, mid + 12, name.substr(best + 1), colour) && first;
}

void SampleFrameLook(SampleCanvas& c, const Rect& piece, const Rect& control, SampleButtonLook look) {
    const Rect r = SampleShownPart(piece, control);
    c.Fill(piece.left, piece.top, piece.right, piece.bottom, 0);
    // Drawn on a canvas of its own, so that only the rings are copied and the button's filled
    // inside never reaches the sheet.
    SampleCanvas bevel(r.right - r.left, r.bottom - r.top);
    bevel.Button(0, 0, bevel.Width(), bevel.Height(), "", look);
    // The bevel's outer ring, then rings of the look's fill: wide enough to tell the look at a glance.
    const int rings = look == SampleButtonLook::kDisabled ? 3 : 2;
    for (int y = 0; y < bevel.Height(); ++y)
        for (int x = 0; x < bevel.Width(); ++x) {
            // The distance to the nearest edge: 0 on the outline, 1 just inside it.
            const int ring = std::min(std::min(x, y), std::min(bevel.Width() - 1 - x, bevel.Height() - 1 - y));
            // The pixel at (rings, rings) stands for the look's fill, so the control must be
            // larger than that in both directions.
            if (ring < rings) c.Put(r.left + x, r.top + y, ring == 0 ? bevel.At(x, y) : bevel.At(rings, rings));
        }
}

const char* SampleOptionName(int optionType) {
    static const char* const kNames[18] = {"공격력", "방어력", "무공공격", "무공방어", "저항력", "명중률",
                                           "치명타", "힘",       "내공",     "민첩",     "체력",   "지혜",
                                           "생명력", "내력",     "지구력",   "회피",     "내구도", "이동속도"};
    return optionType >= 1 && optionType <= 18 ? kNames[optionType - 1] : "";
}
