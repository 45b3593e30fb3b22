#pragma once
// The file output module: raw 16-bit PCM or a RIFF WAVE file (name prefixes "raw:", "wav:", "aiff:",
// "sun:"), or standard output for "-".
#include <cstdint>

#include "mpeg/DecoderModule.h"

int32_t GetFileOutputModule(DecoderModule* out);
