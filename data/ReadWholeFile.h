#pragma once
// Reads any game file into memory unchanged, reporting a missing file to the user. The mesh, image
// and map loaders parse what it returns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The whole file, or nothing: a file that does not open shows "Couldn't open %s." under
// "File open failed"; no memory or a failed read gives nothing without a message. The vector's
// size is the file's size (an empty file gives an empty buffer, not nothing).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
