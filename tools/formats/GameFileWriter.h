#pragma once
// Puts a file into a game folder at its game path ('\' or '/' separated), making its folders.
#include <cstdint>
#include <string>
#include <vector>

bool WriteGameFile(const std::string& gameDir, std::string gamePath, const std::vector<uint8_t>& bytes);
