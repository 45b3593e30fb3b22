#pragma once
// A menu sheet that several windows share: the picture a writer before this one left in the sample
// folder, grown to at least the asked size, so that each window paints only its own pieces on it.
#include <string>

#include "tools/sampledata/SampleCanvas.h"

// The 24-bit bitmap at the game path inside gameDir, or a black canvas when there is none.
SampleCanvas OpenSampleSheet(const std::string& gameDir, const std::string& gamePath, int width, int height);
bool SaveSampleSheet(const std::string& gameDir, const std::string& gamePath, const SampleCanvas& sheet);
