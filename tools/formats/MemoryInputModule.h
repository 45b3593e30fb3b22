#pragma once
// An input module over byte blocks held in memory, registered by name: for tests, fuzzing and
// benchmarks that feed the decoder without files.
#include <cstdint>
#include <string>
#include <vector>

#include "mpeg/DecoderModule.h"

int32_t GetMemoryInputModule(DecoderModule* out);
// The bytes that an input of this name reads; replaces earlier bytes of the name.
void SetMemoryInput(const std::string& name, std::vector<uint8_t> bytes);
// A decoder with the MPEG codec and the memory input registered; DecoderDelete frees it.
AudioDecoder* NewMemoryDecoder();
