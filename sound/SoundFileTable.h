#pragma once
// The sound file of every cache id, relative to the game folder. Sound number n plays entry n + 1.
#include <cstddef>
#include <span>

constexpr size_t kSoundFileCount = 551;

std::span<const char* const> SoundFileTable();
