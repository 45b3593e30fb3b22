#pragma once
// The title grade of a fame value: how many of the ascending title thresholds it reaches.
#include <cstdint>

// 0..13. Fame is compared unsigned: a value with the top bit set is past every threshold.
uint8_t GetTitleGrade(uint32_t fame);
