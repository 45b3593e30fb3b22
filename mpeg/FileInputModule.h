#pragma once
// The file input module: reads a file (or standard input for "-") and publishes the ID3 version 1
// tag of ".mp3" files as status strings.
#include <cstdint>

#include "mpeg/DecoderModule.h"

int32_t GetFileInputModule(DecoderModule* out);
// The ID3 version 1 genre names, 0..79; null beyond.
const char* Id3GenreName(unsigned genre);
