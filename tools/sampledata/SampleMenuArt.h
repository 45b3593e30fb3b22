#pragma once
// The character screens' menu art of the sample folder: extern-menu images 0, 2, 3, 4 and 5 as
// 640 x 480 pictures (0x00RRGGBB, black is the colour key), each piece at the place the select and
// creation windows and their dialogs cut it from, with its words: labels, button names and the text of
// every message. The delete check's pieces on image 2 come with the message boxes' art.
#include <cstdint>
#include <vector>

#include "tools/sampledata/SampleCanvas.h"

// The fame title of grade 0..13, as the select panel and the status window write it; "" for others.
const char* SampleFameTitle(int grade);

// Image 0, 2, 3, 4 or 5; an empty picture for any other.
SampleCanvas SampleExternMenuArt(int image);

// The world overlay's label sheet (game-menu images 5 and 2): the health bar's frame and fill and the
// four player-killing marks at the places the characters cut them from; black elsewhere.
constexpr int kSampleLabelSheetWidth = 640, kSampleLabelSheetHeight = 240;
std::vector<uint32_t> SampleLabelSheet();

// Ten digit faces 1..9 then 0 into a sheet of the given width, one a cell from (left, top).
void PutSampleDigitRow(std::vector<uint32_t>& sheet, int sheetWidth, int left, int top, int cellWidth, uint32_t colour);
