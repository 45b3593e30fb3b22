#pragma once
// What the window sheets of the sample share: a button look drawn at the size the window shows its
// piece at, a label at a control's place on a background, and a row of digit pieces.
#include <string>
#include <vector>

#include "tools/sampledata/SampleCanvas.h"
#include "ui/CUIWindow.h"

constexpr uint32_t kSampleLabelColour = 0xF0E8C0, kSampleValueColour = 0xFFFFFF;

// Item and skill slots are 29 pixels square (a few cells 30 or 32); a slot's well lights its own outer
// ring, and a small icon stands in the 27 pixels inside it from the slot's corner.
constexpr int kSampleSlotSize = 29;
constexpr uint32_t kSampleWell = 0x101820, kSampleSlotEdge = 0xB0B8C8;
void SampleSlotWell(SampleCanvas& c, const Rect& slot);

// The part of a piece that a control of the given rectangle shows: the window blits the whole piece
// from the control's corner, so what lies beyond the control would spill over its neighbours.
Rect SampleShownPart(const Rect& piece, const Rect& control);
// A look of a button piece sized to its control, the rest of the piece keyed black. False when the
// label does not fit.
bool SampleLook(SampleCanvas& c, const Rect& piece, const Rect& control, const std::string& label,
                SampleButtonLook look);
bool SampleLookLines(SampleCanvas& c, const Rect& piece, const Rect& control, const std::vector<std::string>& lines,
                     SampleButtonLook look);
// Where a control of a window whose corner is (windowLeft, windowTop) lies on the window's
// background piece.
Rect SampleOnBackground(const Rect& background, int32_t windowLeft, int32_t windowTop, const Rect& control);
// Words on a background at a control's place (the label of the value beside it).
bool SampleLabel(SampleCanvas& c, const Rect& background, int32_t windowLeft, int32_t windowTop, const Rect& control,
                 const std::string& words, SampleAlign align = SampleAlign::kCentre,
                 uint32_t colour = kSampleLabelColour);
// A look that several buttons share, so that it cannot carry one button's word: only the look's
// bevel and a ring of its fill, the inside keyed so that the word the background holds under each
// button shows through.
void SampleFrameLook(SampleCanvas& c, const Rect& piece, const Rect& control, SampleButtonLook look);
// A button with an arrow on it, pointing up or down, sized to its control.
void SampleArrowLook(SampleCanvas& c, const Rect& piece, const Rect& control, bool up, SampleButtonLook look);
// A name on a plate: one line where it fits, else two lines broken at the space nearest its middle.
bool SamplePlateName(SampleCanvas& c, const Rect& r, const std::string& name, uint32_t colour);
// The name of an item option type 1..18, as the windows that list option values label it.
const char* SampleOptionName(int optionType);
// Ten digit pieces from first: 1..9, then 0, each showing its digit.
void SampleDigits(SampleCanvas& c, const ImagePiece* first, uint32_t colour = kSampleValueColour);
