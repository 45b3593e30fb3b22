#pragma once
// The tiles of the sample's icon banks: a tile in a colour with a thing's name on it, the name fitted
// to the tile whatever the tables call the thing.
#include <cstdint>
#include <string>

#include "tools/sampledata/SampleCanvas.h"

// A small icon fills a 29-pixel slot from its corner but for the slot's lit edge, which its keyed
// outer ring leaves to show; its name keeps a pixel clear of that edge and above row 22, where the
// slots write their counts. A full icon is the 48 pixels the information box has between its icon
// ground and its requirement labels.
constexpr int kSampleIconSize = 29, kSampleFullIconSize = 48;
constexpr int kSampleIconCountRow = 22;   // the shop's cells write their counts from here down

// An icon of either size showing the name (UTF-8) in the largest face whose lines fit its box. The
// canvas reports a cut word (WordsFit), which the fitting leaves none of.
SampleCanvas SampleIcon(int size, const std::string& name, uint32_t hue);
